#pragma once
// BoxCollider2D: a box in the (x, y) plane for point queries (Physics::overlapPoint2D).
// It follows its transform: position, rotation about Z and the x, y scale; the transform's
// z orders overlapping boxes (smaller z in front).

#include <cstdint>

#include "platform/core/component.h"
#include "platform/math/vector2.h"
#include "platform/physics/physics_types.h"

namespace bv {

class BoxCollider2D final : public Behaviour {
  BV_COMPONENT(BoxCollider2D, Behaviour)
 public:
  Vector2 size{1, 1};
  Vector2 offset;
  bool isTrigger = false;  // kept for scene data; point queries find triggers too

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<BoxCollider2D>& t);

 private:
  friend class Physics;
  physics::Collider2DId id_;
  std::uint32_t slot_ = UINT32_MAX;
};

struct RaycastHit2D {
  Ref<BoxCollider2D> collider;  // empty when nothing was hit
  Vector2 point;
  Transform* transform() const;
  explicit operator bool() const { return collider.alive(); }
};

}  // namespace bv
