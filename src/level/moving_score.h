#pragma once
// A floating score label: faces the creature death camera while that is active, else the
// bullet camera while that is active, else keeps its orientation.

#include "platform/core/component.h"

namespace bv {

class MovingScore : public Behaviour {
  BV_COMPONENT(MovingScore, Behaviour)
 public:
  void update() override;
  static void reflect(TypeBuilder<MovingScore>& t);
};

}  // namespace bv
