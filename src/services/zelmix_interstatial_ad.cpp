/*
 * Chooses between an in-house and a network interstitial each time a slot is enabled, using a flag
 * in ServiceStatics that the slots share. For the in-house turn the keeper fills in the picture
 * and AppUrl, and CloseAd hides the picture and lets the keeper resume the game.
 */
#include "services/zelmix_interstatial_ad.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "services/ads_utility.h"
#include "services/game_services.h"
#include "services/service_statics.h"
#include "services/zelmix_static_cp.h"

namespace bv {

void ZelmixInterstatialAd::onEnable() {
  Runtime& rt = runtime();
  ServiceStatics& statics = rt.service<ServiceStatics>();
  if (statics.isStatic_Cp) {
    // The turn is passed on before the delay, so a slot enabled during that second takes the
    // network branch. It counts as used even if no entry qualifies.
    statics.isStatic_Cp = false;
    startRoutine(ShowInHouse(), "ZelmixInterstatialAd.ShowInHouse");
  } else {
    statics.isStatic_Cp = true;
    AdsUtility::showAd(rt, false);
  }
}

Routine ZelmixInterstatialAd::ShowInHouse() {
  co_await wait(kShowDelay);
  if (ZelmixStaticCp* keeper = ZelmixStaticCp::Instance(runtime())) keeper->SetInterstatialAd(*this);
}

void ZelmixInterstatialAd::CloseAd() {
  if (InterstatialAd) InterstatialAd->gameObject().setActive(false);
  if (ZelmixStaticCp* keeper = ZelmixStaticCp::Instance(runtime())) keeper->CloseInterstatialAd();
}

void ZelmixInterstatialAd::ClickOnInterStatialAd() {
  runtime().service<GameServices>().device().openUrl(AppUrl);
}

void ZelmixInterstatialAd::reflect(TypeBuilder<ZelmixInterstatialAd>& t) {
  t.field("InterstatialAd", &ZelmixInterstatialAd::InterstatialAd)
      .method("CloseAd", &ZelmixInterstatialAd::CloseAd)
      .method("ClickOnInterStatialAd", &ZelmixInterstatialAd::ClickOnInterStatialAd);
}

}  // namespace bv
