#pragma once
// The edge of the playable world, on a level's content object: while the level plays, a
// player's body that drops below `fallBelow` (off the edge of the ground, through a gap) or
// stands in water (a collider on the "Water" layer: the river) fails the level ("fell").
// Walls at the edge of the ground keep a walking player in; this catches what gets past them.

#include "platform/core/component.h"

namespace bv {

class WorldBounds : public Behaviour {
  BV_COMPONENT(WorldBounds, Behaviour)
 public:
  static constexpr int kWaterLayer = 4;

  float fallBelow = -5.0f;
  // Height above the feet at which water counts: waist-deep, not a splash at the bank.
  float waterDepth = 0.8f;

  void update() override;

  static void reflect(TypeBuilder<WorldBounds>& t);

 private:
  bool failed_ = false;
};

}  // namespace bv
