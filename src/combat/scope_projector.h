#pragma once
// Registers its object as the level's scope projector when enabled.

#include "platform/core/component.h"

namespace bv {

class ScopeProjector : public Behaviour {
  BV_COMPONENT(ScopeProjector, Behaviour)
 public:
  void onEnable() override;
};

}  // namespace bv
