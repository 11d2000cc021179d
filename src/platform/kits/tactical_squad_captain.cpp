/*
 * Numbers squad members by list position and computes a place behind the captain for each number.
 * Followers store the captain and slot, then ask slotPosition for their target, so the formation
 * turns and moves with the captain's transform.
 */
#include "platform/kits/tactical_squad_captain.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/kits/tactical_formation_follower.h"

namespace bv::kits {

void SquadCaptain::setSquadMembers(std::vector<Ref<FormationFollower>> members) {
  for (const Ref<FormationFollower>& old : squadMembers) {
    // A member that has since joined another captain is left alone.
    if (FormationFollower* f = old.get(); f && f->captain() == this) f->leave();
  }
  squadMembers = std::move(members);
  assignSlots();
}

Vector3 SquadCaptain::slotPosition(int slot) const {
  const int perRow = std::max(columns, 1);
  const int row = slot / perRow;
  const int column = slot % perRow;
  // Centres the row on the captain. With 3 columns and spacing 2, slot 3 is row 1, column 0: 2 to
  // the left and 4 behind.
  const float across = (static_cast<float>(column) - static_cast<float>(perRow - 1) * 0.5f) * spacing;
  const Vector3 offset{across, 0.0f, -static_cast<float>(row + 1) * spacing};
  return transform().position() + transform().rotation() * offset;
}

void SquadCaptain::awake() { assignSlots(); }

void SquadCaptain::onDestroy() {
  for (const Ref<FormationFollower>& member : squadMembers) {
    if (FormationFollower* f = member.get(); f && f->captain() == this) f->leave();
  }
}

void SquadCaptain::assignSlots() {
  for (size_t i = 0; i < squadMembers.size(); ++i) {
    // An empty entry still uses up its number, leaving a gap in the formation.
    if (FormationFollower* f = squadMembers[i].get()) f->join(this, static_cast<int>(i));
  }
}

void SquadCaptain::reflect(TypeBuilder<SquadCaptain>& t) {
  t.field("squadMembers", &SquadCaptain::squadMembers)
      .field("spacing", &SquadCaptain::spacing)
      .field("columns", &SquadCaptain::columns);
}

}  // namespace bv::kits
