/*
 * Opens a mode button by one of two routes, chosen by IsTimeBase. The progress route is settled in
 * onEnable alone, so progress made while the button stays enabled shows at its next enabling. The
 * timed route needs both callbacks: onEnable starts or resumes the shared wait and loads Last,
 * then update turns the time since Last into a countdown, stores the finished state and opens the
 * button on a later frame.
 */
#include "menus/activate_mode_btn.h"

#include <cstdio>
#include <cstdlib>

#include "menus/menu_common.h"
#include "menus/stored_moment.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/device/local_date_time.h"
#include "platform/math/saturating.h"
#include "platform/storage/settings_service.h"
#include "platform/ui/button.h"
#include "progress/stored_counters.h"

namespace bv::menus {

namespace {

constexpr const char* kModeUnlock = "ModeUnlock";
constexpr const char* kMomentSuffix = "1";

void setChildActive(Transform& parent, int index, bool active) {
  if (Transform* child = parent.getChild(index)) child->gameObject().setActive(active);
}

}  // namespace

void ActivateModeBtn::OpenButton() {
  if (auto* button = gameObject().getComponent<ui::Button>()) button->interactable = true;
  setChildActive(transform(), 0, true);
  setChildActive(transform(), 2, false);
  // An open mode has nothing left to count down to.
  if (text) text->text.clear();
}

void ActivateModeBtn::onEnable() {
  Runtime& rt = runtime();
  storage::Settings& settings = settingsOf(rt);
  if (!IsTimeBase) {
    // The key takes the mode number less one, so dependedonMode 1 reads counter 0; a missing
    // counter reads as 0 and keeps the default unlockAfter of 1 closed.
    if (progress::readCounter(rt, keyOf("UnlockLevels", saturatingAdd(dependedonMode, -1)), 0) >= unlockAfter) OpenButton();
    return;
  }
  if (settings.getInt(kModeUnlock, 0) == 0) {
    storeMoment(rt, kMomentSuffix, device::LocalDateTime::fromTimeT(deviceNow(rt)));
    settings.setInt(kModeUnlock, 1);
  }
  if (settings.getInt(kModeUnlock, 0) == 2) return;
  Last = storedMoment(rt, kMomentSuffix).value_or(deviceNow(rt));
}

std::string ActivateModeBtn::countdownText(long long elapsedSeconds) {
  const long long minutes = elapsedSeconds / 60;
  const long long seconds = elapsedSeconds % 60;
  char digits[48];
  // At 75 seconds elapsed, minutes is 1 and seconds 15, which gives 13:44. The range runs from
  // 14:59 at 0 to 00:00 at 899; from 900 on the minutes would turn negative, so update stops
  // calling at that point.
  std::snprintf(digits, sizeof digits, "%02lld:%02lld", kUnlockMinutes - 1 - minutes, 59 - seconds);
  return std::string("UNLOCK AFTER \n <color=red> 00:") + digits + "</color>";
}

void ActivateModeBtn::update() {
  if (!IsTimeBase) return;
  Runtime& rt = runtime();
  storage::Settings& settings = settingsOf(rt);
  if (settings.getInt(kModeUnlock, 0) == 2) {
    OpenButton();
    return;
  }
  Current = deviceNow(rt);
  // The whole elapsed time counts: an hour and five minutes is past the quarter of an hour.
  const long long elapsed = std::llabs(static_cast<long long>(Current) - static_cast<long long>(Last));
  // Only the state is stored here; the next update reads 2 and calls OpenButton.
  if (elapsed >= kUnlockMinutes * 60LL) {
    settings.setInt(kModeUnlock, 2);
    return;
  }
  if (text) text->text = countdownText(elapsed);
}

void ActivateModeBtn::reflect(TypeBuilder<ActivateModeBtn>& t) {
  t.field("dependedonMode", &ActivateModeBtn::dependedonMode)
      .field("unlockAfter", &ActivateModeBtn::unlockAfter)
      .field("IsTimeBase", &ActivateModeBtn::IsTimeBase)
      .field("text", &ActivateModeBtn::text)
      .method("OpenButton", &ActivateModeBtn::OpenButton);
}

}  // namespace bv::menus
