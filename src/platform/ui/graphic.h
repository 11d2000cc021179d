#pragma once
// Graphic: what the widgets that draw have in common (Image, RawImage, Text).

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace bv::ui {

class Graphic : public Behaviour {
  BV_COMPONENT(Graphic, Behaviour)
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  static void reflect(TypeBuilder<Graphic>& t);
};

}  // namespace bv::ui
