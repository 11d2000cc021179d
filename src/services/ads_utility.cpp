/*
 * Turns screen requests for ads into calls on the ad mediation manager, which is looked up afresh
 * on each request. The big banner paths hide the top banner when the remote switch says so,
 * convert the device screen to density-independent units, compute a box with integer arithmetic
 * and hand it to the manager. Hiding the big banner reverses this by requesting the top banner
 * again. Rewarded requests return a result so the caller knows whether to expect a callback.
 */
#include "services/ads_utility.h"

#include "platform/core/runtime.h"
#include "services/admob_mediation_manager.h"
#include "services/game_services.h"
#include "services/remort_config_constants.h"
#include "services/remote_values.h"
#include "services/screen_dp.h"

namespace bv {

namespace {

// Left hugs the edge, Right keeps a thirtieth of the screen free; anything else sits at 0.
int bigBannerX(int wDp, int width, BigBannerPosition position) {
  // For a screen 800 wide and a box 228 wide, Left gives 800 / 100 = 8 and Right gives 800 - 26 -
  // 228 = 546, since integer division drops the fractions.
  switch (position) {
    case BigBannerPosition::Left: return wDp / 100;
    case BigBannerPosition::Right: return wDp - wDp / 30 - width;
  }
  return 0;
}

// The cast cuts toward zero, so a box never rounds up past its share of the screen: 800 / 3.5 is
// 228.57 and gives 228.
int truncatedRatio(int dp, float divisor) {
  return static_cast<int>(static_cast<float>(dp) / divisor);
}

void placeBigBanner(AdmobMediationManager& manager, const BigBannerBox& box) {
  // The flag is raised before the manager is asked to show, so it is already true while that call
  // runs.
  manager.isBigBannerShow = true;
  manager.ShowLargeBanner1(box.width, box.height, box.x, box.y, 0);
}

// Until remote configuration is up the switch reads true: the big banner replaces the
// top banner.
void hideBannerIfBothOff(Runtime& runtime) {
  RemoteValues* remote = RemoteValues::Instance(runtime);
  const bool bothOff =
      remote ? remote->GetRemoteValueAsBool(RemortConfigConstants::isBothBannerOFF) : true;
  if (bothOff) AdsUtility::hideBanner(runtime);
}

}  // namespace

BigBannerBox AdsUtility::bigBannerBox(int wDp, int hDp, BigBannerPosition bigBannerPosition,
                                      bool isGamePlay) {
  BigBannerBox box;
  box.width = truncatedRatio(wDp, 3.5f);
  box.height = truncatedRatio(hDp, 2.4f);
  box.x = bigBannerX(wDp, box.width, bigBannerPosition);
  // Centres the box vertically, then shifts it 15 units down, or 25 up during game play. With hDp
  // 400 the height is 166, so y is 15 + 200 - 83 = 132, or 92 in game play.
  box.y = (isGamePlay ? -25 : 15) + hDp / 2 - box.height / 2;
  return box;
}

BigBannerBox AdsUtility::loadingBigBannerBox(int wDp, int hDp,
                                             BigBannerPosition bigBannerPosition) {
  BigBannerBox box;
  box.width = truncatedRatio(wDp, 3.2f);
  box.height = truncatedRatio(hDp, 2.2f);
  box.x = bigBannerX(wDp, box.width, bigBannerPosition);
  // The bottom edge lands at hDp + 50 whatever the height: for hDp 400 the height is 181, y is 269
  // and 269 + 181 = 450.
  box.y = hDp + 50 - box.height;
  return box;
}

void AdsUtility::showAd(Runtime& runtime, bool /*isCp*/) {
  if (auto* manager = AdmobMediationManager::Instance(runtime)) manager->ShowInterstitialAd();
}

void AdsUtility::showBanner(Runtime& runtime) {
  if (auto* manager = AdmobMediationManager::Instance(runtime)) manager->ShowBanner(0);
}

void AdsUtility::hideBanner(Runtime& runtime) {
  if (auto* manager = AdmobMediationManager::Instance(runtime)) manager->HideBanner();
}

void AdsUtility::showBigBanner(Runtime& runtime, BigBannerPosition bigBannerPosition,
                               bool isGamePlay) {
  hideBannerIfBothOff(runtime);
  auto* manager = AdmobMediationManager::Instance(runtime);
  if (!manager) return;
  const ScreenDp screen = screenInDp(runtime.service<GameServices>().device());
  placeBigBanner(*manager,
                 bigBannerBox(screen.width, screen.height, bigBannerPosition, isGamePlay));
}

void AdsUtility::StartLoadingshowBigBanner(Runtime& runtime,
                                           BigBannerPosition bigBannerPosition) {
  hideBannerIfBothOff(runtime);
  auto* manager = AdmobMediationManager::Instance(runtime);
  if (!manager) return;
  const ScreenDp screen = screenInDp(runtime.service<GameServices>().device());
  placeBigBanner(*manager, loadingBigBannerBox(screen.width, screen.height, bigBannerPosition));
}

void AdsUtility::hideBigBanner(Runtime& runtime) {
  showBanner(runtime);
  if (auto* manager = AdmobMediationManager::Instance(runtime)) manager->HideBigBanner();
}

bool AdsUtility::showRewardedVideo(Runtime& runtime, Component* callback) {
  auto* manager = AdmobMediationManager::Instance(runtime);
  if (!manager) return false;
  // The same callback goes to both attempts. The second runs only when the first reports that no
  // ad started, so one request starts at most one ad.
  if (manager->ShowRewardedAd(callback)) return true;
  return manager->ShowRewardedInterstitialAd(callback);
}

bool AdsUtility::showRewardedInterstatial(Runtime& runtime, Component* callback) {
  auto* manager = AdmobMediationManager::Instance(runtime);
  return manager && manager->ShowRewardedInterstitialAd(callback);
}

}  // namespace bv
