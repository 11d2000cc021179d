// The scene loader: the input is a scene file, optionally followed by a NUL byte and a
// prefab file written to fuzz/p.json in a copy of the game's data folder, so the scene can
// include it (and the prefab can include itself). A malformed scene must load nothing and
// leave no object behind.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_setup.h"
#include "platform/core/json_file.h"
#include "platform/core/runtime.h"

namespace {
std::filesystem::path dataRoot;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bv::app::registerAllTypes();
  // In memory when there is a /dev/shm: the prefab file is written once per input.
  std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  dataRoot = base / ("bv_fuzz_scene_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dataRoot / "fuzz");
  const char* source = std::getenv("BV_FUZZ_DATA");  // the game's data folder, for its prefabs and assets
  if (source) std::filesystem::copy(source, dataRoot, std::filesystem::copy_options::recursive);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\0');
  std::string scene = input.substr(0, split);
  std::string error;
  std::optional<bv::Json> json = bv::parseJsonText(scene, "fuzz.json", error);
  if (!json) return 0;
  if (scene.find("p.json") != std::string::npos) {
    std::ofstream prefab(dataRoot / "fuzz" / "p.json", std::ios::trunc);
    if (split != std::string::npos) prefab << input.substr(split + 1);
  }
  bv::RuntimeOptions options;
  options.dataRoot = dataRoot;
  bv::Runtime runtime(options);
  if (!runtime.loadSceneJson(*json, "fuzz.json") && !runtime.objectsInScenes().empty()) __builtin_trap();
  return 0;
}
