/*
 * Drives the start-up scene from consent to the menu through a chain of timed steps. Defaults are
 * written in awake, before start reads the stored consent. The disclaimer coroutine then waits and
 * schedules barset, which repeats until the fill amount reaches 1 and cancels itself.
 */
#include "services/assets_loading_script.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_service.h"
#include "progress/game_constant.h"

namespace bv {

void AssetsLoadingScript::awake() { progress::GameConstant::SetDefaultValues(runtime()); }

void AssetsLoadingScript::start() {
  if (progress::GameConstant::isConsentGiven(runtime().service<storage::Settings>())) {
    StartDisclaimer();
  }
}

void AssetsLoadingScript::StartDisclaimer() { startRoutine(Disclaimer(), "AssetsLoadingScript.Disclaimer"); }

Routine AssetsLoadingScript::Disclaimer() {
  setActiveIfSet(disclaimerText, true);
  co_await wait(kDisclaimerSeconds);
  StartLoading();
}

void AssetsLoadingScript::StartLoading() { invokeRepeating("barset", kBarPeriod, kBarPeriod); }

void AssetsLoadingScript::barset() {
  // Once the bar is full, a further call stops here, so the scene load is requested only once.
  if (loading_) return;
  // Single precision, clamped to [0, 1]: the 201st step from 0 reaches 1. Without a bar
  // in the scene the amount is kept here, so start-up still ends.
  float amount = (FillBar ? FillBar->fillAmount() : fill_) + kBarStep;
  amount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
  fill_ = amount;
  if (FillBar) FillBar->setFillAmount(amount);
  if (amount < 1.0f) return;
  loading_ = true;
  cancelInvoke("barset");
  log("Main_Menu_scene_Loading_from_TapToPlay");
  runtime().loadScene(kMenuScene);
}

void AssetsLoadingScript::reflect(TypeBuilder<AssetsLoadingScript>& t) {
  t.field("FillBar", &AssetsLoadingScript::FillBar)
      .field("disclaimerText", &AssetsLoadingScript::disclaimerText)
      .method("StartDisclaimer", &AssetsLoadingScript::StartDisclaimer)
      .method("StartLoading", &AssetsLoadingScript::StartLoading)
      .method("barset", &AssetsLoadingScript::barset);
}

}  // namespace bv
