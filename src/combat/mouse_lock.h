#pragma once

#include "platform/core/component.h"

namespace bv {

// Hides the cursor every frame.
class MouseLock : public Behaviour {
  BV_COMPONENT(MouseLock, Behaviour)
 public:
  void update() override;
};

}  // namespace bv
