#pragma once
// ZelmixIconAd: a small cross-promotion icon slot. While enabled it cycles: 1 s of real
// time, hide the icon, ask ZelmixStaticCp for the next eligible entry, then again 15 s
// (game time) later, so it moves on about every 16 s. The icon is shown only when the
// entry's picture has arrived. Main thread only.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/raw_image.h"

namespace bv {

class ZelmixIconAd : public Behaviour {
  BV_COMPONENT(ZelmixIconAd, Behaviour)
 public:
  static constexpr float kRefreshDelay = 15.0f;

  // ---- settings
  Ref<ui::RawImage> IconAd;  // its first child is shown and hidden with it
  int animationType = 0;     // 1: animation 1; any other value: animation 2

  // ---- run-time state
  std::string AppUrl;  // the entry shown

  void onEnable() override;
  void onDisable() override;

  void RefreshAd();
  void ClickOnIconAd();

  // Enables or disables IconAd and (de)activates its first child.
  void showIcon(bool shown);
  // The value given to the slot animator's integer "animationType".
  [[nodiscard]] int animatorValue() const { return animationType == 1 ? 1 : 2; }

  static void reflect(TypeBuilder<ZelmixIconAd>& t);

 private:
  Routine Refresh();
  void applyAnimationType();
};

}  // namespace bv
