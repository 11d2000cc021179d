#pragma once
// ArrowLookScript: keeps an arrow pointing the way the main camera looks, each frame.

#include "platform/core/component.h"

namespace bv {

class ArrowLookScript : public Behaviour {
  BV_COMPONENT(ArrowLookScript, Behaviour)
 public:
  void update() override;

  static void reflect(TypeBuilder<ArrowLookScript>&) {}
};

}  // namespace bv
