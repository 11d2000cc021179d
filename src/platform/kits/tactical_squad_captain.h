#pragma once
// The leader of a squad of the tactical-AI kit. Its members (FormationFollower) keep to slots
// in a block behind it: `columns` side by side, rows `spacing` apart, the first row `spacing`
// behind the captain, turning with the captain's heading.
//
// The member list comes from the scene (`squadMembers`) or from `setSquadMembers`; either way
// each listed follower is told its captain and slot (its index in the list). Members that are
// destroyed leave their slot empty. Main thread only.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_info.h"
#include "platform/math/vector3.h"

namespace bv::kits {

class FormationFollower;

class SquadCaptain : public Behaviour {
  BV_COMPONENT(SquadCaptain, Behaviour)
 public:
  // ---- designer settings
  std::vector<Ref<FormationFollower>> squadMembers;
  float spacing = 1.5f;
  int columns = 2;

  void setSquadMembers(std::vector<Ref<FormationFollower>> members);
  // Where the member in `slot` belongs now (world space).
  [[nodiscard]] Vector3 slotPosition(int slot) const;

  void awake() override;
  void onDestroy() override;

  static void reflect(TypeBuilder<SquadCaptain>& t);

 private:
  void assignSlots();
};

}  // namespace bv::kits
