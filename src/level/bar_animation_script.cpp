#include "level/bar_animation_script.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/ui/image.h"

namespace bv {

void BarAnimationScript::onEnable() {
  if (auto* bar = gameObject().getComponent<ui::Image>()) bar->setFillAmount(0.0f);
  invokeRepeating("Grow", kStepSeconds, kStepSeconds);
}

void BarAnimationScript::onDisable() { cancelInvoke("Grow"); }

void BarAnimationScript::Grow() {
  auto* bar = gameObject().getComponent<ui::Image>();
  // A fill kept at most 1 can never pass a limit of 1 or more: a full bar stops too.
  if (!bar || bar->fillAmount() > maxLimit || bar->fillAmount() >= 1.0f) {
    cancelInvoke("Grow");
    return;
  }
  bar->setFillAmount(bar->fillAmount() + kStepFill);
}

void BarAnimationScript::reflect(TypeBuilder<BarAnimationScript>& t) {
  t.field("maxLimit", &BarAnimationScript::maxLimit).method("Grow", &BarAnimationScript::Grow);
}

}  // namespace bv
