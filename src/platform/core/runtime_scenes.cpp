// Runtime: the build list, scene loads (at once and in the background) and prefabs.
#include <algorithm>

#include "platform/core/data_path.h"
#include "platform/core/json_file.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"

namespace bv {

namespace {
// An object takes two levels of JSON (itself and its children list): the 64 nested objects a
// scene may hold, with their components' values, need more than the reader's usual 128.
constexpr JsonLimits kSceneJsonLimits{.maxDepth = 2 * kMaxSceneObjectDepth + 16};

bool readJsonFile(const std::filesystem::path& path, Json& out, std::string& error) {
  std::optional<Json> json = bv::readJsonFile(path, error, kSceneJsonLimits);
  if (json) out = std::move(*json);
  return json.has_value();
}
}  // namespace

int Runtime::sceneCountInBuildSettings() {
  // The flag is set before the read, so a failure is remembered too: the error is logged once, and
  // later calls return the size of the list that stayed empty, 0.
  if (!buildListRead_) {
    buildListRead_ = true;
    Json json;
    std::string error;
    if (!isDataRelative(options_.buildList) || !readJsonFile(dataRoot() / options_.buildList, json, error)) {
      if (error.empty()) error = "the build list '" + options_.buildList + "' is not a file in the data folder";
      log_.error("Build list: " + error);
      return 0;
    }
    if (!json.is_object() || !json.contains("scenes") || !json["scenes"].is_array()) {
      log_.error("Build list: expected {\"scenes\": [file, ...]}");
      return 0;
    }
    // A wrong entry fails the whole list: skipping it would shift every later build index.
    std::vector<std::string> scenes;
    for (size_t i = 0; i < json["scenes"].size(); ++i) {
      const Json& s = json["scenes"][i];
      if (!s.is_string() || s.get_ref<const std::string&>().empty()) {
        log_.error("Build list: scenes[" + std::to_string(i) + "]: expected a scene file name, found " +
                   jsonTypeName(s));
        return 0;
      }
      scenes.push_back(s.get<std::string>());
    }
    for (const auto& [key, value] : json.items()) {
      if (key != "scenes") {
        log_.error("Build list: unknown key '" + key + "'");
        return 0;
      }
    }
    // Assigned only after every check has passed, so buildList_ is either empty or complete.
    buildList_ = std::move(scenes);
  }
  return static_cast<int>(buildList_.size());
}

// Asking for the count triggers the lazy read, so buildList_ is filled before it is indexed.
// Entries are never empty strings, which lets callers take an empty result to mean that the index
// is not in the list. With 3 scenes, 0 to 2 give a file, while -1 and 3 give an empty string.
std::string Runtime::scenePathOf(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) return {};
  return buildList_[static_cast<size_t>(buildIndex)];
}

// Only records the request; processPendingLoad carries it out. A second request made before then
// replaces the first.
void Runtime::loadScene(int buildIndex) {
  pendingLoad_ = PendingLoad{};
  pendingLoad_->buildIndex = buildIndex;
}

std::shared_ptr<AsyncOperation> Runtime::loadSceneAsync(int buildIndex) {
  pendingLoad_ = PendingLoad{};
  pendingLoad_->buildIndex = buildIndex;
  // The operation is what marks the request as a background load for processPendingLoad.
  pendingLoad_->operation = std::make_shared<AsyncOperation>();
  return pendingLoad_->operation;
}

bool Runtime::loadSceneNow(int buildIndex) {
  std::string path = scenePathOf(buildIndex);
  if (path.empty()) {
    log_.error("Scene " + std::to_string(buildIndex) + " is not in the build list");
    return false;
  }
  return loadSceneFile(path, buildIndex);
}

bool Runtime::loadSceneFile(const std::string& path, int buildIndex) {
  Json json;
  std::string error;
  if (!isDataRelative(path) || !readJsonFile(dataRoot() / path, json, error)) {
    log_.error("Scene load failed: " + (error.empty() ? path + ": not a data file" : error));
    return false;
  }
  return replaceScenes(json, path, buildIndex);
}

bool Runtime::loadSceneJson(const Json& json, const std::string& name, int buildIndex) {
  return replaceScenes(json, name, buildIndex);
}

// Builds the new scene beside the old ones and unloads those only once the build has succeeded, so
// a failed load leaves the running scenes in place.
bool Runtime::replaceScenes(const Json& json, const std::string& path, int buildIndex) {
  auto scene = std::make_unique<Scene>();
  scene->handle = nextSceneHandle_++;
  scene->path = path;
  scene->name = std::filesystem::path(path).stem().string();
  scene->buildIndex = buildIndex;
  // The vector holds the scene through a unique_ptr, so this raw pointer stays valid when scenes_
  // grows.
  Scene* fresh = scene.get();
  scenes_.push_back(std::move(scene));

  BuiltFile built = buildSceneObjects(*this, json, path, fresh);
  if (!built.ok()) {
    for (const std::string& e : built.errors) log_.error("Scene load failed: " + e);
    std::erase_if(scenes_, [fresh](const auto& s) { return s.get() == fresh; });
    return false;
  }
  // Unload every regular scene except the new one.
  for (auto& s : scenes_) {
    if (s.get() == fresh || s->kind != Scene::Kind::Regular) continue;
    for (GameObject* root : rootObjects(*s)) tearDown(*root, true);
  }
  // A second pass, since erasing inside the loop above would break its iteration.
  std::erase_if(scenes_, [fresh](const auto& s) {
    return s.get() != fresh && s->kind == Scene::Kind::Regular;
  });
  // Set before any root goes live, so that code run by goLive already sees the new scene as the
  // active one.
  activeScene_ = fresh;
  time_.levelLoadTime_ = time_.time_;
  for (GameObject* root : built.roots) {
    // An earlier root may have destroyed this one while it went live.
    if (!root->destroyed()) goLive(*root);
  }
  for (Subsystem* s : sortedSubsystems()) s->sceneLoaded(*fresh);
  log_.info("Scene loaded: " + path);
  return true;
}

// Advances the request by one step per call. An immediate load takes one call. A background load
// takes at least two: the first parses the file and moves progress from 0 to 0.9, a later one
// builds the scene and sets 1.0.
void Runtime::processPendingLoad() {
  if (!pendingLoad_) return;
  PendingLoad& load = *pendingLoad_;
  auto fail = [&](const std::string& error) {
    log_.error("Scene load failed: " + error);
    if (load.operation) {
      load.operation->failed_ = true;
      load.operation->done_ = true;
    }
    // Comes last, because `load` refers into pendingLoad_ and dangles after the reset.
    pendingLoad_.reset();
  };
  if (!load.operation) {
    int index = load.buildIndex;
    // Cleared before the load, not after it: a request made by code that runs during the load is
    // then kept for the next call instead of being wiped.
    pendingLoad_.reset();
    loadSceneNow(index);
    return;
  }
  // Background load: read and parse on one frame, build on a later one, so that a loading
  // bar sees the progress move and the activation can be held back.
  if (!load.parsed) {
    std::string path = scenePathOf(load.buildIndex);
    if (path.empty()) return fail("scene " + std::to_string(load.buildIndex) + " is not in the build list");
    Json json;
    std::string error;
    if (!isDataRelative(path) || !readJsonFile(dataRoot() / path, json, error)) return fail(error);
    load.parsed = std::move(json);
    load.operation->progress_ = 0.9f;
    return;
  }
  // The request and its parsed JSON stay in place, so later calls come back to this test until
  // activation is allowed.
  if (!load.operation->allowSceneActivation) return;
  auto operation = load.operation;
  Json json = std::move(*load.parsed);
  int index = load.buildIndex;
  pendingLoad_.reset();
  bool ok = replaceScenes(json, scenePathOf(index), index);
  // A failed build also ends at progress 1.0 and done; only failed_ tells it from a success.
  operation->failed_ = !ok;
  operation->progress_ = 1.0f;
  operation->done_ = true;
}

GameObject* Runtime::prefab(const std::string& path) {
  std::string error;
  return loadPrefab(path, error);
}

// Returns the one shared template for the path, built on first use. Failures are not cached, so
// the next request tries the file again.
GameObject* Runtime::loadPrefab(const std::string& path, std::string& error) {
  auto it = prefabs_.find(path);
  if (it != prefabs_.end()) return it->second;
  if (std::find(prefabsLoading_.begin(), prefabsLoading_.end(), path) != prefabsLoading_.end()) {
    error = "prefab cycle";
    const char* arrow = " ";
    // Lists the cycle from the first occurrence of the path. If a.json holds b.json and b.json
    // holds a.json, the text is "prefab cycle a.json → b.json → a.json"; files that merely led to
    // the cycle are left out.
    for (auto at = std::find(prefabsLoading_.begin(), prefabsLoading_.end(), path); at != prefabsLoading_.end(); ++at) {
      error += arrow + *at;
      arrow = " \u2192 ";
    }
    error += arrow + path;
    return nullptr;
  }
  if (prefabsLoading_.size() >= kMaxPrefabDepth) {
    error = "prefabs nested deeper than " + std::to_string(kMaxPrefabDepth);
    return nullptr;
  }
  Json json;
  if (!isDataRelative(path) || !readJsonFile(dataRoot() / path, json, error)) {
    log_.error("Prefab load failed: " + (error.empty() ? path + ": not a data file" : error));
    error = "missing prefab '" + path + "'";
    return nullptr;
  }
  prefabsLoading_.push_back(path);
  // A nested prefab calls loadPrefab again from inside this build, so the path has to be on the
  // stack for exactly this long.
  BuiltFile built = buildSceneObjects(*this, json, path, templates_);
  prefabsLoading_.pop_back();
  // A successful build hands its roots over, so a wrong number of them has to be discarded here.
  // The added error makes ok() false and leads into the failure branch below.
  if (built.ok() && built.roots.size() != 1) {
    built.errors.push_back(path + ": a prefab file holds exactly one root object");
    for (GameObject* root : built.roots) discard(*root);
  }
  if (!built.ok()) {
    for (const std::string& e : built.errors) log_.error("Prefab load failed: " + e);
    // All errors go to the log; the caller gets the first, to report at the object that asked for
    // the prefab.
    error = built.errors.front();
    return nullptr;
  }
  prefabs_[path] = built.roots.front();
  return built.roots.front();
}

}  // namespace bv
