/*
 * Decides at start whether the daily coin dialog opens, and pays the day's coins when it is
 * claimed. start compares the stored claim time with the device clock, settles the streak and sets
 * dayCount; setReward then opens the dialog for that day. GetReward pays, and SetValues saves the
 * claim time and moves the streak on, so that the next start finds the day used. dayCount links
 * these steps and must be set before setReward runs.
 */
#include "menus/daily_reward.h"

#include <cstdlib>

#include "menus/menu_common.h"
#include "menus/stored_moment.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/device/local_date_time.h"
#include "platform/storage/settings_service.h"
#include "progress/game_constant.h"
#include "progress/stored_counters.h"

namespace bv::menus {

namespace {

constexpr const char* kFirstTime = "isFirstTime1";
constexpr const char* kStreak = "continuesDaysPlaying";
constexpr long long kDaySeconds = 24LL * 60 * 60;

}  // namespace

DailyReward* DailyReward::Instance(Runtime& runtime) { return runtime.instance<DailyReward>(); }

void DailyReward::awake() { runtime().registerInstance(this); }

void DailyReward::start() {
  Runtime& rt = runtime();
  storage::Settings& settings = settingsOf(rt);
  dayCount = 0;
  if (settings.getInt(kFirstTime, 0) != 1) {
    // Without the first-time mark the stored date and streak are not read, so day 0 is offered.
    settings.setInt(kFirstTime, 1);
  } else if (const auto last = storedMoment(rt, ""); last) {
    // A dialog closed unclaimed leaves no date (all keys 0): that is day 0 again.
    const long long days = std::llabs(static_cast<long long>(deviceNow(rt)) - static_cast<long long>(*last)) / kDaySeconds;
    // Whole 24-hour spans count here: 23 hours between the two times gives 0 and no dialog, 47
    // hours gives 1. The absolute value treats a clock set back like one set forward.
    if (days == 0) return;
    if (days >= 2) {
      settings.setInt(kStreak, 0);
    } else {
      // The streak restarts once it reaches the last day button (or passes it: an edited key).
      const int last_day = static_cast<int>(DaysButton.size()) - 1;
      // With 7 buttons last_day is 6: a streak of 5 offers day 5, its claim stores 6, and the next
      // day's start goes back to 0.
      if (progress::readCounter(rt, kStreak) >= last_day) settings.setInt(kStreak, 0);
      dayCount = progress::readCounter(rt, kStreak);
    }
  }
  setReward();
}

void DailyReward::setReward() {
  claimed_ = false;
  setActive(DailyRewardDilog, true);
  // Buttons after dayCount are not touched, so they keep the state they had.
  for (int i = 0; i <= dayCount && i < static_cast<int>(DaysButton.size()); ++i) {
    if (DaysButton[static_cast<size_t>(i)]) DaysButton[static_cast<size_t>(i)]->interactable = true;
  }
  // The day that can be claimed now carries its mark (a "Today" child, when the scene has one).
  for (int i = 0; i < static_cast<int>(DaysButton.size()); ++i) {
    const Ref<ui::Button>& day = DaysButton[static_cast<size_t>(i)];
    if (!day) continue;
    if (Transform* today = day->transform().find("Today")) today->gameObject().setActive(i == dayCount);
  }
}

void DailyReward::GetReward() {
  if (claimed_) return;  // the dialog is still closing: one claim per showing
  claimed_ = true;
  Runtime& rt = runtime();
  setActive(Confinite, true);
  if (Collect_Sound) Collect_Sound->play();
  if (dayCount >= 0 && dayCount < static_cast<int>(DayReward.size())) {
    progress::addToCounter(rt, progress::GameConstant::coins, DayReward[static_cast<size_t>(dayCount)]);
  } else {
    // The claim still counts: SetValues below saves the time and raises the streak although no
    // coins were paid.
    logError("DailyReward: no reward for day " + std::to_string(dayCount) + " (DayReward is shorter than DaysButton)");
  }
  SetValues();
  startRoutine(CloseAfterClaim(), "DailyReward.CloseAfterClaim");
}

void DailyReward::SetValues() {
  Runtime& rt = runtime();
  storeMoment(rt, "", device::LocalDateTime::fromTimeT(deviceNow(rt)));
  progress::addToCounter(rt, kStreak, 1);
}

Routine DailyReward::CloseAfterClaim() {
  // The wait is in real time, so a stopped game clock does not hold the dialog open.
  co_await waitRealtime(kCloseDelay);
  setActive(Confinite, false);
  setActive(DailyRewardDilog, false);
}

void DailyReward::reflect(TypeBuilder<DailyReward>& t) {
  t.field("DailyRewardDilog", &DailyReward::DailyRewardDilog)
      .field("DaysButton", &DailyReward::DaysButton)
      .field("DayReward", &DailyReward::DayReward)
      .field("Confinite", &DailyReward::Confinite)
      .field("Collect_Sound", &DailyReward::Collect_Sound)
      .method("GetReward", &DailyReward::GetReward)
      .method("setReward", &DailyReward::setReward)
      .method("SetValues", &DailyReward::SetValues);
}

}  // namespace bv::menus
