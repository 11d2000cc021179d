#pragma once
// SplashHandler: a marker component of the start-up scene; it has no behaviour.

#include "platform/core/component.h"

namespace bv {

class SplashHandler : public Behaviour {
  BV_COMPONENT(SplashHandler, Behaviour)
};

}  // namespace bv
