#pragma once
// DailyReward: at most once per calendar-day gap, a dialog of day buttons that grants the
// coins of the current day of a consecutive-days streak. With N buttons the streak offers
// days 0 to N - 2 on consecutive days, then starts again at 0; a gap of two days or more
// restarts it too. The claim time and the streak live in the settings store ("olddateyear"
// ..., "continuesDaysPlaying"). Main thread only.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"

namespace bv::menus {

class DailyReward : public Behaviour {
  BV_COMPONENT(DailyReward, Behaviour)
 public:
  static constexpr float kCloseDelay = 1.0f;

  // ---- settings
  Ref<GameObject> DailyRewardDilog;
  std::vector<Ref<ui::Button>> DaysButton;  // one per streak day, in order
  std::vector<int> DayReward;               // coins per streak day, at least as many
  Ref<GameObject> Confinite;                // confetti while claiming
  Ref<audio::AudioSource> Collect_Sound;

  // ---- run-time state
  int dayCount = 0;  // the streak day offered now

  static DailyReward* Instance(Runtime& runtime);

  void awake() override;
  void start() override;

  // The claim button. A second press in the same showing is ignored.
  void GetReward();
  void setReward();
  void SetValues();

  static void reflect(TypeBuilder<DailyReward>& t);

 private:
  Routine CloseAfterClaim();
  bool claimed_ = false;
};

}  // namespace bv::menus
