#pragma once
// SetText: a mode's progress as a filled bar and a percentage, from its level key
// ("UnlockLevels" + mode - 1, absent: 1): (p - 1) / 20 of the levels won, / 200 in the puzzle
// mode. Refreshed each time it is shown. Main thread only.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bv::menus {

class SetText : public Behaviour {
  BV_COMPONENT(SetText, Behaviour)
 public:
  int mode = 1;
  Ref<ui::Image> filler;
  Ref<ui::Text> m_text;

  void onEnable() override;
  // x * 100 as a plain decimal with up to seven significant digits, then "%".
  [[nodiscard]] static std::string percentText(float fraction);

  static void reflect(TypeBuilder<SetText>& t);
};

}  // namespace bv::menus
