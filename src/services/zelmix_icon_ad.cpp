/*
 * Keeps an icon slot cycling: Refresh asks the keeper for an entry and schedules RefreshAd, which
 * starts Refresh again. The keeper writes AppUrl and the texture into the slot, and a click opens
 * that AppUrl.
 */
#include "services/zelmix_icon_ad.h"

#include "platform/animation/animator.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "services/game_services.h"
#include "services/zelmix_static_cp.h"

namespace bv {

void ZelmixIconAd::onEnable() { startRoutine(Refresh(), "ZelmixIconAd.Refresh"); }

void ZelmixIconAd::onDisable() {
  // The cycle rests either in a waiting routine or in a pending invoke, so both must be stopped.
  cancelInvoke();
  stopAllRoutines();
}

void ZelmixIconAd::RefreshAd() { startRoutine(Refresh(), "ZelmixIconAd.Refresh"); }

Routine ZelmixIconAd::Refresh() {
  co_await waitRealtime(1.0);
  applyAnimationType();
  showIcon(false);
  // The keeper may leave the slot unfilled, so the icon is hidden beforehand and the next turn is
  // scheduled either way.
  if (ZelmixStaticCp* keeper = ZelmixStaticCp::Instance(runtime())) keeper->SetIconAd(*this);
  invoke("RefreshAd", kRefreshDelay);
}

void ZelmixIconAd::applyAnimationType() {
  if (auto* animator = getComponent<animation::Animator>()) {
    animator->setInteger("animationType", animatorValue());
  }
}

void ZelmixIconAd::showIcon(bool shown) {
  if (!IconAd) return;
  IconAd->setEnabled(shown);
  if (Transform* child = IconAd->transform().getChild(0)) child->gameObject().setActive(shown);
}

void ZelmixIconAd::ClickOnIconAd() { runtime().service<GameServices>().device().openUrl(AppUrl); }

void ZelmixIconAd::reflect(TypeBuilder<ZelmixIconAd>& t) {
  t.field("IconAd", &ZelmixIconAd::IconAd)
      .field("animationType", &ZelmixIconAd::animationType)
      .method("RefreshAd", &ZelmixIconAd::RefreshAd)
      .method("ClickOnIconAd", &ZelmixIconAd::ClickOnIconAd);
}

}  // namespace bv
