#pragma once
// ZelmixInterstatialAd: a full-screen interstitial slot. Every enabling of any such slot in
// the run alternates, starting with the in-house one: in-house (1 s of game time later,
// the next eligible catalogue entry, which freezes time and mutes audio until closed),
// then a network interstitial, and so on. The turn is kept per runtime
// (ServiceStatics::isStatic_Cp). Main thread only.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/raw_image.h"

namespace bv {

class ZelmixInterstatialAd : public Behaviour {
  BV_COMPONENT(ZelmixInterstatialAd, Behaviour)
 public:
  static constexpr float kShowDelay = 1.0f;

  // ---- settings
  Ref<ui::RawImage> InterstatialAd;  // fills the screen; its object is shown and hidden

  // ---- run-time state
  std::string AppUrl;

  void onEnable() override;

  void CloseAd();
  void ClickOnInterStatialAd();

  static void reflect(TypeBuilder<ZelmixInterstatialAd>& t);

 private:
  Routine ShowInHouse();
};

}  // namespace bv
