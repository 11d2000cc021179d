#pragma once
// DemoScript: the ads test screen, one button per facade operation. Either Complete
// notification adds one to a reward count shared by every DemoScript of the run and shows
// "Reward : <count>"; the Skip notifications do nothing.

#include "platform/core/component.h"
#include "platform/ui/text.h"
#include "services/rewarded_video_listenrer.h"

namespace bv {

// The shared count lives in the runtime, so two runs never share it.
struct DemoRewardCounter {
  int reward = 0;
};

class DemoScript : public Behaviour, public RewardedVideoListenrer {
  BV_COMPONENT(DemoScript, Behaviour)
 public:
  Ref<ui::Text> RewardedText;

  void ShowBanner();
  void ShowBigBanner();
  void HideBanner();
  void HideBigBanner();
  void ShowAd(bool isCP);
  void ShowRewardedVideo();
  void ShowRewardedinterstatial();
  void SendAnalytics();

  void RewardedVideoComplete() override;
  void RewardedInterstatialComplete() override;
  void RewardedVideoSkip() override {}
  void RewardedInterstatiaSkip() override {}

  static void reflect(TypeBuilder<DemoScript>& t);

 private:
  void addReward();
};

}  // namespace bv
