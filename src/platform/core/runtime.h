#pragma once
// Runtime: one run of the application. It owns every object, the scenes, time, the routine
// scheduler, the log, the assets and the services (physics, input, audio, the settings
// store, ...). Tests make a fresh Runtime each; nothing of the game lives in a C++ static.
//
// One frame (tick), in this order:
//   1. fixed steps while scaled time is owed: behaviours' fixedUpdate, then the subsystems'
//      fixedStep (the physics step and its contact callbacks);
//   2. input;
//   3. start of behaviours enabled since the last frame;
//   4. update;
//   5. routines and delayed calls that are due;
//   6. animate: tweens, animation, navigation agents;
//   7. lateUpdate;
//   8. audio;
//   9. destruction of objects marked for it;
//  10. a pending scene load;
//  11. end of frame (the settings store commits).
// FrameProfile (profile()) times each of these steps when switched on.
// Behaviours added or removed during a loop are neither skipped nor run twice: removals
// leave a hole until the loop ends, additions join the next frame.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/component_index.h"
#include "platform/core/frame_profile.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scheduler.h"
#include "platform/core/subsystem.h"
#include "platform/core/time.h"

namespace bv {

struct RuntimeOptions {
  std::filesystem::path dataRoot = "data";  // build list, scenes, prefabs, assets
  bool console = false;                     // echo the log to stdout / stderr
  std::string buildList = "build.json";     // the build list's file in the data root
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Log& log() { return log_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  AssetDatabase& assets() { return assets_; }
  RoutineScheduler& scheduler() { return scheduler_; }
  // Where the frames' time goes, when switched on (frame_profile.h).
  FrameProfile& profile() { return profile_; }
  const std::filesystem::path& dataRoot() const { return assets_.dataRoot(); }

  // ---- the frame
  void tick(double realDeltaSeconds);
  // Runs frames of 1 / targetFrameRate until `seconds` of real time have passed.
  void advance(double seconds);
  void advanceFrames(int frames);
  double frameInterval() const;

  // ---- objects
  GameObject& createObject(std::string name = "GameObject");
  GameObject& createObject(std::string name, Transform* parent);
  // Deep copy of the object and its children; references inside the copied hierarchy point
  // at the copies, references outside stay. Prefabs are copied the same way.
  GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  template <class T>
    requires std::is_base_of_v<Component, T>
  T& instantiate(const T& original, Transform* parent = nullptr) {
    GameObject& copy = instantiate(original.gameObject(), parent);
    return *static_cast<T*>(copy.components()[indexOf(original)].get());
  }
  // Destroys at the end of this frame, or after `delay` seconds of game time.
  void destroy(GameObject* object, float delay = 0.0f);
  void destroy(Component* component, float delay = 0.0f);
  void destroy(const Ref<GameObject>& object, float delay = 0.0f) { destroy(object.get(), delay); }
  // At once; for tools and tests (game code uses destroy).
  void destroyImmediate(GameObject* object);
  void dontDestroyOnLoad(GameObject& object);

  // ---- look-ups over the loaded scenes (templates never match)
  // A bare name matches the first active object of that name; a path ("A/B/C") starts at
  // a root object.
  GameObject* find(std::string_view nameOrPath) const;
  // Like find(), inactive objects included.
  GameObject* findIncludingInactive(std::string_view nameOrPath) const;
  // Tag look-ups visit only the objects with that tag (all objects for "Untagged").
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
  static constexpr std::string_view kUntagged = "Untagged";
  // The type look-ups read the component index (component_index.h): they visit only the
  // components of the type asked for, and answer in scene order (creation order of the
  // objects, then the order of their components), as a walk of the scenes would.
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    T* best = nullptr;
    const Component* bestComponent = nullptr;
    componentIndex_.forEachOf<T>([&](const Component& c, T& t) {
      if (!inScenes(&c.gameObject()) || c.destroyed()) return;
      if (bestComponent && !ComponentIndex::before(c, *bestComponent)) return;
      // An object answers with its first T, as getComponent would.
      if (c.gameObject().template getComponent<T>() != &t) return;
      if (!includeInactive && !(c.gameObject().activeInHierarchy() && isActiveComponent(&c))) return;
      best = &t;
      bestComponent = &c;
    });
    return best;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<std::pair<const Component*, T*>> found;
    componentIndex_.forEachOf<T>([&](const Component& c, T& t) {
      if (!inScenes(&c.gameObject()) || c.destroyed()) return;
      if (!includeInactive && !(c.gameObject().activeInHierarchy() && isActiveComponent(&c))) return;
      found.emplace_back(&c, &t);
    });
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return ComponentIndex::before(*a.first, *b.first); });
    std::vector<T*> result;
    result.reserve(found.size());
    for (const auto& f : found) result.push_back(f.second);
    return result;
  }
  std::vector<GameObject*> rootObjects(const Scene& scene) const;
  std::vector<GameObject*> objectsInScenes() const;
  // A live object of a loaded scene (not a template, not destroyed).
  bool inScenes(const GameObject* object) const;

  // ---- single instances: the registered one, else the first found (then registered)
  template <class T>
  T* instance() {
    auto it = instances_.find(&typeOf<T>());
    if (it != instances_.end() && it->second) return static_cast<T*>(it->second.get());
    T* found = findObjectOfType<T>(true);
    if (found) instances_[&typeOf<T>()] = Ref<Component>(found);
    return found;
  }
  template <class T>
  T* registeredInstance() const {
    auto it = instances_.find(&typeOf<T>());
    return it != instances_.end() ? static_cast<T*>(it->second.get()) : nullptr;
  }
  template <class T>
  void registerInstance(T* component) {
    instances_[&typeOf<T>()] = Ref<Component>(component);
  }

  // ---- services: one of each type per runtime, created on first use
  template <class S>
  S& service() {
    if (S* s = findService<S>()) return *s;
    if constexpr (std::is_constructible_v<S, Runtime&>) {
      return setService(std::make_unique<S>(*this));
    } else {
      return setService(std::make_unique<S>());
    }
  }
  // A service found once is kept in a table by a number of its type, so a look-up does not
  // hash the type's name each call.
  template <class S>
  S* findService() const {
    const std::size_t slot = typeSlot<S>();
    if (slot < serviceCache_.size() && serviceCache_[slot]) return static_cast<S*>(serviceCache_[slot]);
    auto it = services_.find(std::type_index(typeid(S)));
    if (it == services_.end()) return nullptr;
    if (serviceCache_.size() <= slot) serviceCache_.resize(slot + 1, nullptr);
    serviceCache_[slot] = it->second.object.get();
    return static_cast<S*>(serviceCache_[slot]);
  }
  template <class S>
  S& setService(std::unique_ptr<S> service) {
    S& ref = *service;
    Subsystem* subsystem = nullptr;
    if constexpr (std::is_base_of_v<Subsystem, S>) subsystem = service.get();
    installService(std::type_index(typeid(S)),
                   std::shared_ptr<void>(service.release(), [](void* p) { delete static_cast<S*>(p); }),
                   subsystem);
    return ref;
  }

  // ---- scenes
  // Scene files by build index, read from <data root>/build.json.
  int sceneCountInBuildSettings();
  std::string scenePathOf(int buildIndex);
  Scene& activeScene() { return *activeScene_; }
  Scene& persistentScene() { return *persistent_; }
  Scene& templateScene() { return *templates_; }
  // Replaces the loaded scenes at the end of this frame.
  void loadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
  // A scene load asked for and not finished yet (a background one spans frames).
  bool sceneLoadPending() const { return pendingLoad_.has_value(); }
  // Loads a scene file now (tests, tools). Returns false and logs the error when the file
  // is malformed; the scenes loaded before stay as they were.
  bool loadSceneNow(int buildIndex);
  bool loadSceneFile(const std::string& path, int buildIndex = -1);
  bool loadSceneJson(const Json& json, const std::string& name, int buildIndex = -1);
  // A prefab file as a template hierarchy (loaded once); null, with the error logged, when
  // it cannot be loaded.
  GameObject* prefab(const std::string& path);
  // The same, with the reason in `error` when it cannot be loaded: a missing file, errors in
  // it, a prefab that includes itself ("prefab cycle a → b → a") or prefabs nested deeper
  // than kMaxPrefabDepth.
  GameObject* loadPrefab(const std::string& path, std::string& error);
  static constexpr size_t kMaxPrefabDepth = 16;

  // ---- the application
  void setApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }
  void quit();
  bool quitRequested() const { return quitRequested_; }

  // Runs a callback of a behaviour, turning an escaping exception into an error line.
  template <class F>
  void guarded(Component& component, const char* what, F&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      reportException(component, what, e.what());
    }
  }

  // Builds hierarchies from scene data; used by the scene loader.
  GameObject& createDetached(std::string name, Scene* scene);
  void goLive(GameObject& root);
  void discard(GameObject& root);
  void setScene(GameObject& object, Scene* scene);
  void copyHierarchyInto(const GameObject& original, GameObject*& copyRoot, Scene* scene);

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;
  friend class RoutineScheduler;

  struct ServiceSlot {
    std::shared_ptr<void> object;
  };
  struct PendingLoad {
    int buildIndex = -1;
    std::shared_ptr<AsyncOperation> operation;
    std::optional<Json> parsed;
  };
  struct DelayedDestroy {
    double due;
    Ref<GameObject> object;
    Ref<Component> component;
  };
  struct UpdateList {
    std::vector<Behaviour*> items;
    bool holes = false;
  };

  void installService(std::type_index type, std::shared_ptr<void> object, Subsystem* subsystem);
  static size_t indexOf(const Component& component);
  static bool isActiveComponent(const Component* component);
  void reportException(Component& component, const char* what, const char* message);

  // Lifecycle plumbing.
  void registerObject(std::unique_ptr<GameObject> object);
  void componentAdded(Component& component);
  void activateTree(GameObject& object);
  void deactivateTree(GameObject& object);
  void enableBehaviour(Behaviour& behaviour);
  void disableBehaviour(Behaviour& behaviour);
  void awakeBehaviour(Behaviour& behaviour);
  void schedule(Behaviour& behaviour);
  void unschedule(Behaviour& behaviour);
  void addTo(UpdateList& list, Behaviour& b, int& slot);
  void removeFrom(UpdateList& list, int& slot);
  void compact(UpdateList& list, int Behaviour::*slot);
  template <class F>
  void runList(UpdateList& list, int Behaviour::*slot, const char* what, F&& call);
  // One behaviour callback, guarded, and timed by component type when the profile asks.
  template <class F>
  void callBehaviour(Behaviour& behaviour, const char* what, F&& call);
  void retag(GameObject& object, std::string_view from, std::string_view to);
  std::vector<GameObject*> taggedInSceneOrder(std::string_view tag, bool firstOnly) const;
  void destroyNow(GameObject& object);
  void destroyComponentNow(Component& component);
  void tearDown(GameObject& object, bool runCallbacks);
  void flushDestroyed();
  void runStarts();
  void runFixedSteps(FrameLap& frame);
  template <class F>
  void runHooks(FrameLap& frame, FramePhase phase, F&& hook);
  void processPendingLoad();
  template <class F>
  void tellBehaviours(std::uint32_t callback, const char* name, F&& call);
  bool replaceScenes(const Json& json, const std::string& path, int buildIndex);
  GameObject* findIn(std::string_view nameOrPath, bool includeInactive) const;
  std::vector<Subsystem*> sortedSubsystems() const;

  RuntimeOptions options_;
  Log log_;
  Time time_;
  FrameProfile profile_;
  AssetDatabase assets_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null when destroyed
  size_t liveObjects_ = 0;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* persistent_ = nullptr;
  Scene* templates_ = nullptr;
  int nextSceneHandle_ = 1;
  std::unordered_map<std::string, GameObject*> prefabs_;
  std::vector<std::string> prefabsLoading_;  // the chain of prefab files being built
  std::unordered_map<const TypeInfo*, Ref<Component>> instances_;
  std::unordered_map<std::type_index, ServiceSlot> services_;
  mutable std::vector<void*> serviceCache_;  // by typeSlot; cleared when a service is set
  std::vector<std::shared_ptr<void>> serviceOrder_;  // destroyed in reverse creation order
  std::vector<Subsystem*> subsystems_;
  UpdateList updates_;
  UpdateList fixedUpdates_;
  UpdateList lateUpdates_;
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::optional<PendingLoad> pendingLoad_;
  std::vector<std::string> buildList_;
  bool buildListRead_ = false;
  bool paused_ = false;
  bool quitRequested_ = false;
  RoutineScheduler scheduler_;
  mutable ComponentIndex componentIndex_;
  std::map<std::string, std::vector<GameObject*>, std::less<>> tagged_;  // every tag but Untagged
};

}  // namespace bv
