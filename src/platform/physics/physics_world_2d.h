#pragma once
// Box colliders in the (x, y) plane and the point query used to pick what a tap lands on.
// No dynamics: colliders sit where they are put. Same threading rules as PhysicsWorld.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/vector2.h"
#include "platform/physics/physics_types.h"

namespace bv::physics {

struct Hit2D {
  Collider2DId collider;
  std::uint64_t user = 0;
};

class PhysicsWorld2D {
 public:
  Collider2DId createBox(const Box2DDesc& desc);
  void destroy(Collider2DId collider);
  bool isValid(Collider2DId collider) const;

  Box2DDesc box(Collider2DId collider) const;
  void setBox(Collider2DId collider, const Box2DDesc& desc);
  void setPose(Collider2DId collider, Vector3 position, float rotationDegrees);
  void setEnabled(Collider2DId collider, bool enabled);

  // The front-most enabled collider containing the point (edges count): smallest z first,
  // then the earliest created.
  std::optional<Hit2D> overlapPoint(Vector2 point, std::uint32_t layerMask = kAllLayers) const;

 private:
  struct Slot {
    Box2DDesc desc;
    std::uint32_t generation = 1;
    std::uint64_t serial = 0;
    bool used = false;
  };
  const Slot* find(Collider2DId id) const;
  Slot* find(Collider2DId id);

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace bv::physics
