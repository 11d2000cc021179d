/*
 * Feeds the three contact callbacks into one show-or-hide step, filtered by the tag of the
 * collider that was touched.
 */
#include "vehicles/drone_collision.h"

#include "level/level_helpers.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

namespace bv {

void DroneCollision::show(const Collision& collision, bool shown) {
  if (!collision.collider || !collision.collider->compareTag(kGroundTag)) return;
  level::setActive(ConvertToRccCarBtn, shown);
}

void DroneCollision::onCollisionEnter(const Collision& c) { show(c, true); }
// Showing again on every stay matters when two ground pieces are touched: leaving one hides the
// button only until the other reports its next stay.
void DroneCollision::onCollisionStay(const Collision& c) { show(c, true); }
void DroneCollision::onCollisionExit(const Collision& c) { show(c, false); }

void DroneCollision::reflect(TypeBuilder<DroneCollision>& t) {
  t.field("ConvertToRccCarBtn", &DroneCollision::ConvertToRccCarBtn);
}

}  // namespace bv
