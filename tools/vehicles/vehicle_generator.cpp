// Writes the vehicle prefabs and their paint materials: five items of each kind (bikes,
// cars, boats, trucks, helicopters), the jeep, the drone and its camera, the chase camera
// and the city cars with their AI drivers, and their models (models/vehicles.glb): each item
// its own painted body and trim fitted to its collider (vehicle_models.h), wheels that turn
// with their colliders, rotors and propellers. Each item has its own paint material (for bikes
// and cars the one the menus' paint screen repaints), tuned faster and stronger item by item.
//
//   bv_vehicle_gen DATA_DIR            write the files under DATA_DIR/prefabs, /materials, /models
//   bv_vehicle_gen --check DATA_DIR    exit 1 when a committed file differs

#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "vehicle_models.h"

namespace {

using bv::vehicles::Kind;

using Json = nlohmann::ordered_json;
using Files = std::map<std::string, std::string>;  // data-relative path -> contents

constexpr int kLayerVehicle = 11;
// Used both for a boat's starting height and for its controller's waterLevel, so the two stay in
// step.
constexpr double kWaterLevel = -0.5;  // the city river's surface
// Written into each WheelCollider and also used by restHeight, so a change here moves the wheeled
// prefabs' starting height too.
constexpr double kSuspension = 0.3;

// Keeps three decimals, so that tiny floating-point differences do not reach the files, which
// --check compares byte for byte: 0.1 + 0.2 is written as 0.3.
double rounded(double v) { return std::round(v * 1000.0) / 1000.0; }
Json vec(double x, double y, double z) { return Json::array({rounded(x), rounded(y), rounded(z)}); }
Json colour(double r, double g, double b) { return Json::array({rounded(r), rounded(g), rounded(b), 1}); }

// The ordered Json type keeps keys in the order they were inserted, so reordering fields in the
// builders below changes the text and makes committed files stale.
std::string dump(const Json& j) { return j.dump(1) + "\n"; }

// The meshes written to models/vehicles.glb.
bv::models::ModelFile gModels;

// Stores the mesh in gModels under `node` and returns the reference a MeshFilter uses to find it.
// generate() empties gModels first and writes it out last, so every call has to fall between those
// two steps.
std::string modelMesh(const std::string& node, bv::models::MeshBuilder mesh) {
  gModels.addMeshNode(node, std::move(mesh));
  return "models/vehicles.glb#" + node;
}

Json material(const std::string& name, Json color) {
  return Json{{"type", "Material"}, {"name", name}, {"color", std::move(color)}};
}

// A visible part: mesh, material, placed and scaled below its parent.
Json shape(const std::string& name, const std::string& mesh, const std::string& materialFile,
           Json position, Json scale) {
  // The name given here also forms part of the "Root/Child" paths by which controllers refer to
  // their parts, so renaming a part means changing those paths as well.
  Json o{{"name", name}, {"position", std::move(position)}, {"scale", std::move(scale)}};
  o["components"] = Json::array({
      Json{{"type", "MeshFilter"}, {"mesh", mesh}},
      Json{{"type", "MeshRenderer"}, {"materials", Json::array({materialFile})}},
  });
  return o;
}

// Full extents in the root's own axes: width along x, height along y, length along z with the
// front at +z. Code that places parts halves them, since the body is centred on the root.
struct Size {
  double width, height, length;
};

// One wheel's place relative to the root, and whether it turns with the steering or takes the
// motor's torque. The mounting height is the same for all wheels of a vehicle, so it is not kept
// here.
struct WheelSpec {
  std::string name;
  double x, z;
  bool steer, drive;
};

// The body's collider and the two models that show it: the painted body and its trim (glass,
// lights, bumpers).
void addBody(Json& root, Size s, const std::string& paint, Kind kind, int item) {
  // The root must already have its name and its "components" and "children" arrays, because this
  // function appends to them and derives the model names from the name: "Car1" gives Car1_Body and
  // Car1_Trim.
  root["components"].push_back(
      Json{{"type", "BoxCollider"}, {"size", vec(s.width, s.height, s.length)}});
  const std::string name = root["name"].get<std::string>();
  // The look is made from the collider's own dimensions, so changing a vehicle's Size reshapes
  // what is seen and what collides together.
  bv::vehicles::Look look = bv::vehicles::vehicleLook(kind, item, s.width, s.height, s.length);
  root["children"].push_back(shape("Body", modelMesh(name + "_Body", std::move(look.body)), paint, vec(0, 0, 0), vec(1, 1, 1)));
  root["children"].push_back(shape("Cabin", modelMesh(name + "_Trim", std::move(look.trim)), "materials/model.json",
                                   vec(0, 0, 0), vec(1, 1, 1)));
  // A look without window triangles gets no Glass child and no empty mesh in the model file. Glass
  // is a part of its own because it needs the see-through window material.
  if (!look.glass.indices.empty()) {
    root["children"].push_back(shape("Glass", modelMesh(name + "_Glass", std::move(look.glass)),
                                     "materials/vehicle_window.json", vec(0, 0, 0), vec(1, 1, 1)));
  }
}

Json rigidbody(double mass, double angularDrag, double drag = 0.05) {
  return Json{{"type", "Rigidbody"}, {"mass", rounded(mass)}, {"drag", drag},
              {"angularDrag", angularDrag}};
}

// The specs below fill this struct by position, without field names. Inserting or reordering
// fields therefore shifts their values, and among the neighbouring doubles the compiler would not
// notice.
struct WheeledSpec {
  std::string root, tag, paint;
  Kind kind;
  int item;
  Size size;
  double mass, radius, maxSpeed, motor, brake, steer, upright;
  bool twoWheels, aiDriver, cabin;
};

// Height of the root above flat ground once the car rests at half its suspension travel.
double restHeight(const WheeledSpec& s) {
  // The wheels are mounted 0.1 above the body's underside, so this puts their mounts at the radius
  // plus half the travel. For a car: 0.35 + 0.15 + 0.3 - 0.1 = 0.7, and the mounts, 0.2 lower, lie
  // at 0.5 = 0.35 + 0.15.
  return s.radius + kSuspension * 0.5 + s.size.height / 2.0 - 0.1;
}

// A looping sound heard from the vehicle's place.
Json placedLoop(const std::string& clip, double length, bool play) {
  // `play` is true for the engine loops, which start with the object, and false for the tyre
  // squeal, which stays silent until something starts it.
  return Json{{"type", "AudioSource"}, {"clip", {{"type", "AudioClip"}, {"name", clip}, {"length", length}}},
              {"loop", true}, {"playOnAwake", play}, {"spatialBlend", 1.0}, {"minDistance", 4.0},
              {"maxDistance", 90.0}};
}

// The engine loop that rises with speed, the tyres' squeal while a wheel slides, both heard
// from the car's place, and the exhaust's smoke at its tail.
void addDrivingEffects(Json& root, const WheeledSpec& s) {
  // Two wheels are tested first, then whether the root's name starts with "Truck" (rfind from
  // position 0 is a prefix test). The jeep and the city cars therefore use the car's engine clip,
  // and renaming the truck roots would change their sound.
  const char* kind = s.twoWheels ? "bike" : s.root.rfind("Truck", 0) == 0 ? "truck" : "car";
  root["children"].push_back(Json{{"name", "EngineSound"},
                                  {"components", Json::array({placedLoop(std::string("engine_") + kind, 2.0, true)})}});
  root["children"].push_back(Json{{"name", "TyreSound"}, {"components", Json::array({placedLoop("tyre_squeal", 1.5, false)})}});
  // These paths must match the root's name and the names of the two children added above.
  root["components"].push_back(Json{{"type", "CarSounds"}, {"engine", s.root + "/EngineSound"},
                                    {"tyres", s.root + "/TyreSound"}});
  // The outlet lies low and 0.05 behind the body. On a car of 1.8 x 0.6 x 4.2 that is (0.54,
  // -0.18, -2.15); a bike uses a fixed 0.15 to the side, as its body is only 0.5 wide.
  root["children"].push_back(Json{{"prefab", "prefabs/effects/exhaust.json"}, {"name", "Exhaust"},
                                  {"position", vec(s.twoWheels ? 0.15 : s.size.width * 0.3, -s.size.height * 0.3,
                                                   -s.size.length / 2.0 - 0.05)}});
}

// A boat's motor heard from its place, rising with speed, and the spray of its wake.
void addBoatEffects(Json& root, const std::string& name, const Size& size) {
  root["children"].push_back(Json{{"name", "EngineSound"}, {"components", Json::array({placedLoop("engine_boat", 2.0, true)})}});
  // A boat has no tyres, so CarSounds gets only the engine's path here.
  root["components"].push_back(Json{{"type", "CarSounds"}, {"engine", name + "/EngineSound"}});
  root["children"].push_back(Json{{"prefab", "prefabs/effects/boat_wake.json"}, {"name", "Wake"},
                                  {"position", vec(0, -size.height * 0.4, -size.length / 2.0)}});
}

// Who sits at the wheel, shown only while the vehicle is driven (SeatedDriver): in the
// player's car, jeep, truck or boat the chosen character's driver (SetBiker picks it, as on the
// bikes), in a city car a driver of its own.
void addDrivers(Json& root, Kind kind, int item, Size size, bool aiDriver) {
  std::optional<bv::Vector3> seat = bv::vehicles::driverSeat(kind, item, size.width, size.height, size.length);
  // Where the models offer no seat for this kind and item, the vehicle is left without a driver or
  // a SetBiker component.
  if (!seat) return;
  const std::string name = root["name"].get<std::string>();
  // Every driver shares the one Driver mesh and differs only in the rider material, so `look` must
  // be 1 to 5, the range that shared() writes.
  auto seated = [&](const std::string& name, int look) {
    Json d = shape(name, "models/vehicles.glb#Driver", "materials/vehicle_rider_" + std::to_string(look) + ".json",
                   vec(seat->x, seat->y, seat->z), vec(1, 1, 1));
    d["components"].push_back(Json{{"type", "SeatedDriver"}});
    return d;
  };
  if (aiDriver) {
    // item % 5 + 1 keeps the look within 1 to 5: city cars 1, 2 and 3 get looks 2, 3 and 4.
    root["children"].push_back(seated("Driver", item % 5 + 1));
    return;
  }
  Json drivers{{"name", "Drivers"}, {"children", Json::array()}};
  Json list = Json::array();
  for (int c = 1; c <= 5; ++c) {
    Json d = seated("Driver" + std::to_string(c), c);
    // All five start hidden, so no two characters overlap in the seat before one is picked.
    d["active"] = false;
    drivers["children"].push_back(d);
    list.push_back(name + "/Drivers/Driver" + std::to_string(c));
  }
  root["children"].push_back(drivers);
  // The list runs in character order, Driver1 to Driver5, and its paths include the "Drivers"
  // parent.
  root["components"].push_back(Json{{"type", "SetBiker"}, {"Biker", list}});
}

// Builds a complete road vehicle from its spec. The root's name, "components" and "children" come
// first because the helpers append to them; the wheels are then added as children and listed by
// path for the CarController. Bikes get their riders afterwards, from addRiders.
Json wheeled(const WheeledSpec& s) {
  Json root{{"name", s.root}, {"tag", s.tag}, {"layer", kLayerVehicle},
            {"position", vec(0, restHeight(s), 0)}, {"components", Json::array()},
            {"children", Json::array()}};
  root["components"].push_back(rigidbody(s.mass, 0.5));
  addBody(root, s.size, s.paint, s.kind, s.item);
  addDrivers(root, s.kind, s.item, s.size, s.aiDriver);
  // restHeight counts on this same 0.1, so the two must change together or the vehicle will start
  // above or below its resting place.
  const double y = -s.size.height / 2.0 + 0.1;
  const double x = s.twoWheels ? 0.0 : s.size.width / 2.0 - 0.1;
  // Sets the axles so that the tyre ends 0.1 inside the body's end: a car of length 4.2 with
  // radius 0.35 has them at z = 1.65 and -1.65.
  const double z = s.size.length / 2.0 - s.radius - 0.1;
  // The front wheels steer and the rear ones drive. A bike's two wheels lie on the centre line,
  // where x is 0.
  std::vector<WheelSpec> wheels = s.twoWheels
      ? std::vector<WheelSpec>{{"WheelFront", 0, z, true, false}, {"WheelRear", 0, -z, false, true}}
      : std::vector<WheelSpec>{{"WheelFL", -x, z, true, false}, {"WheelFR", x, z, true, false},
                               {"WheelRL", -x, -z, false, true}, {"WheelRR", x, -z, false, true}};
  Json wheelList = Json::array();
  for (const WheelSpec& w : wheels) {
    Json wheel{{"name", w.name}, {"layer", kLayerVehicle}, {"position", vec(w.x, y, w.z)}};
    wheel["components"] = Json::array({Json{{"type", "WheelCollider"}, {"radius", rounded(s.radius)},
                                            {"suspensionDistance", kSuspension}}});
    // The visible wheel is a child of the collider's object, scaled to the collider's diameter: a
    // radius of 0.35 gives 0.7 in height and length. The width stays 0.35 for every vehicle.
    wheel["children"] = Json::array({shape("Model", "models/vehicles.glb#Wheel", "materials/model.json",
                                           vec(0, 0, 0), vec(0.35, s.radius * 2, s.radius * 2))});
    root["children"].push_back(wheel);
    // Pairs each collider with the model that shows it. Every wheel brakes, whether or not it
    // steers or drives.
    wheelList.push_back(Json{{"collider", s.root + "/" + w.name},
                             {"model", s.root + "/" + w.name + "/Model"},
                             {"steer", w.steer}, {"drive", w.drive}, {"brake", true}});
  }
  root["components"].push_back(Json{{"type", "CarController"}, {"maxSpeed", s.maxSpeed},
                                    {"aiDriven", s.aiDriver}, {"wheels", wheelList},
                                    {"maxMotorTorque", s.motor}, {"maxBrakeTorque", s.brake},
                                    {"maxSteerAngle", s.steer}, {"uprightTorque", s.upright}});
  root["components"].push_back(Json{{"type", "AudioSource"}, {"loop", true}, {"playOnAwake", false}});
  if (s.aiDriver) {
    // The cruising speed of 35 stays below the city cars' maxSpeed of 60.
    root["components"].push_back(Json{{"type", "CarAIDriver"}, {"cruiseSpeed", 35}});
    // The missions start and stop the car, and the triggers tell it from the player's own.
    root["components"].push_back(Json{{"type", "AiDrivenCar"}});
  }
  addDrivingEffects(root, s);
  return root;
}

// Wraps one root object in the "objects" array that every prefab file written here has at its top
// level.
Json prefab(Json root) { return Json{{"objects", Json::array({std::move(root)})}}; }

// Riders of a bike, one per character, all hidden until SetBiker shows the chosen one.
void addRiders(Json& bike, const WheeledSpec& s) {
  // Must run after wheeled(), whose "children" and "components" arrays it extends. The riders
  // share one mesh, differ by material and sit just above the body: for a height of 0.6, at y =
  // 0.35 and 0.25 behind the centre.
  Json riders{{"name", "Riders"}, {"children", Json::array()}};
  Json list = Json::array();
  for (int c = 1; c <= 5; ++c) {
    Json rider = shape("Rider" + std::to_string(c), "models/vehicles.glb#Rider",
                       "materials/vehicle_rider_" + std::to_string(c) + ".json",
                       vec(0, s.size.height / 2.0 + 0.05, -0.25), vec(1, 1, 1));
    rider["active"] = false;
    riders["children"].push_back(rider);
    // Built from the spec's root name, which wheeled() also gave to the object, so the paths lead
    // to the riders added here.
    list.push_back(s.root + "/Riders/Rider" + std::to_string(c));
  }
  bike["children"].push_back(riders);
  bike["components"].push_back(Json{{"type", "SetBiker"}, {"Biker", list}});
  bike["components"].push_back(Json{{"type", "setWheelCollider"}});
}

// One row per item, with items counted from 1, so item 1 reads row 0. Adding a sixth item needs a
// sixth row, or addPaint would read past the end.
const double kPaints[5][3] = {{0.80, 0.10, 0.10}, {0.10, 0.35, 0.80}, {0.95, 0.75, 0.10},
                              {0.10, 0.60, 0.25}, {0.55, 0.20, 0.70}};

// Bikes and cars wear the materials the menus' paint screen repaints, so the chosen paint
// shows in play; the other kinds have their own.
std::string paintFile(const std::string& kind, int item) {
  // For bikes and cars this only names a file under menus/, which the generator refers to but does
  // not write. The paint files of trucks and boats are written by addPaint.
  if (kind == "bike") return "menus/materials/Bike" + std::to_string(item) + ".json";
  if (kind == "car") return "menus/materials/Car" + std::to_string(item) + ".json";
  return "materials/paint_" + kind + "_" + std::to_string(item) + ".json";
}

// `item` must be 1 to 5. `shade` darkens all three channels alike: truck 3 at 0.8 turns (0.95,
// 0.75, 0.10) into (0.76, 0.6, 0.08).
void addPaint(Files& files, const std::string& kind, int item, double shade = 1.0) {
  const double* c = kPaints[item - 1];
  files[paintFile(kind, item)] = dump(material("paint_" + kind + "_" + std::to_string(item),
                                               colour(c[0] * shade, c[1] * shade, c[2] * shade)));
}

void bikes(Files& files) {
  for (int i = 1; i <= 5; ++i) {
    // From item 1 to item 5 the mass goes from 230 to 270, the top speed from 115 to 175 and the
    // motor torque from 400 to 600. The upright torque of 400 is far above the 4 to 6 of the
    // four-wheeled vehicles, since two wheels in line give no sideways support.
    WheeledSpec s{"Bike" + std::to_string(i), "Bike", paintFile("bike", i), Kind::Bike, i, {0.5, 0.6, 2.0},
                  220.0 + 10 * i, 0.33, 100.0 + 15 * i, 350.0 + 50 * i, 1500, 28, 400, true, false, false};
    Json bike = wheeled(s);
    addRiders(bike, s);
    files["prefabs/bike_" + std::to_string(i) + ".json"] = dump(prefab(bike));
  }
}

void cars(Files& files) {
  for (int i = 1; i <= 5; ++i) {
    // Item 1 has mass 1250, top speed 125 and torque 2250; item 5 has 1450, 185 and 3250. The
    // torque grows faster than the mass, so later cars also pull harder for their weight.
    WheeledSpec s{"Car" + std::to_string(i), "Untagged", paintFile("car", i), Kind::Car, i, {1.8, 0.6, 4.2},
                  1200.0 + 50 * i, 0.35, 110.0 + 15 * i, 2000.0 + 250 * i, 6000, 30, 4, false, false, true};
    files["prefabs/car_" + std::to_string(i) + ".json"] = dump(prefab(wheeled(s)));
  }
  // There is a single jeep, so its material is written here with a colour of its own instead of a
  // row of kPaints.
  files["materials/paint_jeep.json"] = dump(material("paint_jeep", colour(0.35, 0.4, 0.2)));
  WheeledSpec jeep{"Jeep", "Untagged", "materials/paint_jeep.json", Kind::Jeep, 1, {2.0, 0.9, 4.0},
                   1800, 0.45, 100, 3500, 8000, 30, 5, false, false, true};
  files["prefabs/jeep.json"] = dump(prefab(wheeled(jeep)));
}

void trucks(Files& files) {
  for (int i = 1; i <= 5; ++i) {
    addPaint(files, "truck", i, 0.8);
    // The name's "Truck" prefix also selects the engine sound in addDrivingEffects. Item 1 has
    // mass 5400, top speed 78 and torque 7800; item 5 has 7000, 110 and 11000.
    WheeledSpec s{"Truck" + std::to_string(i), "Untagged", paintFile("truck", i), Kind::Truck, i, {2.4, 1.4, 7.0},
                  5000.0 + 400 * i, 0.55, 70.0 + 8 * i, 7000.0 + 800 * i, 20000, 35, 6, false, false, true};
    files["prefabs/truck_" + std::to_string(i) + ".json"] = dump(prefab(wheeled(s)));
  }
}

void cityCars(Files& files) {
  // One colour per city car: a light grey, a dark grey and a red. The loop's count of three must
  // match these rows.
  const double greys[3][3] = {{0.85, 0.85, 0.85}, {0.2, 0.2, 0.22}, {0.6, 0.15, 0.1}};
  for (int i = 1; i <= 3; ++i) {
    std::string name = "city_car_" + std::to_string(i);
    files["materials/paint_" + name + ".json"] =
        dump(material("paint_" + name, colour(greys[i - 1][0], greys[i - 1][1], greys[i - 1][2])));
    // All three share the same handling and differ in item and paint. The true for aiDriver gives
    // them a visible driver of their own, the CarAIDriver and AiDrivenCar components, and the
    // controller's aiDriven flag.
    WheeledSpec s{"CityCar" + std::to_string(i), "ItsCar", "materials/paint_" + name + ".json", Kind::CityCar, i,
                  {1.8, 0.6, 4.0}, 1200, 0.35, 60, 2200, 6000, 30, 4, false, true, true};
    files["prefabs/" + name + ".json"] = dump(prefab(wheeled(s)));
  }
}

void boats(Files& files) {
  for (int i = 1; i <= 5; ++i) {
    addPaint(files, "boat", i);
    std::string name = "Boat" + std::to_string(i);
    Size size{2.2, 0.8, 5.5};
    // A boat does not go through wheeled(), so its root is put together here. Its centre starts at
    // the water's surface, which leaves the lower half of the collider submerged.
    Json root{{"name", name}, {"layer", kLayerVehicle}, {"position", vec(0, kWaterLevel, 0)},
              {"components", Json::array({rigidbody(700.0 + 50 * i, 1.0)})},
              {"children", Json::array()}};
    addBody(root, size, paintFile("boat", i), Kind::Boat, i);
    addDrivers(root, Kind::Boat, i, size, false);
    // The four floaters lie near the corners and inside the hull, whose half extents are 1.1, 0.4
    // and 2.75, so a change of Size calls for new points. Top speed runs from 58 for item 1 to 90
    // for item 5, and thrust from 10 to 14.
    root["components"].push_back(Json{{"type", "BoatController"}, {"maxSpeed", 50.0 + 8 * i},
                                      {"waterLevel", kWaterLevel}, {"maxThrust", 9.0 + i},
                                      {"floaters", Json::array({vec(-0.9, -0.3, 2.2), vec(0.9, -0.3, 2.2),
                                                                vec(-0.9, -0.3, -2.2), vec(0.9, -0.3, -2.2)})}});
    root["components"].push_back(Json{{"type", "AudioSource"}, {"loop", true}, {"playOnAwake", false}});
    addBoatEffects(root, name, size);
    files["prefabs/boat_" + std::to_string(i) + ".json"] = dump(prefab(root));
  }
}

// The helicopter: its lift at rest (speed 5) carries its weight, so it sits or hovers.
void helicopters(Files& files) {
  // One white material serves all five helicopters, so it is written once, before the loop.
  files["materials/paint_helicopter.json"] = dump(material("paint_helicopter", colour(0.9, 0.9, 0.9)));
  for (int i = 1; i <= 5; ++i) {
    std::string name = "Helicopter" + std::to_string(i);
    Size size{1.8, 1.6, 6.0};
    // The mass of 5 / 9.81, written as 0.51, weighs about 5 under normal gravity and so matches
    // the lift at rest. Raising the mass alone would make the helicopter sink. The starting height
    // of half the body puts its underside on the ground.
    Json root{{"name", name}, {"layer", kLayerVehicle}, {"position", vec(0, size.height / 2.0, 0)},
              {"components", Json::array({rigidbody(5.0 / 9.81, 2.0, 1.5)})},
              {"children", Json::array()}};
    addBody(root, size, "materials/paint_helicopter.json", Kind::Helicopter, i);
    // The main rotor clears the body's top at 0.8, and the tail rotor sits just behind its end at
    // -3.0. Both names are repeated in the HeliMovement paths below.
    Json mainRotor = shape("MainRotor", "models/vehicles.glb#Rotor", "materials/model.json", vec(0, 1.0, 0), vec(1, 1, 1));
    Json tailRotor = shape("TailRotor", "models/vehicles.glb#TailRotor", "materials/model.json", vec(0.3, 0.3, -3.2),
                           vec(1, 1, 1));
    root["children"].push_back(mainRotor);
    root["children"].push_back(tailRotor);
    root["components"].push_back(Json{{"type", "HeliMovement"}, {"rotSpeed", 1.0 + 0.1 * i},
                                      {"helix", name + "/MainRotor"}, {"helix2", name + "/TailRotor"},
                                      {"limAngleX", 15}, {"limitAngleZ", 15}});
    root["components"].push_back(Json{{"type", "AudioSource"}, {"loop", true}, {"playOnAwake", true}});
    files["prefabs/helicopter_" + std::to_string(i) + ".json"] = dump(prefab(root));
  }
}

void drone(Files& files) {
  // The body is 0.2 high, so a centre at 0.1 rests it on the ground.
  Json root{{"name", "Drone"}, {"layer", kLayerVehicle}, {"position", vec(0, 0.1, 0)},
            {"components", Json::array({rigidbody(2.0, 1.0)})}, {"children", Json::array()}};
  addBody(root, {0.8, 0.2, 0.8}, "materials/paint_drone.json", Kind::Drone, 1);
  Json props = Json::array();
  // One propeller per corner, slightly outside the 0.8 wide body, whose half width is 0.4. The
  // order here sets the numbering, Propeller1 to Propeller4.
  const double at[4][2] = {{-0.45, 0.45}, {0.45, 0.45}, {-0.45, -0.45}, {0.45, -0.45}};
  for (int i = 0; i < 4; ++i) {
    std::string prop = "Propeller" + std::to_string(i + 1);
    root["children"].push_back(shape(prop, "models/vehicles.glb#Propeller", "materials/model.json",
                                     vec(at[i][0], 0.15, at[i][1]), vec(1, 1, 1)));
    props.push_back("Drone/" + prop);
  }
  root["components"].push_back(Json{{"type", "DroneController"}});
  root["components"].push_back(Json{{"type", "DronePropelers"}, {"propellers", props}, {"drone", "Drone"}});
  root["components"].push_back(Json{{"type", "DroneCollision"}});
  // The body already refers to this material. The order does not matter, because generate()
  // collects everything in a map before main writes any file.
  files["materials/paint_drone.json"] = dump(material("paint_drone", colour(0.15, 0.15, 0.15)));
  files["prefabs/drone.json"] = dump(prefab(root));

  // The camera is a prefab of its own, not a child of the drone, so the drone's file holds no
  // reference to it.
  Json cam{{"name", "DroneCamera"}, {"components", Json::array({
               Json{{"type", "Camera"}}, Json{{"type", "DroneCamera"}}, Json{{"type", "OnCameraEnable"}}})}};
  files["prefabs/drone_camera.json"] = dump(prefab(cam));
}

void cameras(Files& files) {
  Json cam{{"name", "VehicleCamera"}, {"components", Json::array({
               Json{{"type", "Camera"}}, Json{{"type", "VehicleCamera"}}, Json{{"type", "OnCameraEnable"}}})}};
  files["prefabs/vehicle_camera.json"] = dump(prefab(cam));
}

void shared(Files& files) {
  files["meshes/sphere.json"] = dump(Json{{"type", "Mesh"}, {"name", "Sphere"}, {"primitive", "Sphere"}});
  files["materials/vehicle_tyre.json"] = dump(material("vehicle_tyre", colour(0.05, 0.05, 0.05)));
  files["materials/vehicle_glass.json"] = dump(material("vehicle_glass", colour(0.2, 0.3, 0.4)));
  // The windows' own colour comes from the model; this lets the inside show through them.
  files["materials/vehicle_window.json"] = dump(material("vehicle_window", Json::array({1.0, 1.0, 1.0, 0.55})));
  files["materials/vehicle_rotor.json"] = dump(material("vehicle_rotor", colour(0.3, 0.3, 0.3)));
  // One colour for each of the looks 1 to 5, used by the bikes' riders and the seated drivers
  // alike. The loops in addRiders and addDrivers rely on there being five.
  const double skins[5][3] = {{0.9, 0.7, 0.55}, {0.6, 0.45, 0.3}, {0.35, 0.25, 0.2},
                              {0.2, 0.3, 0.6}, {0.7, 0.2, 0.2}};
  for (int c = 1; c <= 5; ++c)
    files["materials/vehicle_rider_" + std::to_string(c) + ".json"] =
        dump(material("vehicle_rider_" + std::to_string(c), colour(skins[c - 1][0], skins[c - 1][1], skins[c - 1][2])));
}

// Builds every file in memory and touches no disk, so writing and checking work from the same
// contents. The map also sorts the paths, which keeps the order of work and of messages the same
// on each run.
Files generate() {
  Files files;
  // Starts from an empty model file, so a second call would not add every mesh again.
  gModels = {};
  // Meshes that several vehicles share are added once here, under the node names that the builders
  // spell out as "models/vehicles.glb#Wheel" and the like. Bodies, trims and glass are added later
  // by addBody.
  modelMesh("Wheel", bv::vehicles::wheel());
  modelMesh("Rotor", bv::vehicles::rotor(4.0, false));
  modelMesh("TailRotor", bv::vehicles::rotor(0.8, true));
  modelMesh("Propeller", bv::vehicles::rotor(0.28, false));
  modelMesh("Rider", bv::vehicles::rider());
  modelMesh("Driver", bv::vehicles::driver());
  shared(files);
  bikes(files);
  cars(files);
  trucks(files);
  cityCars(files);
  boats(files);
  helicopters(files);
  drone(files);
  cameras(files);
  // Has to come after all the builders, since each body they make adds meshes to gModels; a
  // vehicle built after this line would refer to nodes the file lacks.
  files["models/vehicles.glb"] = bv::models::writeGlb(gModels);
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (!check && argc != 2) {
    std::cerr << "usage: bv_vehicle_gen DATA_DIR | --check DATA_DIR\n";
    return 2;
  }
  // The directory is the last argument in both forms of the command.
  const std::string dir = argv[argc - 1];
  // Set to 1 on a mismatch or a failed write, without leaving the loop, so one run reports every
  // stale file and still attempts every write.
  int status = 0;
  for (const auto& [path, text] : generate()) {
    const std::string file = dir + "/" + path;
    if (check) {
      // Binary mode here and in the writing branch keeps line endings untranslated, which the .glb
      // and the exact comparison both need.
      std::ifstream in(file, std::ios::binary);
      std::stringstream committed;
      committed << in.rdbuf();
      // A file that cannot be opened counts as stale, just like one whose contents differ.
      if (!in || committed.str() != text) {
        std::cerr << file << " is stale: run bv_vehicle_gen to write it again\n";
        status = 1;
      }
    } else {
      // An ofstream creates the file but not its directories, so the target folders must already
      // exist; otherwise the write fails and the exit status is 1.
      std::ofstream out(file, std::ios::binary);
      out << text;
      if (!out) status = 1;
    }
  }
  return status;
}
