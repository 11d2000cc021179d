#pragma once
// CharacterSelectionHandler: the character screen, the vehicle screen's pattern for the
// characters ("Player" + n - 1 unlock keys, "lastCop"). The screen camera glides to the
// camera point of the character on show; a character plays its intro when shown.
// Main thread only.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "services/rewarded_video_listenrer.h"

namespace bv::menus {

class CharacterSelectionHandler : public Behaviour, public RewardedVideoListenrer {
  BV_COMPONENT(CharacterSelectionHandler, Behaviour)
 public:
  static constexpr const char* kIntroTrigger = "PerformAction";

  // ---- settings
  std::vector<Ref<GameObject>> character;  // the models
  std::vector<Ref<GameObject>> specs;
  std::vector<std::string> unlockString;
  std::vector<Ref<Transform>> camPos;  // camera point per character
  Ref<Transform> CharacterCamera;
  Ref<GameObject> watchVideoBtn;
  Ref<ui::Text> price;  // its parent object is the lock panel
  Ref<ui::Text> totalEarning;
  Ref<GameObject> btnSelect;
  Ref<GameObject> Confetti;

  static CharacterSelectionHandler* Instance(Runtime& runtime);
  static int& characterNumber(Runtime& runtime);

  void onEnable() override;
  void update() override;

  void LeftFun();
  void RightFun();
  void SelectVehicle();
  void WatchRewardedVideo();
  void BackButton();
  void AfterVideoComplete();
  void SetLock();
  void SetSpecs();
  void PlayIntro();

  void RewardedVideoComplete() override { AfterVideoComplete(); }
  void RewardedInterstatialComplete() override { AfterVideoComplete(); }
  void RewardedVideoSkip() override {}
  void RewardedInterstatiaSkip() override {}

  static void reflect(TypeBuilder<CharacterSelectionHandler>& t);

 private:
  void browse(int step);
};

}  // namespace bv::menus
