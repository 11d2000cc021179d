#pragma once
// Enlarges the registered scope projector to 1.8 while its own object is enabled.

#include "platform/core/component.h"

namespace bv {

class ScopeUI : public Behaviour {
  BV_COMPONENT(ScopeUI, Behaviour)
 public:
  static constexpr float kEnlarged = 1.8f;

  void onEnable() override;
  void onDisable() override;

 private:
  void scaleProjector(float scale);
};

}  // namespace bv
