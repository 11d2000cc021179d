#pragma once
// How a rewarded ad reports back to the screen that asked for it. A screen implements this
// next to its Behaviour base and passes itself to AdsUtility::showRewardedVideo or
// showRewardedInterstatial. Called on the main thread, in the order the ads SDK reports:
// a watched ad gives Complete then Skip, an abandoned one Skip alone. Screens that grant
// the reward on Complete leave Skip empty.

namespace bv {

class RewardedVideoListenrer {
 public:
  virtual ~RewardedVideoListenrer() = default;

  virtual void RewardedVideoComplete() = 0;
  virtual void RewardedInterstatialComplete() = 0;
  virtual void RewardedVideoSkip() = 0;
  virtual void RewardedInterstatiaSkip() = 0;
};

}  // namespace bv
