#pragma once
// A solid box of navigation geometry on a navigation-static object (GameObject::isStatic):
// the navigation system bakes its top as floor and its sides as walls when a scene loads.
// On objects that are not static it is ignored, like any other collider would be.
// The box is `size` large around `center`, both in the object's local space, so it turns
// and scales with the object.

#include "platform/core/component.h"
#include "platform/core/type_info.h"
#include "platform/math/vector3.h"

namespace bv::navigation {

class NavMeshSource : public Component {
  BV_COMPONENT(NavMeshSource, Component)
 public:
  Vector3 center;
  Vector3 size = Vector3::one();

  static void reflect(TypeBuilder<NavMeshSource>& t);
};

}  // namespace bv::navigation
