// Writes every model of data/models from code, the same bytes on every run.
//
//   bv_model_gen DATA_DIR            write DATA_DIR/models/*.glb (and remove files no family writes)
//   bv_model_gen --check DATA_DIR    exit 1 when a committed file is missing, differs or is left over

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "model_families.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, bv::models::ModelFile (*)()> families() {
  using namespace bv::models;
  // models/city.glb and models/vehicles.glb belong to the city and vehicle generators (their
  // pieces follow the layout and the colliders).
  return {{"humanoid.glb", &humanoidModels}, {"creature.glb", &creatureModels}, {"arms.glb", &armsModels},
          {"guns.glb", &gunModels},          {"props.glb", &propModels}};
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::cerr << "usage: bv_model_gen [--check] DATA_DIR\n";
    return 2;
  }
  fs::path dir = fs::path(argv[argc - 1]) / "models";
  int stale = 0;
  auto all = families();
  if (!check) fs::create_directories(dir);
  for (const auto& [name, build] : all) {
    std::string bytes = bv::models::writeGlb(build());
    fs::path file = dir / name;
    if (check) {
      if (!fs::exists(file) || readAll(file) != bytes) {
        std::cerr << "stale: models/" << name << " (run bv_model_gen " << argv[argc - 1] << ")\n";
        ++stale;
      }
    } else {
      std::ofstream(file, std::ios::binary) << bytes;
    }
  }
  if (fs::exists(dir)) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".glb" || all.count(name) || name == "city.glb" || name == "vehicles.glb") continue;
      if (check) {
        std::cerr << "left over: models/" << name << "\n";
        ++stale;
      } else {
        fs::remove(entry.path());
      }
    }
  }
  return stale ? 1 : 0;
}
