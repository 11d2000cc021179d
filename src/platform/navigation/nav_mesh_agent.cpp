/*
 * Ties a scene object to one agent in the shared crowd. Enabling joins the crowd and stores the
 * id, disabling leaves and clears it, and the calls in between go through crowd(), which yields
 * null without a valid id so that the getters can fall back to neutral values. Around each crowd
 * step, beforeStep feeds outside changes of the transform into the crowd and afterStep writes the
 * result back. The crowd works with points on the mesh while the object uses its pivot, baseOffset
 * higher, and written_ tells the agent's own writes from moves made elsewhere.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <cmath>
#include <limits>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/navigation_system.h"

namespace bv::navigation {
namespace {

// Transform moves smaller than this are our own writes read back, not teleports.
constexpr float kMovedEpsilon = 1e-4f;

}  // namespace

// Properties go through the setters, so reflected values meet the same checks as those set from
// code. The two update flags have no check and are plain fields.
void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& t) {
  t.property<float>("speed", &NavMeshAgent::speed, &NavMeshAgent::setSpeed)
      .property<float>("angularSpeed", &NavMeshAgent::angularSpeed, &NavMeshAgent::setAngularSpeed)
      .property<float>("acceleration", &NavMeshAgent::acceleration, &NavMeshAgent::setAcceleration)
      .property<float>("stoppingDistance", &NavMeshAgent::stoppingDistance,
                       &NavMeshAgent::setStoppingDistance)
      .property<bool>("autoBraking", &NavMeshAgent::autoBraking, &NavMeshAgent::setAutoBraking)
      .property<float>("radius", &NavMeshAgent::radius, &NavMeshAgent::setRadius)
      .property<float>("height", &NavMeshAgent::height, &NavMeshAgent::setHeight)
      .property<float>("baseOffset", &NavMeshAgent::baseOffset, &NavMeshAgent::setBaseOffset)
      .field("updatePosition", &NavMeshAgent::updatePosition)
      .field("updateRotation", &NavMeshAgent::updateRotation);
}

NavigationSystem* NavMeshAgent::system() const {
  return hasObject() ? runtime().findService<NavigationSystem>() : nullptr;
}

NavCrowd* NavMeshAgent::crowd() const {
  NavigationSystem* navigation = id_.valid() ? system() : nullptr;
  return navigation ? &navigation->crowd() : nullptr;
}

// The member pointer picks the setting, so the float parameters share one check. Zero is refused
// for radius and height only: speed 0 is accepted, radius 0 is not. A refused value leaves the old
// one in place.
void NavMeshAgent::setParam(float NavAgentParams::*member, float value, const char* name) {
  const bool positive = member == &NavAgentParams::radius || member == &NavAgentParams::height;
  if (!std::isfinite(value) || value < 0 || (positive && value == 0)) {
    if (hasObject()) {
      logWarning(std::string("NavMeshAgent: refused ") + name + " " + std::to_string(value));
    }
    return;
  }
  if (params_.*member == value) return;  // chases set their speed every frame
  params_.*member = value;
  pushParams();
}

// Without a crowd the values simply stay in params_, and onEnable hands them over when it joins.
void NavMeshAgent::pushParams() {
  if (NavCrowd* c = crowd()) c->setParams(id_, params_);
}

void NavMeshAgent::setSpeed(float value) {
  setParam(&NavAgentParams::speed, value, "speed");
}
void NavMeshAgent::setAngularSpeed(float value) {
  setParam(&NavAgentParams::angularSpeed, value, "angularSpeed");
}
void NavMeshAgent::setAcceleration(float value) {
  setParam(&NavAgentParams::acceleration, value, "acceleration");
}
void NavMeshAgent::setStoppingDistance(float value) {
  setParam(&NavAgentParams::stoppingDistance, value, "stoppingDistance");
}
void NavMeshAgent::setRadius(float value) {
  setParam(&NavAgentParams::radius, value, "radius");
}
void NavMeshAgent::setHeight(float value) {
  setParam(&NavAgentParams::height, value, "height");
}
void NavMeshAgent::setAutoBraking(bool value) {
  params_.autoBraking = value;
  pushParams();
}
// Negative offsets are allowed. Nothing is pushed to the crowd, since the offset is added only
// when converting between mesh point and pivot; the object shifts at the next afterStep that
// writes its position.
void NavMeshAgent::setBaseOffset(float value) {
  if (std::isfinite(value)) baseOffset_ = value;
}

bool NavMeshAgent::setDestination(Vector3 target) {
  NavCrowd* c = crowd();
  return c && c->setDestination(id_, target);
}

// Raised by baseOffset so that it compares directly with the object's pivot. While disabled, the
// object's own position is returned.
Vector3 NavMeshAgent::destination() const {
  NavCrowd* c = crowd();
  return c ? c->destination(id_) + Vector3::up() * baseOffset_ : transform().position();
}

// Remembered even while disabled, because onEnable applies it to the newly joined agent.
void NavMeshAgent::setIsStopped(bool stopped) {
  stopped_ = stopped;
  if (NavCrowd* c = crowd()) c->setStopped(id_, stopped);
}

void NavMeshAgent::resetPath() {
  if (NavCrowd* c = crowd()) c->resetPath(id_);
}

bool NavMeshAgent::warp(Vector3 position) {
  NavCrowd* c = crowd();
  if (!c) return false;
  const bool placed = c->warp(id_, meshPoint(position));
  // Read back from the crowd, since the agent lands on the mesh and not at the requested point.
  // With baseOffset 1, a warp to height 5 asks for 4; if the mesh there is at 3.8, the pivot goes
  // to 4.8. Storing it in written_ keeps beforeStep from seeing this as an outside move.
  written_ = c->position(id_) + Vector3::up() * baseOffset_;
  transform().setPosition(written_);
  return placed;
}

float NavMeshAgent::remainingDistance() const {
  NavCrowd* c = crowd();
  return c ? c->remainingDistance(id_) : 0.0f;
}

bool NavMeshAgent::pathPending() const {
  NavCrowd* c = crowd();
  return c && c->pathPending(id_);
}

bool NavMeshAgent::hasPath() const {
  NavCrowd* c = crowd();
  return c && c->hasPath(id_);
}

NavPathStatus NavMeshAgent::pathStatus() const {
  NavCrowd* c = crowd();
  return c ? c->pathStatus(id_) : NavPathStatus::Invalid;
}

Vector3 NavMeshAgent::velocity() const {
  NavCrowd* c = crowd();
  return c ? c->velocity(id_) : Vector3::zero();
}

bool NavMeshAgent::isOnNavMesh() const {
  NavCrowd* c = crowd();
  return c && c->isOnNavMesh(id_);
}

Vector3 NavMeshAgent::nextPosition() const {
  NavCrowd* c = crowd();
  return c ? c->position(id_) + Vector3::up() * baseOffset_ : transform().position();
}

void NavMeshAgent::onEnable() {
  if (id_.valid()) return;
  NavigationSystem& navigation = runtime().service<NavigationSystem>();
  // Set before the first step, so the starting position does not count as a teleport.
  written_ = transform().position();
  id_ = navigation.join(*this, meshPoint(written_), params_);
  NavCrowd& c = navigation.crowd();
  c.setStopped(id_, stopped_);
  c.setRotation(id_, transform().rotation());
}

// Clearing the id makes a repeated call harmless, which onDestroy relies on when the agent was
// disabled first.
void NavMeshAgent::onDisable() {
  if (NavigationSystem* navigation = id_.valid() ? system() : nullptr) navigation->leave(id_);
  id_ = {};
}

void NavMeshAgent::onDestroy() {
  onDisable();
}

void NavMeshAgent::beforeStep(NavCrowd& c) {
  Transform& t = transform();
  const Vector3 pivot = t.position();
  if (!updatePosition) {
    // Follows the object while position writing is off; otherwise switching it back on would treat
    // the whole distance moved meanwhile as a teleport.
    written_ = pivot;
  } else if ((pivot - written_).sqrMagnitude() > kMovedEpsilon * kMovedEpsilon) {
    // Moved by someone else: go there, and keep walking to the same place.
    const bool walking = c.hasPath(id_) || c.pathPending(id_);
    // Taken before the warp, which drops the path. It comes straight from the crowd, without
    // baseOffset, so it can be passed back unchanged.
    const Vector3 target = c.destination(id_);
    c.warp(id_, meshPoint(pivot));
    if (walking) c.setDestination(id_, target);
    written_ = pivot;
  }
  if (updateRotation) c.setRotation(id_, t.rotation());
  // Taken after the rotation is handed over, so afterStep sees only the turn made by the step
  // itself.
  facingBefore_ = c.facing(id_);
}

void NavMeshAgent::afterStep(NavCrowd& c) {
  Transform& t = transform();
  // Off the mesh the object stays where it is instead of following the crowd's position.
  if (updatePosition && c.isOnNavMesh(id_)) {
    written_ = c.position(id_) + Vector3::up() * baseOffset_;
    t.setPosition(written_);
  }
  if (updateRotation) {
    // Compared as facing directions: the rotation is built only when the step turned the agent.
    if (!(c.facing(id_) == facingBefore_)) t.setRotation(c.rotation(id_));
  }
}

}  // namespace bv::navigation
