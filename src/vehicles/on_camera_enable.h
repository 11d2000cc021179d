#pragma once
// OnCameraEnable: on each camera the level may switch on. Whenever its object is enabled the
// level's emoji display becomes its child, at its origin with no rotation.

#include "platform/core/component.h"

namespace bv {

class OnCameraEnable : public Behaviour {
  BV_COMPONENT(OnCameraEnable, Behaviour)
 public:
  void onEnable() override;

  static void reflect(TypeBuilder<OnCameraEnable>&) {}
};

}  // namespace bv
