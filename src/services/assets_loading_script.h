#pragma once
// AssetsLoadingScript: the start-up scene's loading flow. On waking it writes the first-run
// defaults. With a stored consent it starts the disclaimer at once; otherwise it waits for
// StartDisclaimer, bound to the consent dialog's buttons. Disclaimer: 4 s of game time,
// then the loading bar fills by 0.005 per repeating call (every 0.005 s; calls that fall
// due within one frame all run in it), and when full scene 1 loads. Main thread only.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace bv {

class AssetsLoadingScript : public Behaviour {
  BV_COMPONENT(AssetsLoadingScript, Behaviour)
 public:
  static constexpr float kDisclaimerSeconds = 4.0f;
  static constexpr float kBarPeriod = 0.005f;
  static constexpr float kBarStep = 0.005f;
  static constexpr int kMenuScene = 1;

  // ---- settings
  Ref<ui::Image> FillBar;  // fill amount 0 to 1 is the bar
  // The disclaimer's text: hidden behind the consent dialog, shown when the disclaimer starts.
  Ref<GameObject> disclaimerText;

  void awake() override;
  void start() override;

  void StartDisclaimer();
  void StartLoading();
  void barset();

  static void reflect(TypeBuilder<AssetsLoadingScript>& t);

 private:
  Routine Disclaimer();
  float fill_ = 0.0f;
  bool loading_ = false;
};

}  // namespace bv
