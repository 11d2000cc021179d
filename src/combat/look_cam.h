#pragma once

#include "platform/core/component.h"

namespace bv {

// A billboard: turns its object to face the main camera every frame.
class lookCam : public Behaviour {
  BV_COMPONENT(lookCam, Behaviour)
 public:
  void update() override;
};

}  // namespace bv
