/*
 * Registers a collector that turns each enabled, non-trigger box collider of an object it is given
 * into an oriented box for the navigation geometry.
 */
#include "app/static_collider_geometry.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/box_collider.h"

namespace bv::app {

void bakeStaticBoxColliders(Runtime& runtime) {
  runtime.service<navigation::NavigationSystem>().addGeometryCollector(
      [](const GameObject& object, navigation::NavGeometry& geometry) {
        const Transform& transform = object.transform();
        for (const BoxCollider* box : object.getComponents<BoxCollider>()) {
          // Triggers are volumes, not surfaces: agents walk through them.
          if (!box->enabled() || box->isTrigger()) continue;
          // A mirrored object has a negative scale: size 2 at scale -3 gives a half extent of -3,
          // which std::abs below turns into 3.
          const Vector3 half = Vector3::scale(box->size(), transform.lossyScale()) * 0.5f;
          geometry.addBox(transform.transformPoint(box->center()),
                          {std::abs(half.x), std::abs(half.y), std::abs(half.z)},
                          transform.rotation());
        }
      });
}

}  // namespace bv::app
