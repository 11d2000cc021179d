#pragma once
// The reward panel after a win (and the revive offer after a puzzle failure): a five-second
// countdown, then a rewarded ad; watching it to its end pays 500 coins more after a win, or
// revives the player after a puzzle failure. Then the level's end panel follows.

#include "platform/core/component.h"
#include "platform/ui/text.h"
#include "services/rewarded_video_listenrer.h"

namespace bv {

class RewardLevelComplete : public Behaviour, public RewardedVideoListenrer {
  BV_COMPONENT(RewardLevelComplete, Behaviour)
 public:
  static constexpr float kCountdownSeconds = 5.0f;
  static constexpr int kRewardCoins = 500;
  static constexpr float kReviveHitPoints = 900.0f;

  float timeremaining = kCountdownSeconds;
  Ref<ui::Text> timerText;
  bool isShownCompletely = false;

  void levelComplete(bool isSkip);
  bool WatchRewardedVideo();

  void RewardedVideoComplete() override;
  void RewardedInterstatialComplete() override;
  void RewardedVideoSkip() override;
  void RewardedInterstatiaSkip() override;

  void onEnable() override;

  static void reflect(TypeBuilder<RewardLevelComplete>& t);

 private:
  Routine Countdown();
  Routine RewardStep();
  void revive();

  int servedLevelEnd_ = 0;  // the level end whose offer this panel has made
};

}  // namespace bv
