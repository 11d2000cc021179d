#pragma once
// A member of a tactical-AI squad: keeps to the slot its SquadCaptain gave it. With an enabled
// NavMeshAgent on its object it walks there over the navigation mesh, asking for a new path
// only when the slot has moved more than `repathDistance` from the last destination (path
// requests are the costly part); without one it moves straight at `speed`, facing where it
// goes. Without a captain, or while the captain's object is inactive, it stays where it is.
// Main thread only.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_info.h"
#include "platform/math/vector3.h"

namespace bv::kits {

class SquadCaptain;

class FormationFollower : public Behaviour {
  BV_COMPONENT(FormationFollower, Behaviour)
 public:
  // ---- designer settings
  float speed = 2.0f;
  float repathDistance = 0.5f;

  SquadCaptain* captain() const { return captain_.get(); }
  int slot() const { return slot_; }
  void join(SquadCaptain* captain, int slot);
  void leave();

  void update() override;

  static void reflect(TypeBuilder<FormationFollower>& t);

 private:
  Ref<SquadCaptain> captain_;
  int slot_ = -1;
  bool hasDestination_ = false;
  Vector3 destination_;
};

}  // namespace bv::kits
