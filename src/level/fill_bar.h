#pragma once
// Shows a bar's fill as a percentage: "42 / 100".

#include "platform/core/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bv {

class FillBAR : public Behaviour {
  BV_COMPONENT(FillBAR, Behaviour)
 public:
  Ref<ui::Image> FillBar;
  Ref<ui::Text> text;

  // The fill times 100 as a plain decimal number: whole values without a fraction.
  [[nodiscard]] static std::string percentText(float fill);

  void update() override;

  static void reflect(TypeBuilder<FillBAR>& t);
};

}  // namespace bv
