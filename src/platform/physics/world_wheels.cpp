// Wheels: a ray-cast suspension with simple tyre friction, applied to the body before each
// solver step.
//
// Per grounded wheel, with m the body mass shared by its grounded wheels:
// - suspension, along the body's up axis at the suspension top:
//   F = m g_up + spring * (x - targetPosition * travel) + damper * dx/dt, never pulling,
//   x the compression; so a resting body sits at targetPosition of the travel;
// - along the wheel (steered about the body's up axis): motorTorque / radius, plus a brake
//   force of up to brakeTorque / radius towards stopping the contact point;
// - across the wheel: a force towards cancelling the contact point's sideways speed.
// Stopping forces use the body's effective mass at the contact point, split between the
// grounded wheels, so together they settle the body without overshooting. Both act at the
// contact point, each limited to its friction coefficient times the load F.
// No rolling resistance: bodies coast until drag or brakes stop them.

#include <algorithm>
#include <cmath>

#include "platform/physics/query_callbacks.h"

namespace bv::physics {

namespace {

bool finiteAll(std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

WheelSettings clean(const WheelSettings& s) {
  WheelSettings out = s;
  out.radius = std::max(s.radius, 1e-3f);
  out.suspensionDistance = std::max(s.suspensionDistance, 0.0f);
  out.spring = std::max(s.spring, 0.0f);
  out.damper = std::max(s.damper, 0.0f);
  out.targetPosition = std::clamp(s.targetPosition, 0.0f, 1.0f);
  out.forwardFriction = std::max(s.forwardFriction, 0.0f);
  out.sidewaysFriction = std::max(s.sidewaysFriction, 0.0f);
  return out;
}

bool validSettings(const WheelSettings& s) {
  return finiteAll({s.position.x, s.position.y, s.position.z, s.radius, s.suspensionDistance,
                    s.spring, s.damper, s.targetPosition, s.forwardFriction, s.sidewaysFriction});
}

struct WheelFrame {
  btVector3 anchor;   // suspension top, world
  btVector3 up;       // body up, world
  btVector3 forward;  // steered wheel forward, world
};

// Mass that a force along `d` at offset `r` from the centre of mass meets.
float effectiveMass(const btRigidBody& body, const btVector3& r, const btVector3& d) {
  btVector3 rd = r.cross(d);
  float k = body.getInvMass() + rd.dot(body.getInvInertiaTensorWorld() * rd);
  return k > 0.0f ? 1.0f / k : 0.0f;
}

WheelFrame frameOf(const btTransform& body, const WheelRecord& w) {
  const btMatrix3x3& basis = body.getBasis();
  btVector3 up = basis * btVector3(0, 1, 0);
  btQuaternion steer(btVector3(0, 1, 0), w.steerAngle * mathf::kDeg2Rad);
  btVector3 forward = basis * quatRotate(steer, btVector3(0, 0, 1));
  return {body(toBt(w.settings.position)), up, forward};
}

}  // namespace

void PhysicsWorld::Impl::updateWheels(float dt) {
  struct Cast {
    WheelRecord* wheel;
    BodyRecord* body;
    WheelFrame frame;
    std::optional<RaycastHit> hit;
  };
  std::vector<Cast> casts;
  wheels.forEach([&](WheelId, WheelRecord& w) {
    BodyRecord* b = bodies.get(w.body);
    if (!b || !b->rigid->isActive()) return;
    WheelFrame frame = frameOf(b->rigid->getWorldTransform(), w);
    QueryFilter f;
    f.layerMask = w.settings.layerMask;
    f.solidOnly = true;
    f.hitTriggers = false;
    f.excludeBody = w.body.index;
    float reach = w.settings.suspensionDistance + w.settings.radius;
    casts.push_back({&w, b, frame, rayClosest(fromBt(frame.anchor), fromBt(-frame.up), reach, f)});
  });

  std::vector<int> grounded(bodies.capacity(), 0);
  for (const Cast& c : casts)
    if (c.hit) ++grounded[c.wheel->body.index];

  for (Cast& c : casts) {
    WheelRecord& w = *c.wheel;
    const WheelSettings& s = w.settings;
    w.grounded = c.hit.has_value();
    if (!c.hit) {
      w.travel = s.suspensionDistance;
      w.hit = {};
      continue;
    }
    const RaycastHit& hit = *c.hit;
    btRigidBody& r = *c.body->rigid;
    btVector3 com = r.getCenterOfMassPosition();
    float share = c.body->mass / static_cast<float>(grounded[w.body.index]);  // of the weight
    auto groundVelocity = [&](const btVector3& at) {
      const BodyRecord* ground = bodies.get(hit.body);
      return ground ? ground->rigid->getVelocityInLocalPoint(
                          at - ground->rigid->getCenterOfMassPosition())
                    : btVector3(0, 0, 0);
    };

    // Suspension.
    float reach = s.suspensionDistance + s.radius;
    float compression = reach - hit.distance;
    w.travel = std::clamp(hit.distance - s.radius, 0.0f, s.suspensionDistance);
    btVector3 anchorVelocity =
        r.getVelocityInLocalPoint(c.frame.anchor - com) - groundVelocity(c.frame.anchor);
    float compressing = -anchorVelocity.dot(c.frame.up);
    float weight = share * std::max(0.0f, -toBt(gravity).dot(c.frame.up));
    float load = weight + s.spring * (compression - s.targetPosition * s.suspensionDistance) +
                 s.damper * compressing;
    load = std::max(load, 0.0f);

    // Tyre.
    btVector3 n = toBt(hit.normal);
    btVector3 point = toBt(hit.point);
    btVector3 forward = c.frame.forward - n * c.frame.forward.dot(n);
    if (forward.length2() < 1e-8f) forward = c.frame.forward;
    forward.normalize();
    btVector3 side = n.cross(forward).normalized();
    btVector3 v = r.getVelocityInLocalPoint(point - com) - groundVelocity(point);
    float along = v.dot(forward);
    float across = v.dot(side);

    float wheelsDown = static_cast<float>(grounded[w.body.index]);
    btVector3 lever = point - com;
    float longitudinal = w.motorTorque / s.radius;
    if (w.brakeTorque > 0.0f) {
      float limit = w.brakeTorque / s.radius;
      float stop = -along * effectiveMass(r, lever, forward) / (dt * wheelsDown);
      longitudinal += std::clamp(stop, -limit, limit);
    }
    float lateral = -across * effectiveMass(r, lever, side) / (dt * wheelsDown);
    float longLimit = s.forwardFriction * load;
    float latLimit = s.sidewaysFriction * load;
    w.hit.forwardSlip = longLimit > 0.0f ? std::fabs(longitudinal) / longLimit : 0.0f;
    w.hit.sidewaysSlip = latLimit > 0.0f ? std::fabs(lateral) / latLimit : 0.0f;
    longitudinal = std::clamp(longitudinal, -longLimit, longLimit);
    lateral = std::clamp(lateral, -latLimit, latLimit);

    if (!c.body->kinematic) {
      r.applyForce(c.frame.up * load, c.frame.anchor - com);
      r.applyForce(forward * longitudinal + side * lateral, point - com);
    }

    w.hit.collider = hit.collider;
    w.hit.user = hit.user;
    w.hit.point = hit.point;
    w.hit.normal = hit.normal;
    w.hit.forwardDir = fromBt(forward);
    w.hit.sidewaysDir = fromBt(side);
    w.hit.force = load;
    float spin = along / s.radius;  // rad/s
    w.rpm = spin * 60.0f / (2.0f * mathf::kPi);
    w.spinDegrees = mathf::repeat(w.spinDegrees + spin * dt * mathf::kRad2Deg, 360.0f);
  }
}

WheelId PhysicsWorld::createWheel(const WheelDesc& desc) {
  Impl& m = *impl_;
  BodyRecord* b = m.bodies.get(desc.body);
  if (!b || !validSettings(desc.settings)) return {};
  WheelRecord record;
  record.body = desc.body;
  record.settings = clean(desc.settings);
  record.travel = record.settings.suspensionDistance;
  WheelId id = m.wheels.insert(std::move(record));
  b->wheels.push_back(id);
  return id;
}

void PhysicsWorld::destroyWheel(WheelId id) {
  Impl& m = *impl_;
  WheelRecord* w = m.wheels.get(id);
  if (!w) return;
  if (BodyRecord* b = m.bodies.get(w->body))
    b->wheels.erase(std::remove(b->wheels.begin(), b->wheels.end(), id), b->wheels.end());
  m.wheels.erase(id);
}

bool PhysicsWorld::isValid(WheelId id) const {
  return impl_->wheels.get(id) != nullptr;
}

WheelSettings PhysicsWorld::wheelSettings(WheelId id) const {
  const WheelRecord* w = impl_->wheels.get(id);
  return w ? w->settings : WheelSettings{};
}

void PhysicsWorld::setWheelSettings(WheelId id, const WheelSettings& settings) {
  WheelRecord* w = impl_->wheels.get(id);
  if (!w || !validSettings(settings)) return;
  w->settings = clean(settings);
  impl_->wake(w->body);
}

void PhysicsWorld::setMotorTorque(WheelId id, float torque) {
  WheelRecord* w = impl_->wheels.get(id);
  if (!w || !std::isfinite(torque)) return;
  if (torque != w->motorTorque) impl_->wake(w->body);
  w->motorTorque = torque;
}

void PhysicsWorld::setBrakeTorque(WheelId id, float torque) {
  WheelRecord* w = impl_->wheels.get(id);
  if (!w || !std::isfinite(torque)) return;
  w->brakeTorque = std::max(torque, 0.0f);
}

void PhysicsWorld::setSteerAngle(WheelId id, float degrees) {
  WheelRecord* w = impl_->wheels.get(id);
  if (!w || !std::isfinite(degrees)) return;
  if (degrees != w->steerAngle) impl_->wake(w->body);
  w->steerAngle = degrees;
}

float PhysicsWorld::motorTorque(WheelId id) const {
  const WheelRecord* w = impl_->wheels.get(id);
  return w ? w->motorTorque : 0.0f;
}

float PhysicsWorld::brakeTorque(WheelId id) const {
  const WheelRecord* w = impl_->wheels.get(id);
  return w ? w->brakeTorque : 0.0f;
}

float PhysicsWorld::steerAngle(WheelId id) const {
  const WheelRecord* w = impl_->wheels.get(id);
  return w ? w->steerAngle : 0.0f;
}

bool PhysicsWorld::isGrounded(WheelId id) const {
  const WheelRecord* w = impl_->wheels.get(id);
  return w && w->grounded;
}

std::optional<WheelHit> PhysicsWorld::groundHit(WheelId id) const {
  const WheelRecord* w = impl_->wheels.get(id);
  if (!w || !w->grounded) return std::nullopt;
  return w->hit;
}

float PhysicsWorld::rpm(WheelId id) const {
  const WheelRecord* w = impl_->wheels.get(id);
  return w ? w->rpm : 0.0f;
}

Pose PhysicsWorld::wheelPose(WheelId id) const {
  const Impl& m = *impl_;
  const WheelRecord* w = m.wheels.get(id);
  const BodyRecord* b = w ? m.bodies.get(w->body) : nullptr;
  if (!b) return {};
  const btTransform& t = b->rigid->getWorldTransform();
  WheelFrame frame = frameOf(t, *w);
  Quaternion body = fromBt(t.getRotation());
  Quaternion local = Quaternion::angleAxis(w->steerAngle, Vector3::up()) *
                     Quaternion::angleAxis(w->spinDegrees, Vector3::right());
  return {fromBt(frame.anchor - frame.up * w->travel), body * local};
}

}  // namespace bv::physics
