#pragma once
// AdmobMediationManager: the one persistent owner of every ad object of the game. It keeps,
// for each of the seven ad kinds, an identifier list tried in order when a load fails, the
// current ad object, and the handlers that reload, report rewards to the asking screen
// (RewardedVideoListenrer) and send ad revenue to analytics. Screens reach it through
// AdsUtility; the consent step starts it with InitilaizeAds.
//
// Threading: main thread only. Every SDK event arrives from the ads SDK's per-frame pump
// (GameServices) and runs guarded like any other callback of this component.
// Lifetime: the first manager to wake up is the instance and survives scene loads; a later
// one destroys its own object. Handlers hold a checked reference to the manager, so an
// event for an ad that outlived it does nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector2.h"
#include "platform/services/ads/ads_sdk.h"
#include "platform/ui/rect_transform.h"

namespace bv {

class GameObject;
class Runtime;
class RewardedVideoListenrer;

class AdmobMediationManager : public Behaviour {
  BV_COMPONENT(AdmobMediationManager, Behaviour)
 public:
  // ---- settings
  bool IsTestAds = false;
  std::string AppID;  // kept for the deployment; not read here
  std::vector<std::string> BannerID;
  std::vector<std::string> BigBannerID;
  std::vector<std::string> InterestitialID;
  std::vector<std::string> RewardedID;
  std::vector<std::string> RewardedInterstatialID;
  std::vector<std::string> AppOpenID;
  std::vector<std::string> AdaptiveBannerIds;
  Ref<GameObject> LoadingScreen;
  Ref<GameObject> TopBannerScreen;
  Ref<GameObject> NoRewardedCanves;
  Ref<GameObject> TestAdsWarrning;
  Ref<ui::RectTransform> BigBannerArea;  // its parent carries the CanvasScaler

  // ---- run-time state
  bool m_consent = true;
  bool is_initialized = false;
  std::shared_ptr<ads::InterstitialAd> interstitial;
  std::shared_ptr<ads::RewardedVideoAd> rewardBasedVideo;
  std::shared_ptr<ads::RewardedInterstitialAd> rewardedInterstitialAd;
  Ref<Component> RewardedcallbackObj;  // always a RewardedVideoListenrer when set
  std::shared_ptr<ads::AppOpenAd> appOpen;
  std::shared_ptr<ads::BannerView> bannerView;
  std::shared_ptr<ads::BannerView> bigBannerView;
  std::shared_ptr<ads::BannerView> adaptiveBannerView;
  bool isAppOpenShowingAd = false;
  int lastInterstatialIndex = 0;
  int lastBannerIndex = 0;
  int lastAdaptiveBannerIndex = 0;
  int lastAppOpenIndex = 0;
  int lastBigBannerIndex = 0;
  int lastRewardedIndex = 0;
  int lastRewardedInterstatialIndex = 0;
  bool isBigBannerShow = false;
  bool isAD_Call = false;
  Vector2 dimension;
  Vector2 position;
  bool isfirsttime = false;

  // The registered instance, else the first manager in the loaded scenes (then registered
  // and kept across scene loads); null when there is none.
  static AdmobMediationManager* Instance(Runtime& runtime);
  // "AdmobMediationManager::" + msg to the trace log.
  static void Log(Runtime& runtime, std::string_view msg);

  void awake() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

  void InitilaizeAds(bool consent);
  [[nodiscard]] ads::AdRequest CreateAdRequest() const;

  void LoadInterestitialRequest(int id);
  void ShowInterstitialAd();

  void LoadRewardedRequest(int id);
  // callingScript: the asking screen; kept as the listener when it implements the protocol,
  // left as it was when null.
  bool ShowRewardedAd(Component* callingScript);

  void LoadInterstatialRewardedRequest(int id);
  bool ShowRewardedInterstitialAd(Component* callingScript);

  void LoadAppOpenAd(int id);
  void ShowAdAppOpenIfAvailable();
  [[nodiscard]] bool IsAppOpenAdAvailable() const { return appOpen != nullptr; }

  void ShowBanner(int id);
  void HideBanner();
  void ShowAdaptiveBanner(int id);
  void HideAdaptiveBanner();
  // Sizes and positions in density-independent units from the screen's top-left corner.
  void ShowLargeBanner(int width, int height, int posX, int posY);
  void ShowLargeBanner1(int width, int height, int posX, int posY, int id);
  void HideBigBanner();

  [[nodiscard]] bool isRewardedVideoAvailable() const;
  [[nodiscard]] bool isRewardedIntersitialAvailable() const;

  // The stored listener, or null (never set, not a listener, or destroyed since).
  [[nodiscard]] RewardedVideoListenrer* listener() const;

  static void reflect(TypeBuilder<AdmobMediationManager>& t);

 private:
  ads::AdsSdk& sdk() const;
  void Log(std::string_view msg) const { Log(runtime(), msg); }
  // The identifier at index, or null (traced) when the list has no such entry.
  const std::string* identifier(const std::vector<std::string>& list, int index,
                                std::string_view kind) const;
  // Event handlers run only while this manager exists, guarded like a callback.
  template <class F>
  auto handler(const char* what, F body);

  void onAdapterReport(const ads::InitializationStatus& status);
  void useTestIdentifiers();
  void adoptDeploymentIdentifiers();
  void attachInterstitialHandlers(ads::InterstitialAd& ad);
  void attachRewardedVideoHandlers(ads::RewardedVideoAd& ad);
  void attachRewardedInterstitialHandlers(ads::RewardedInterstitialAd& ad);
  void attachAppOpenHandlers(ads::AppOpenAd& ad);
  void onRewardedInterstitialReward();
  void storeListener(Component* callingScript);
  void reportPaid(std::string_view prefix, const ads::AdValue& value);
  void placeBigBannerFrame(int width, int height, int posX, int posY);
  static void destroyBanner(std::shared_ptr<ads::BannerView>& view);
  static void setActive(const Ref<GameObject>& object, bool active);
};

}  // namespace bv
