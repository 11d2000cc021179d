// Writes the gameplay city as a prefab: ground, a grid of streets with their crossings, blocks of
// buildings, a park, a river with a harbour pier, open ground with a helipad, street lamps, hills
// on the horizon, and named landmarks and a road loop that levels and traffic refer to. Beside
// the prefab it writes the city's model file (models/city.glb next to the prefabs folder): one
// mesh per piece at the piece's size (city_models.h). The layout comes from a fixed seed, so the
// output is the same on every run; the committed files are checked against it by a test.
//
//   bv_city_gen OUT.json            write the prefab (and ../models/city.glb beside its folder)
//   bv_city_gen --check FILE.json   exit 1 when FILE or the model file differs from what would be written

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "city_models.h"

namespace {

using bv::city::BuildingKind;
using bv::models::MeshBuilder;
namespace pal = bv::models::palette;

using Json = nlohmann::ordered_json;

// Layout, in metres. Blocks sit between streets; the grid starts at the origin.
constexpr int kColumns = 6;
constexpr int kRows = 5;
constexpr double kBlock = 36.0;
constexpr double kStreet = 10.0;
constexpr double kPitch = kBlock + kStreet;
constexpr double kCityWidth = kColumns * kPitch + kStreet;  // x extent
constexpr double kCityDepth = kRows * kPitch + kStreet;     // z extent
constexpr double kRiverWidth = 30.0;
constexpr double kFarBank = 20.0;
constexpr double kOpenGround = 70.0;  // east of the city: helipad and open field
constexpr int kParkColumn = 2;
constexpr int kParkRow = 2;

constexpr int kLayerDefault = 0;
constexpr int kLayerWater = 4;
constexpr int kLayerGround = 8;

// The meshes of the pieces, written to the city's model file.
bv::models::ModelFile gModels;

std::string modelMesh(const std::string& node, MeshBuilder mesh) {
  gModels.addMeshNode(node, std::move(mesh));
  return "models/city.glb#" + node;
}

// splitmix64: a tiny, stable generator for the tool (game code uses the run's random source).
struct Dice {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number in [lo, hi].
  int between(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
};

double rounded(double v) { return std::round(v * 100.0) / 100.0; }
Json vec(double x, double y, double z) { return Json::array({rounded(x), rounded(y), rounded(z)}); }

Json object(const std::string& name) {
  Json o;
  o["name"] = name;
  return o;
}

// A static box: collider, its mesh and a material, scaled to `size` with its top at `top`.
Json box(const std::string& name, const std::string& tag, int layer, const std::string& material,
         double cx, double cz, double sx, double sz, double top, double height, const std::string& mesh) {
  Json o = object(name);
  o["tag"] = tag;
  o["layer"] = layer;
  o["static"] = true;
  o["position"] = vec(cx, top - height / 2.0, cz);
  o["scale"] = vec(sx, height, sz);
  o["components"] = Json::array({
      Json{{"type", "BoxCollider"}, {"size", vec(1, 1, 1)}},
      Json{{"type", "MeshFilter"}, {"mesh", mesh}},
      Json{{"type", "MeshRenderer"}, {"materials", Json::array({"materials/" + material + ".json"})}},
  });
  return o;
}

// Something to look at without a collider, shown at its model's size.
Json prop(const std::string& name, const std::string& mesh, double x, double y, double z, double yaw,
          const std::string& material = "model") {
  Json o = object(name);
  o["position"] = vec(x, y, z);
  if (yaw != 0.0) o["rotation"] = vec(0, yaw, 0);
  o["components"] = Json::array({
      Json{{"type", "MeshFilter"}, {"mesh", mesh}},
      Json{{"type", "MeshRenderer"}, {"materials", Json::array({"materials/" + material + ".json"})}},
  });
  return o;
}

Json marker(const std::string& name, double x, double y, double z, double yaw = 0.0) {
  Json o = object(name);
  o["position"] = vec(x, y, z);
  if (yaw != 0.0) o["rotation"] = vec(0, yaw, 0);
  return o;
}

double streetCentre(int i) { return i * kPitch + kStreet / 2.0; }
double blockCentre(int i) { return i * kPitch + kStreet + kBlock / 2.0; }

Json ground() {
  Json g = object("Ground");
  Json& c = g["children"] = Json::array();
  // The land south of the river, the far bank, and the open ground east of the city.
  c.push_back(box("Land", "Ground", kLayerGround, "city_concrete", kCityWidth / 2.0, kCityDepth / 2.0,
                  kCityWidth, kCityDepth, 0.0, 1.0,
                  modelMesh("Land", bv::city::flatGround(kCityWidth, 1.0, kCityDepth, pal::pavement, pal::concrete))));
  c.push_back(box("OpenGround", "Ground", kLayerGround, "city_grass", kCityWidth + kOpenGround / 2.0,
                  kCityDepth / 2.0, kOpenGround, kCityDepth, 0.0, 1.0,
                  modelMesh("OpenGround", bv::city::flatGround(kOpenGround, 1.0, kCityDepth, pal::grass, pal::bark))));
  const double farZ = kCityDepth + kRiverWidth + kFarBank / 2.0;
  c.push_back(box("FarBank", "Ground", kLayerGround, "city_grass", (kCityWidth + kOpenGround) / 2.0, farZ,
                  kCityWidth + kOpenGround, kFarBank, 0.0, 1.0,
                  modelMesh("FarBank", bv::city::flatGround(kCityWidth + kOpenGround, 1.0, kFarBank, pal::grass, pal::bark))));
  // Hills all round the world's edge, so no view ends at the end of the ground.
  c.push_back(prop("Hills", modelMesh("Hills", bv::city::hills(420.0)), (kCityWidth + kOpenGround) / 2.0, 0.0,
                   kCityDepth / 2.0, 0.0, "city_grass"));
  return g;
}

Json streets() {
  Json s = object("Streets");
  Json& c = s["children"] = Json::array();
  // Streets running north-south (along z) and east-west (along x), slightly above the land.
  // The north-south streets draw the crossings; the east-west ones stop at them.
  std::vector<double> alongNS, alongEW;
  for (int j = 0; j <= kRows; ++j) alongNS.push_back(streetCentre(j));
  for (int i = 0; i <= kColumns; ++i) alongEW.push_back(streetCentre(i));
  std::string ns = modelMesh("StreetNS", bv::city::street(kStreet, kCityDepth, false, alongNS, false));
  std::string ew = modelMesh("StreetEW", bv::city::street(kStreet, kCityWidth, true, alongEW, true));
  for (int i = 0; i <= kColumns; ++i) {
    c.push_back(box("StreetNS" + std::to_string(i), "Road", kLayerGround, "city_asphalt", streetCentre(i),
                    kCityDepth / 2.0, kStreet, kCityDepth, 0.05, 0.1, ns));
  }
  for (int j = 0; j <= kRows; ++j) {
    c.push_back(box("StreetEW" + std::to_string(j), "Road", kLayerGround, "city_asphalt", kCityWidth / 2.0,
                    streetCentre(j), kCityWidth, kStreet, 0.05, 0.1, ew));
  }
  return s;
}

// Street lamps on the pavements of every north-south street, between the crossings.
Json lamps() {
  Json l = object("Lamps");
  Json& c = l["children"] = Json::array();
  std::string mesh = modelMesh("Lamp", bv::city::lamp());
  int n = 0;
  for (int i = 0; i <= kColumns; ++i) {
    for (int j = 0; j < kRows; ++j) {
      for (int side = 0; side < 2; ++side) {
        double x = streetCentre(i) + (side ? 4.3 : -4.3);
        double z = streetCentre(j) + kPitch / 2.0 + (side ? 8.0 : -8.0);
        c.push_back(prop("Lamp" + std::to_string(n++), mesh, x, 0.06, z, side ? 270.0 : 90.0, "city_metal"));
      }
    }
  }
  return l;
}

// The alleys between the buildings of a block, where cars park: the x of each alley's middle
// and the z of the block's middle.
struct Alley {
  double x;
  double z;
};
std::vector<Alley> gAlleys;

Json blocks(Dice& dice) {
  Json b = object("Blocks");
  gAlleys.clear();
  Json& c = b["children"] = Json::array();
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < kColumns; ++i) {
      const std::string name = "Block_" + std::to_string(i) + "_" + std::to_string(j);
      const double x = blockCentre(i);
      const double z = blockCentre(j);
      if (i == kParkColumn && j == kParkRow) {
        c.push_back(box("Park", "Ground", kLayerGround, "city_grass", x, z, kBlock, kBlock, 0.1, 0.2,
                        modelMesh("Park", bv::city::park(kBlock, 0.2))));
        std::string treeMesh = modelMesh("Tree", bv::city::tree(1.2, 5.0, 1.2));
        // Trees stand beside the park object, not under it: its scale would stretch them.
        for (int t = 0; t < 6; ++t) {
          const double tx = x - 12.0 + (t % 3) * 12.0;
          const double tz = z - 8.0 + (t / 3) * 16.0;
          c.push_back(box("Tree" + std::to_string(t), "Wood", kLayerDefault, "model", tx, tz, 1.2, 1.2, 5.0, 5.0,
                          treeMesh));
        }
        continue;
      }
      // Two or three buildings per block with an alley between them.
      const int count = dice.between(2, 3);
      const double width = (kBlock - 4.0 * (count - 1)) / count;
      for (int k = 0; k < count; ++k) {
        const double bx = x - kBlock / 2.0 + width / 2.0 + k * (width + 4.0);
        const double height = dice.between(8, 40);
        const double depth = kBlock - dice.between(0, 8);
        // The dice are thrown in the same order as ever, so the layout stays put.
        const int look = dice.between(0, 2);
        const BuildingKind kind = height > 26 ? BuildingKind::Tower
                                  : height > 14 ? (look == 0 ? BuildingKind::Shop : BuildingKind::Block)
                                                : (look == 2 ? BuildingKind::Shop : BuildingKind::House);
        const std::string piece = name + "_" + std::to_string(k);
        // Towers are glass, blocks of flats cast concrete, shops and houses brick.
        const char* surface = kind == BuildingKind::Tower   ? "city_glass"
                              : kind == BuildingKind::Block ? "city_concrete"
                                                            : "city_brick";
        c.push_back(box(piece, "concrete", kLayerDefault, surface, bx, z, width, depth, height, height,
                        modelMesh(piece, bv::city::building(kind, width, height, depth,
                                                            static_cast<std::uint64_t>(i * 100 + j * 10 + k)))));
        if (k + 1 < count) gAlleys.push_back({bx + width / 2.0 + 2.0, z});
      }
    }
  }
  return b;
}

// Cars parked in the alleys, nose to the street, by the city cars' own looks; each a solid box
// the player, the vehicles and bullets meet. They stay out of the navigation bake (agents keep
// to the streets), so the walkable area is the same with them. Their own dice, so the
// buildings stay where they were.
Json parkedCars() {
  Json p = object("ParkedCars");
  Json& c = p["children"] = Json::array();
  Dice dice{20261231};
  int n = 0;
  for (const Alley& alley : gAlleys) {
    for (int end = 0; end < 2; ++end) {
      if (dice.between(0, 2) == 0) continue;  // about two alley ends in three have a car
      const int look = dice.between(1, 3);
      const double z = alley.z + (end ? 1.0 : -1.0) * (kBlock / 2.0 - 3.2);
      Json car = object("ParkedCar" + std::to_string(n++));
      car["tag"] = "metal";
      car["position"] = vec(alley.x, 0.75, z);
      if (end == 0) car["rotation"] = vec(0, 180, 0);
      car["components"] = Json::array({Json{{"type", "BoxCollider"}, {"size", vec(1.8, 1.4, 4.0)}}});
      const std::string model = "models/vehicles.glb#CityCar" + std::to_string(look);
      auto drawn = [](const std::string& name, const std::string& mesh, const std::string& material) {
        Json o = object(name);
        o["components"] = Json::array({Json{{"type", "MeshFilter"}, {"mesh", mesh}},
                                       Json{{"type", "MeshRenderer"}, {"materials", Json::array({material})}}});
        return o;
      };
      Json& parts = car["children"] = Json::array();
      // The city car's body rides 0.05 m lower than its collider's middle: its wheels touch the road.
      Json body = drawn("Body", model + "_Body", "materials/paint_city_car_" + std::to_string(look) + ".json");
      body["position"] = vec(0, -0.05, 0);
      parts.push_back(body);
      Json trim = drawn("Cabin", model + "_Trim", "materials/model.json");
      trim["position"] = vec(0, -0.05, 0);
      parts.push_back(trim);
      Json glass = drawn("Glass", model + "_Glass", "materials/vehicle_window.json");
      glass["position"] = vec(0, -0.05, 0);
      parts.push_back(glass);
      for (int w = 0; w < 4; ++w) {
        Json wheel = drawn("Wheel" + std::to_string(w), "models/vehicles.glb#Wheel", "materials/model.json");
        wheel["position"] = vec(w % 2 ? 0.8 : -0.8, -0.25, w < 2 ? 1.55 : -1.55);
        wheel["scale"] = vec(0.35, 0.7, 0.7);
        parts.push_back(wheel);
      }
      c.push_back(car);
    }
  }
  return p;
}

// Crash barriers where the land ends: along the west, south and east edges and the river bank
// (but the pier), so no one walks or drives off the world or into the river but at the harbour.
Json barriers() {
  Json b = object("Barriers");
  Json& c = b["children"] = Json::array();
  const double height = 1.0;
  const double thick = 0.3;
  auto add = [&](const std::string& name, double cx, double cz, double length, bool alongX, bool faceOut) {
    std::string mesh = modelMesh(name, bv::city::barrier(length, height, thick));
    Json o = box(name, "metal", kLayerDefault, "model", cx, cz, length, thick, height + 0.05, height, mesh);
    o["static"] = false;  // solid, but left out of the navigation bake, like the parked cars
    // The rails face the land; a barrier along z is the same piece turned.
    double yaw = (alongX ? 0.0 : 90.0) + (faceOut ? 180.0 : 0.0);
    if (yaw != 0.0) o["rotation"] = vec(0, yaw, 0);
    c.push_back(o);
  };
  // Just beyond the edge, so the streets keep their full width for the traffic.
  const double edge = -thick / 2.0;
  add("BarrierWest", edge, kCityDepth / 2.0, kCityDepth, false, false);
  add("BarrierSouth", (kCityWidth + kOpenGround) / 2.0, edge, kCityWidth + kOpenGround, true, false);
  add("BarrierEast", kCityWidth + kOpenGround - edge, kCityDepth / 2.0, kCityDepth, false, true);
  const double pierWest = streetCentre(1) - 3.5;
  const double pierEast = streetCentre(1) + 3.5;
  const double eastEnd = kCityWidth + kOpenGround;
  add("BarrierRiverWest", pierWest / 2.0, kCityDepth - edge, pierWest, true, true);
  add("BarrierRiverEast", (pierEast + eastEnd) / 2.0, kCityDepth - edge, eastEnd - pierEast, true, true);
  return b;
}

Json river() {
  Json r = object("River");
  Json& c = r["children"] = Json::array();
  const double z = kCityDepth + kRiverWidth / 2.0;
  const double width = kCityWidth + kOpenGround;
  // The river bed lies 4 m down; the water surface (a trigger the boats float on) 0.5 m down.
  c.push_back(box("RiverBed", "Ground", kLayerGround, "model", width / 2.0, z, width, kRiverWidth, -4.0, 1.0,
                  modelMesh("RiverBed", bv::city::flatGround(width, 1.0, kRiverWidth, bv::Color{0.42f, 0.38f, 0.28f},
                                                             bv::Color{0.35f, 0.30f, 0.22f}))));
  Json water = box("Water", "water", kLayerWater, "city_water", width / 2.0, z, width, kRiverWidth, -0.5, 3.5,
                   modelMesh("Water", bv::city::water(width, 3.5, kRiverWidth)));
  water["static"] = false;  // not walkable: left out of the navigation bake
  water["components"][0]["isTrigger"] = true;
  c.push_back(water);
  // The harbour: a wooden pier reaching into the river from the second street.
  c.push_back(box("Pier", "Wood", kLayerGround, "model", streetCentre(1), kCityDepth + 8.0, 6.0, 16.0, 0.2, 0.4,
                  modelMesh("Pier", bv::city::pier(6.0, 0.4, 16.0))));
  return r;
}

Json openGround() {
  Json h = object("Heliport");
  Json& c = h["children"] = Json::array();
  const double x = kCityWidth + kOpenGround / 2.0;
  const double z = kCityDepth / 2.0;
  c.push_back(box("Helipad", "concrete", kLayerGround, "city_concrete", x, z, 16.0, 16.0, 0.1, 0.2,
                  modelMesh("Helipad", bv::city::helipad(16.0, 0.2, 16.0))));
  return h;
}

Json landmarks() {
  Json l = object("Landmarks");
  Json& c = l["children"] = Json::array();
  c.push_back(marker("Plaza", blockCentre(kParkColumn), 0.2, blockCentre(kParkRow)));
  c.push_back(marker("SouthGate", streetCentre(0), 0.1, streetCentre(0), 45));
  c.push_back(marker("Harbour", streetCentre(1), 0.4, kCityDepth + 14.0));
  c.push_back(marker("Helipad", kCityWidth + kOpenGround / 2.0, 0.2, kCityDepth / 2.0));
  c.push_back(marker("NorthEast", streetCentre(kColumns), 0.1, streetCentre(kRows)));
  c.push_back(marker("RiverMouth", 10.0, -0.5, kCityDepth + kRiverWidth / 2.0, 90));
  return l;
}

// A closed loop around the outer streets, clockwise seen from above, one waypoint per crossing.
Json roadLoop() {
  Json r = object("RoadLoop");
  Json& c = r["children"] = Json::array();
  int n = 0;
  auto add = [&](int i, int j) {
    c.push_back(marker("WP" + std::to_string(n++), streetCentre(i) + 2.5, 0.1, streetCentre(j) + 2.5));
  };
  for (int i = 0; i < kColumns; ++i) add(i, 0);
  for (int j = 0; j < kRows; ++j) add(kColumns, j);
  for (int i = kColumns; i > 0; --i) add(i, kRows);
  for (int j = kRows; j > 0; --j) add(0, j);
  return r;
}

struct Output {
  std::string prefab;
  std::string models;
};

Output generate() {
  gModels = {};
  Dice dice{20261225};
  Json root = object("City");
  Json buildings = blocks(dice);
  root["children"] = Json::array({ground(), streets(), buildings, river(), openGround(), lamps(), parkedCars(),
                                  barriers(), landmarks(), roadLoop()});
  Json file;
  file["objects"] = Json::array({root});
  return {file.dump(1) + "\n", bv::models::writeGlb(gModels)};
}

std::string readAll(const std::filesystem::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  ok = static_cast<bool>(in);
  return text.str();
}

// The data folder's models/city.glb for a prefab at DATA/prefabs/city.json.
std::filesystem::path modelFileFor(const std::filesystem::path& prefab) {
  return prefab.parent_path().parent_path() / "models" / "city.glb";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = "usage: bv_city_gen OUT.json | --check FILE.json\n";
  if (argc == 3 && std::string(argv[1]) == "--check") {
    Output fresh = generate();
    bool prefabOk = false, modelsOk = false;
    std::string prefab = readAll(argv[2], prefabOk);
    std::string models = readAll(modelFileFor(argv[2]), modelsOk);
    if (!prefabOk || prefab != fresh.prefab || !modelsOk || models != fresh.models) {
      std::cerr << argv[2] << " or its models/city.glb is stale: run bv_city_gen to write them again\n";
      return 1;
    }
    return 0;
  }
  if (argc != 2) {
    std::cerr << usage;
    return 2;
  }
  Output fresh = generate();
  std::filesystem::create_directories(modelFileFor(argv[1]).parent_path());
  std::ofstream out(argv[1], std::ios::binary);
  out << fresh.prefab;
  std::ofstream models(modelFileFor(argv[1]), std::ios::binary);
  models << fresh.models;
  return out && models ? 0 : 1;
}
