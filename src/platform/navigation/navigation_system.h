#pragma once
// The runtime's navigation: bakes the nav mesh of the loaded scenes and steps the agents.
// Reached through runtime.service<NavigationSystem>() (created on first use).
//
// - Baking: when a scene loads (and when the system is created after one has), geometry is
//   gathered from every active navigation-static object (GameObject::isStatic) of the loaded
//   scenes: its NavMeshSource boxes, plus whatever the registered geometry collectors add
//   for it (the way for physics colliders to count as navigation geometry). Call bake() after
//   changing static geometry at run time. A failed bake is an error line; the old mesh is dropped.
//   The system outlives scene loads, and so does its NavMeshCache: a scene whose static
//   geometry and build settings are exactly those of the last bake gets that mesh again.
// - Stepping: in the frame's animate phase, in scaled game time (nothing moves at time
//   scale 0), every NavMeshAgent is synced from its transform, stepped, and written back.
// - Log lines from the agents ("... stands still") are warnings in the runtime's log.
// Main thread only; bake() blocks while tiles are baked on worker threads.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/subsystem.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_cache.h"
#include "platform/navigation/nav_mesh_settings.h"

namespace bv {
class GameObject;
class Runtime;
}  // namespace bv

namespace bv::navigation {

class NavMeshAgent;

class NavigationSystem : public Subsystem {
 public:
  // Adds the world-space geometry of one navigation-static object.
  using GeometryCollector = std::function<void(const GameObject& object, NavGeometry& out)>;

  explicit NavigationSystem(Runtime& runtime);
  ~NavigationSystem() override;

  int order() const override { return 250; }  // after tweens (100) and animation (200)
  void animate(float deltaTime) override;
  void sceneLoaded(Scene& scene) override;

  void setBuildSettings(const NavMeshBuildSettings& settings) { settings_ = settings; }
  const NavMeshBuildSettings& buildSettings() const { return settings_; }
  void addGeometryCollector(GeometryCollector collector);
  // Bakes now; returns false (with an error line) when there was geometry but the bake
  // failed. No geometry at all leaves the runtime without a mesh, silently.
  bool bake();
  // The current mesh, baked first if a bake is due; null when there is none.
  const std::shared_ptr<NavMesh>& navMesh();

  NavCrowd& crowd() { return crowd_; }
  // Bakes actually run (reloading the same geometry reuses the last mesh instead).
  int bakeCount() const { return meshCache_.bakeCount(); }
  int meshFileLoads() const { return meshCache_.fileLoads(); }
  // Baked meshes kept on disk (nav_mesh_cache.h): shipped folders to read, and the folder
  // new bakes go to.
  void setBakeFolders(std::vector<std::filesystem::path> readFrom, std::filesystem::path writeTo) {
    meshCache_.setFolders(std::move(readFrom), std::move(writeTo));
  }

 private:
  friend class NavMeshAgent;
  NavAgentId join(NavMeshAgent& agent, Vector3 position, const NavAgentParams& params);
  void leave(NavAgentId id);
  void collect(const GameObject& object, NavGeometry& geometry) const;

  struct Member {
    Ref<NavMeshAgent> agent;
    NavAgentId id;
  };
  Runtime& runtime_;
  NavMeshBuildSettings settings_;
  std::vector<GeometryCollector> collectors_;
  NavMeshCache meshCache_;
  NavCrowd crowd_;
  std::vector<Member> members_;
  bool bakeDue_ = true;
};

// Registers NavMeshAgent and NavMeshSource for scene files.
void registerNavigationTypes();

}  // namespace bv::navigation
