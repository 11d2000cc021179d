// Bakes the nav meshes of the shipped scenes into <data>/navmesh, so no player process bakes
// them (docs/content.md). Every scene of the build list is loaded as the game loads it, the
// gameplay scene once per play mode; each distinct geometry gives one file named by its bake
// key. With --check nothing is written: the run fails when a scene would have to be baked.
//
//   bv_navmesh_baker [--check] DATA_DIR

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/command_line.h"
#include "app/game_setup.h"
#include "platform/core/runtime.h"
#include "platform/navigation/navigation_system.h"

namespace {

using namespace bv;

struct Load {
  int scene = 0;
  int mode = 0;  // gameplay only
};

// Loads one scene as the game would and reports whether its mesh had to be baked.
bool loadAndBake(const std::filesystem::path& data, const std::filesystem::path& scratch, const Load& load,
                 bool check, int& baked) {
  app::Options options;
  options.dataRoot = data;
  options.dataDir = scratch;
  options.quiet = true;
  auto runtime = app::makeGameRuntime(options);
  if (!runtime) return false;
  auto& navigation = runtime->service<navigation::NavigationSystem>();
  const std::filesystem::path shipped = data / "navmesh";
  if (check) {
    navigation.setBakeFolders({shipped}, {});
  } else {
    navigation.setBakeFolders({shipped}, shipped);
  }
  if (load.mode > 0) app::selectLevel(*runtime, load.mode, 1);
  if (!runtime->loadSceneNow(load.scene)) {
    std::fprintf(stderr, "scene %d does not load\n", load.scene);
    return false;
  }
  baked += navigation.bakeCount();
  if (check && navigation.bakeCount() > 0) {
    std::fprintf(stderr, "scene %d (mode %d) has no shipped nav mesh under %s\n", load.scene, load.mode,
                 shipped.string().c_str());
  }
  runtime->quit();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::filesystem::path data;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--check") {
      check = true;
    } else {
      data = a;
    }
  }
  if (data.empty()) {
    std::fprintf(stderr, "usage: bv_navmesh_baker [--check] DATA_DIR\n");
    return 2;
  }
  app::registerAllTypes();
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("bv_navmesh_baker_" + std::to_string(::getpid()));
  std::error_code ec;
  if (!check) {
    // Files of geometry that is gone go with it.
    for (const auto& entry : std::filesystem::directory_iterator(data / "navmesh", ec)) {
      if (entry.path().filename().string().rfind("navmesh-", 0) == 0) std::filesystem::remove(entry.path(), ec);
    }
  }
  int baked = 0;
  bool ok = true;
  Runtime probe(RuntimeOptions{data, false});
  const int scenes = probe.sceneCountInBuildSettings();
  for (int scene = 0; scene < scenes && ok; ++scene) {
    if (scene == 2) {
      for (int mode = 1; mode <= 8 && ok; ++mode) ok = loadAndBake(data, scratch, {scene, mode}, check, baked);
    } else {
      ok = loadAndBake(data, scratch, {scene, 0}, check, baked);
    }
  }
  std::filesystem::remove_all(scratch, ec);
  if (!ok) return 1;
  if (check && baked > 0) return 1;
  std::printf("%s: %d bake(s)\n", check ? "checked" : "written", baked);
  return 0;
}
