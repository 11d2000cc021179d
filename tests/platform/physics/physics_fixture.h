/*
 * Builds the recurring parts of a physics test scene and turns contact events into text that can
 * be compared. The body builders funnel into addBody, which creates a body, attaches one collider
 * and returns both ids. EventLog steps the world and collects the events of that step as lines
 * until a test takes them.
 */
#pragma once
// Small scene builders and a recorder of contact events for the physics tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/physics_world.h"

namespace bv::physics::testing {

inline constexpr float kDt = kDefaultFixedDelta;

// A static box whose top face is at `top`.
inline ColliderId addGround(PhysicsWorld& w, float top = 0.0f, Vector3 size = {100, 1, 100},
                            Vector3 at = {}) {
  // Without a body the collider is static. The centre is half the height below `top`, so the
  // default size spans y from -1 to 0; at.y is ignored. User 1000 is the number by which event
  // lines name the ground.
  ColliderDesc d;
  d.shape = ShapeDesc::box(size);
  d.pose.position = {at.x, top - size.y * 0.5f, at.z};
  d.user = 1000;
  return w.createCollider(d);
}

// Carries both ids because tests pose the body but set layers on, or destroy, the collider. It is
// used for spheres too.
struct BoxBody {
  BodyId body;
  ColliderId collider;
};

inline BoxBody addBody(PhysicsWorld& w, Vector3 position, ShapeDesc shape, float mass,
                       std::uint64_t user) {
  BodyDesc bd;
  bd.pose.position = position;
  bd.mass = mass;
  BodyId body = w.createBody(bd);
  // The collider's own pose is left at its default, so the shape's placement follows from the
  // body's position and any offset within the shape.
  ColliderDesc cd;
  cd.shape = shape;
  cd.body = body;
  cd.user = user;
  return {body, w.createCollider(cd)};
}

inline BoxBody addBoxBody(PhysicsWorld& w, Vector3 position, Vector3 size = {1, 1, 1},
                          float mass = 1.0f, std::uint64_t user = 0) {
  return addBody(w, position, ShapeDesc::box(size), mass, user);
}

inline BoxBody addSphereBody(PhysicsWorld& w, Vector3 position, float radius = 0.5f,
                             float mass = 1.0f, std::uint64_t user = 0) {
  return addBody(w, position, ShapeDesc::sphere(radius), mass, user);
}

// For tests that look only at the outcome; the events of these steps are not recorded.
inline void steps(PhysicsWorld& w, int count) {
  for (int i = 0; i < count; ++i) w.step(kDt);
}

inline const char* kindName(ContactKind k) {
  switch (k) {
    case ContactKind::TriggerEnter:
      return "TriggerEnter";
    case ContactKind::TriggerStay:
      return "TriggerStay";
    case ContactKind::TriggerExit:
      return "TriggerExit";
    case ContactKind::CollisionEnter:
      return "CollisionEnter";
    case ContactKind::CollisionStay:
      return "CollisionStay";
    case ContactKind::CollisionExit:
      return "CollisionExit";
  }
  // Reached only by a value outside the listed kinds; it keeps the log readable instead of leaving
  // the function without a result.
  return "?";
}

// Steps the world and writes each step's events as "Kind userA userB" lines.
struct EventLog {
  std::vector<std::string> lines;

  void step(PhysicsWorld& w, float dt = kDt) {
    w.step(dt);
    // The world holds the events of its latest step only, so they must be copied out before the
    // next one. Lines keep the order in which the world reports them, which ordering tests rely
    // on.
    for (const ContactEvent& e : w.contactEvents())
      lines.push_back(std::string(kindName(e.kind)) + " " + std::to_string(e.userA) + " " +
                      std::to_string(e.userB));
  }
  // Hands over the lines and leaves the log empty, so each call returns only what was recorded
  // since the last one. Lines from several steps run together unless it is called after each.
  std::vector<std::string> take() { return std::exchange(lines, {}); }
};

}  // namespace bv::physics::testing
