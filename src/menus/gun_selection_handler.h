#pragma once
// GunSelectionHandler: the gun screen, the last choice before a level. Select stores the gun
// ("lastGun", GameManager.CurrentGun) and starts the level: 1.5 s of real time, an
// interstitial, then scene 2 loads in the background. Levels that need no gun choice start
// at once with the gun number the screen holds. Main thread only.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "services/rewarded_video_listenrer.h"

namespace bv::menus {

class GunSelectionHandler : public Behaviour, public RewardedVideoListenrer {
  BV_COMPONENT(GunSelectionHandler, Behaviour)
 public:
  static constexpr float kLoadDelay = 1.5f;
  static constexpr int kGameplayScene = 2;

  // ---- settings
  std::vector<Ref<GameObject>> buses;  // the gun models
  std::vector<Ref<GameObject>> specs;
  int GunNumber = 1;
  Ref<GameObject> watchVideoBtn;
  Ref<ui::Text> price;  // its parent object is the lock panel; the text is the panel's own
  Ref<ui::Text> totalEarning;
  Ref<GameObject> btnSelect;
  Ref<GameObject> Confetti;
  Ref<GameObject> Loading;

  // ---- run-time state
  std::shared_ptr<AsyncOperation> async;

  static GunSelectionHandler* Instance(Runtime& runtime);
  // Mode 1 level 3 and mode 2 levels 2, 4, 6, 12 and 14 are played without a gun choice.
  [[nodiscard]] static bool needsNoGunChoice(int mode, int level);

  void onEnable() override;

  void LeftFun();
  void RightFun();
  void SelectVehicle();
  void WatchRewardedVideo();
  void BackButton();
  void AfterVideoComplete();
  void SetLock();
  void SetSpecs();

  void RewardedVideoComplete() override { AfterVideoComplete(); }
  void RewardedInterstatialComplete() override { AfterVideoComplete(); }
  void RewardedVideoSkip() override {}
  void RewardedInterstatiaSkip() override {}

  static void reflect(TypeBuilder<GunSelectionHandler>& t);

 private:
  void browse(int step);
  Routine StartLevel();
  bool loading_ = false;  // a level start is under way: later selects are ignored
};

}  // namespace bv::menus
