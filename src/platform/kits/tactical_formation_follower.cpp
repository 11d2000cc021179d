/*
 * Steers a squad member towards the position its captain computes for its slot, recomputed on each
 * update. An enabled navigation agent gets the target as a destination; otherwise the transform is
 * moved directly. Joining or leaving forgets the last destination, so the next captain's slot is
 * requested afresh.
 */
#include "platform/kits/tactical_formation_follower.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/tactical_squad_captain.h"
#include "platform/math/quaternion.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace bv::kits {

void FormationFollower::join(SquadCaptain* captain, int slot) {
  captain_ = Ref<SquadCaptain>(captain);
  slot_ = slot;
  hasDestination_ = false;
}

void FormationFollower::leave() {
  captain_ = nullptr;
  slot_ = -1;
  hasDestination_ = false;
}

void FormationFollower::update() {
  SquadCaptain* leader = captain_.get();
  if (!leader || !leader->gameObject().activeInHierarchy()) return;
  const Vector3 target = leader->slotPosition(slot_);

  auto* agent = getComponent<navigation::NavMeshAgent>();
  if (agent && agent->isActiveAndEnabled()) {
    // Measured from the last accepted destination, so small moves add up: with a limit of 0.5,
    // three shifts of 0.2 in one direction trigger a request.
    if (hasDestination_ && Vector3::distance(target, destination_) <= repathDistance) return;
    // A refused destination is not remembered, so the request is repeated on the next update.
    if (agent->setDestination(target)) {
      destination_ = target;
      hasDestination_ = true;
    }
    return;
  }

  Transform& body = transform();
  const Vector3 here = body.position();
  Vector3 toTarget = target - here;
  // Height is ignored: the body keeps its own y and turns only about the vertical.
  toTarget.y = 0.0f;
  const float distance = toTarget.magnitude();
  if (distance < 1e-4f) return;
  const float step = speed * runtime().time().deltaTime();
  // The last step lands on the slot instead of overshooting it.
  body.setPosition(step >= distance ? Vector3{target.x, here.y, target.z}
                                    : here + toTarget * (step / distance));
  body.setRotation(Quaternion::lookRotation(toTarget));
}

void FormationFollower::reflect(TypeBuilder<FormationFollower>& t) {
  t.field("speed", &FormationFollower::speed)
      .field("repathDistance", &FormationFollower::repathDistance);
}

}  // namespace bv::kits
