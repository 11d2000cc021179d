#pragma once
// Switches its object off `closeTime` seconds of real time after it was switched on.

#include "platform/core/component.h"

namespace bv {

class AutoClose : public Behaviour {
  BV_COMPONENT(AutoClose, Behaviour)
 public:
  float closeTime = 3.0f;

  void onEnable() override;

  static void reflect(TypeBuilder<AutoClose>& t);

 private:
  Routine CloseLater();
};

}  // namespace bv
