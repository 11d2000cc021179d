/*
 * Passes the scene's list of followers to the squad captain on awake, and does nothing when no
 * captain is set.
 */
#include "enemies/squad_member_setter.h"

#include "platform/core/reflect.h"

namespace bv {

void SquadMemberSetter::awake() {
  if (kits::SquadCaptain* leader = captain.get()) leader->setSquadMembers(squadMembers);
}

void SquadMemberSetter::reflect(TypeBuilder<SquadMemberSetter>& t) {
  t.field("captain", &SquadMemberSetter::captain).field("squadMembers", &SquadMemberSetter::squadMembers);
}

}  // namespace bv
