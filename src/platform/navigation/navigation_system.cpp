/*
 * Turns static scene objects into one nav mesh and drives the agents over it. Geometry flows from
 * collect through the mesh cache into the crowd, which holds the current mesh. A scene load bakes
 * at once; otherwise bakeDue_ puts the work off until the next animate or navMesh call. members_
 * pairs each agent component with its crowd id, and join, leave and animate keep that list in step
 * with the crowd.
 */
#include "platform/navigation/navigation_system.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_source.h"

namespace bv::navigation {

NavigationSystem::NavigationSystem(Runtime& runtime)
    : runtime_(runtime),
      crowd_([&runtime](const std::string& line) { runtime.log().warning(line); }) {}

NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::addGeometryCollector(GeometryCollector collector) {
  collectors_.push_back(std::move(collector));
  // A mesh baked earlier lacks what this collector adds, so it has to be baked again before its
  // next use.
  bakeDue_ = true;
}

void NavigationSystem::sceneLoaded(Scene&) {
  bake();
}

void NavigationSystem::collect(const GameObject& object, NavGeometry& geometry) const {
  const Transform& transform = object.transform();
  for (const NavMeshSource* source : object.getComponents<NavMeshSource>()) {
    const Vector3 scale = transform.lossyScale();
    // The box is passed as half extents, and a mirrored scale would make them negative: size 2 at
    // scale -3 gives -3, which goes in as 3.
    const Vector3 half = Vector3::scale(source->size, scale) * 0.5f;
    geometry.addBox(transform.transformPoint(source->center),
                    {std::abs(half.x), std::abs(half.y), std::abs(half.z)}, transform.rotation());
  }
  for (const GeometryCollector& collector : collectors_) collector(object, geometry);
}

bool NavigationSystem::bake() {
  // Cleared before the work, so a bake that fails is reported once instead of being retried every
  // frame.
  bakeDue_ = false;
  NavGeometry geometry;
  for (const GameObject* object : runtime_.objectsInScenes()) {
    if (object->isStatic() && object->activeInHierarchy()) collect(*object, geometry);
  }
  if (geometry.empty()) {
    crowd_.setNavMesh(nullptr);
    return true;
  }
  // setNavMesh resets every agent even when the mesh is the reused one, as a new bake would.
  NavMeshBuildResult result = meshCache_.build(geometry, settings_);
  crowd_.setNavMesh(result.mesh);
  if (!result) {
    runtime_.log().error("Navigation: " + result.error);
    return false;
  }
  return true;
}

const std::shared_ptr<NavMesh>& NavigationSystem::navMesh() {
  if (bakeDue_) bake();
  return crowd_.navMesh();
}

NavAgentId NavigationSystem::join(NavMeshAgent& agent, Vector3 position,
                                  const NavAgentParams& params) {
  // No bake here: agents join while a scene goes live, and the bake follows once it has.
  NavAgentId id = crowd_.addAgent(position, params, agent.gameObject().path());
  members_.push_back({Ref<NavMeshAgent>(&agent), id});
  return id;
}

void NavigationSystem::leave(NavAgentId id) {
  crowd_.removeAgent(id);
  std::erase_if(members_, [id](const Member& m) { return m.id == id; });
}

void NavigationSystem::animate(float deltaTime) {
  if (bakeDue_) bake();
  // Agents whose objects went without their callbacks leave here.
  std::erase_if(members_, [this](const Member& m) {
    if (m.agent) return false;
    crowd_.removeAgent(m.id);
    return true;
  });
  // The crowd takes one step for all agents together, so every agent is prepared before it and
  // read back only after it.
  for (Member& m : members_) m.agent->beforeStep(crowd_);
  crowd_.update(deltaTime);
  for (Member& m : members_) m.agent->afterStep(crowd_);
}

void registerNavigationTypes() {
  registerType<NavMeshAgent>();
  registerType<NavMeshSource>();
}

}  // namespace bv::navigation
