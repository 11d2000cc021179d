#pragma once
// Hands a squad list to the tactical-AI kit's captain when the scene is created.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/kits/tactical_formation_follower.h"
#include "platform/kits/tactical_squad_captain.h"

namespace bv {

class SquadMemberSetter : public Behaviour {
  BV_COMPONENT(SquadMemberSetter, Behaviour)
 public:
  Ref<kits::SquadCaptain> captain;
  std::vector<Ref<kits::FormationFollower>> squadMembers;

  void awake() override;

  static void reflect(TypeBuilder<SquadMemberSetter>& t);
};

}  // namespace bv
