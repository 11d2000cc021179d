// Writes the gameplay city as a prefab: ground, a grid of streets with their crossings, blocks of
// buildings, a park, a river with a harbour pier, open ground with a helipad, and named landmarks
// and a road loop that levels and traffic refer to. The layout comes from a fixed seed, so the
// output is the same on every run; the committed file is checked against it by a test.
//
//   bv_city_gen OUT.json            write the prefab
//   bv_city_gen --check FILE.json   exit 1 when FILE differs from what would be written

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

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

// A static box: collider, cube mesh and a material, scaled to `size` with its top at `top`.
Json box(const std::string& name, const std::string& tag, int layer, const std::string& material,
         double cx, double cz, double sx, double sz, double top, double height) {
  Json o = object(name);
  o["tag"] = tag;
  o["layer"] = layer;
  o["static"] = true;
  o["position"] = vec(cx, top - height / 2.0, cz);
  o["scale"] = vec(sx, height, sz);
  o["components"] = Json::array({
      Json{{"type", "BoxCollider"}, {"size", vec(1, 1, 1)}},
      Json{{"type", "MeshFilter"}, {"mesh", "meshes/cube.json"}},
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
  c.push_back(box("Land", "Ground", kLayerGround, "ground", kCityWidth / 2.0, kCityDepth / 2.0,
                  kCityWidth, kCityDepth, 0.0, 1.0));
  c.push_back(box("OpenGround", "Ground", kLayerGround, "grass", kCityWidth + kOpenGround / 2.0,
                  kCityDepth / 2.0, kOpenGround, kCityDepth, 0.0, 1.0));
  const double farZ = kCityDepth + kRiverWidth + kFarBank / 2.0;
  c.push_back(box("FarBank", "Ground", kLayerGround, "grass", (kCityWidth + kOpenGround) / 2.0, farZ,
                  kCityWidth + kOpenGround, kFarBank, 0.0, 1.0));
  return g;
}

Json streets() {
  Json s = object("Streets");
  Json& c = s["children"] = Json::array();
  // Streets running north-south (along z) and east-west (along x), slightly above the land.
  for (int i = 0; i <= kColumns; ++i) {
    c.push_back(box("StreetNS" + std::to_string(i), "Road", kLayerGround, "road", streetCentre(i),
                    kCityDepth / 2.0, kStreet, kCityDepth, 0.05, 0.1));
  }
  for (int j = 0; j <= kRows; ++j) {
    c.push_back(box("StreetEW" + std::to_string(j), "Road", kLayerGround, "road", kCityWidth / 2.0,
                    streetCentre(j), kCityWidth, kStreet, 0.05, 0.1));
  }
  return s;
}

Json blocks(Dice& dice) {
  Json b = object("Blocks");
  Json& c = b["children"] = Json::array();
  const char* materials[] = {"building_a", "building_b", "building_c"};
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < kColumns; ++i) {
      const std::string name = "Block_" + std::to_string(i) + "_" + std::to_string(j);
      const double x = blockCentre(i);
      const double z = blockCentre(j);
      if (i == kParkColumn && j == kParkRow) {
        c.push_back(box("Park", "Ground", kLayerGround, "grass", x, z, kBlock, kBlock, 0.1, 0.2));
        // Trees stand beside the park object, not under it: its scale would stretch them.
        for (int t = 0; t < 6; ++t) {
          const double tx = x - 12.0 + (t % 3) * 12.0;
          const double tz = z - 8.0 + (t / 3) * 16.0;
          c.push_back(box("Tree" + std::to_string(t), "Wood", kLayerDefault, "tree", tx, tz, 1.2, 1.2, 5.0, 5.0));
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
        c.push_back(box(name + "_" + std::to_string(k), "concrete", kLayerDefault,
                        materials[dice.between(0, 2)], bx, z, width, depth, height, height));
      }
    }
  }
  return b;
}

Json river() {
  Json r = object("River");
  Json& c = r["children"] = Json::array();
  const double z = kCityDepth + kRiverWidth / 2.0;
  const double width = kCityWidth + kOpenGround;
  // The river bed lies 4 m down; the water surface (a trigger the boats float on) 0.5 m down.
  c.push_back(box("RiverBed", "Ground", kLayerGround, "riverbed", width / 2.0, z, width, kRiverWidth, -4.0, 1.0));
  Json water = box("Water", "water", kLayerWater, "water", width / 2.0, z, width, kRiverWidth, -0.5, 3.5);
  water["static"] = false;  // not walkable: left out of the navigation bake
  water["components"][0]["isTrigger"] = true;
  c.push_back(water);
  // The harbour: a wooden pier reaching into the river from the second street.
  c.push_back(box("Pier", "Wood", kLayerGround, "wood", streetCentre(1), kCityDepth + 8.0, 6.0, 16.0, 0.2, 0.4));
  return r;
}

Json openGround() {
  Json h = object("Heliport");
  Json& c = h["children"] = Json::array();
  const double x = kCityWidth + kOpenGround / 2.0;
  const double z = kCityDepth / 2.0;
  c.push_back(box("Helipad", "concrete", kLayerGround, "helipad", x, z, 16.0, 16.0, 0.1, 0.2));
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

std::string generate() {
  Dice dice{20261225};
  Json root = object("City");
  root["children"] = Json::array({ground(), streets(), blocks(dice), river(), openGround(), landmarks(), roadLoop()});
  Json file;
  file["objects"] = Json::array({root});
  return file.dump(1) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = "usage: bv_city_gen OUT.json | --check FILE.json\n";
  if (argc == 3 && std::string(argv[1]) == "--check") {
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in || text.str() != generate()) {
      std::cerr << argv[2] << " is stale: run tools/city/bv_city_gen to write it again\n";
      return 1;
    }
    return 0;
  }
  if (argc != 2) {
    std::cerr << usage;
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << generate();
  return out ? 0 : 1;
}
