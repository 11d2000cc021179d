/*
 * Forwards the buttons of the ads test screen to static facade calls and counts the rewards that
 * come back. The two rewarded calls pass this object as the listener, so the outcome of an ad
 * returns through the Complete and Skip overrides. Both Complete overrides meet in addReward,
 * which keeps the count in a runtime service rather than in the component.
 */
#include "services/demo_script.h"

#include <string>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "services/ads_utility.h"
#include "services/custom_analytics.h"

namespace bv {

void DemoScript::ShowBanner() { AdsUtility::showBanner(runtime()); }

void DemoScript::ShowBigBanner() {
  AdsUtility::showBigBanner(runtime(), BigBannerPosition::Right, false);
}

void DemoScript::HideBanner() { AdsUtility::hideBanner(runtime()); }

void DemoScript::HideBigBanner() { AdsUtility::hideBigBanner(runtime()); }

void DemoScript::ShowAd(bool isCP) { AdsUtility::showAd(runtime(), isCP); }

void DemoScript::ShowRewardedVideo() { AdsUtility::showRewardedVideo(runtime(), this); }

void DemoScript::ShowRewardedinterstatial() {
  AdsUtility::showRewardedInterstatial(runtime(), this);
}

void DemoScript::SendAnalytics() { CustomAnalytics::logDesignEvent(runtime(), "Working_Well"); }

void DemoScript::RewardedVideoComplete() { addReward(); }

void DemoScript::RewardedInterstatialComplete() { addReward(); }

void DemoScript::addReward() {
  int& reward = runtime().service<DemoRewardCounter>().reward;
  ++reward;
  // The count has already gone up here, so a reward is kept even when no text is assigned; the
  // first one shows "Reward : 1".
  if (ui::Text* text = RewardedText.get()) text->text = "Reward : " + std::to_string(reward);
}

// The names are plain strings that the compiler does not check against the members, so renaming a
// member leaves its string behind.
void DemoScript::reflect(TypeBuilder<DemoScript>& t) {
  t.field("RewardedText", &DemoScript::RewardedText)
      .method("ShowBanner", &DemoScript::ShowBanner)
      .method("ShowBigBanner", &DemoScript::ShowBigBanner)
      .method("HideBanner", &DemoScript::HideBanner)
      .method("HideBigBanner", &DemoScript::HideBigBanner)
      .method("ShowAd", &DemoScript::ShowAd)
      .method("ShowRewardedVideo", &DemoScript::ShowRewardedVideo)
      .method("ShowRewardedinterstatial", &DemoScript::ShowRewardedinterstatial)
      .method("SendAnalytics", &DemoScript::SendAnalytics)
      .method("RewardedVideoComplete", &DemoScript::RewardedVideoComplete)
      .method("RewardedInterstatialComplete", &DemoScript::RewardedInterstatialComplete)
      .method("RewardedVideoSkip", &DemoScript::RewardedVideoSkip)
      .method("RewardedInterstatiaSkip", &DemoScript::RewardedInterstatiaSkip);
}

}  // namespace bv
