#pragma once
// AdsUtility: the one entry point through which screens ask for advertising. Stateless:
// every call forwards to the ad mediation manager of the runtime (none: the call does
// nothing and rewarded requests return false), after working out the big banner's box
// from the screen. Main thread only; nothing blocks.

namespace bv {

class Component;
class Runtime;

enum class BigBannerPosition { Left = 0, Right = 1 };

// A big banner box in density-independent units from the screen's top-left corner.
struct BigBannerBox {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
};

class AdsUtility {
 public:
  // An interstitial; isCp is not used.
  static void showAd(Runtime& runtime, bool isCp);
  // Re-creates the standard top banner from its first identifier.
  static void showBanner(Runtime& runtime);
  static void hideBanner(Runtime& runtime);
  static void showBigBanner(Runtime& runtime, BigBannerPosition bigBannerPosition,
                            bool isGamePlay);
  // The larger box of a loading screen.
  static void StartLoadingshowBigBanner(Runtime& runtime, BigBannerPosition bigBannerPosition);
  // Always brings the standard banner back, with a fresh request.
  static void hideBigBanner(Runtime& runtime);
  // callback: the asking screen, notified through RewardedVideoListenrer when it is one.
  // True when an ad started: a rewarded video, else a rewarded interstitial.
  static bool showRewardedVideo(Runtime& runtime, Component* callback);
  static bool showRewardedInterstatial(Runtime& runtime, Component* callback);

  // The boxes for a screen of wDp x hDp density-independent units.
  [[nodiscard]] static BigBannerBox bigBannerBox(int wDp, int hDp,
                                                 BigBannerPosition bigBannerPosition,
                                                 bool isGamePlay);
  [[nodiscard]] static BigBannerBox loadingBigBannerBox(int wDp, int hDp,
                                                        BigBannerPosition bigBannerPosition);
};

}  // namespace bv
