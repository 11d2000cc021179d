#pragma once
// MainMenuHandler: the menu scene's first screen. Each showing restores what a level may
// have changed (cursor, physics step, frame rate, time scale, audio pause), brings back the
// menu music after a level, asks for an interstitial from the second showing of a run on,
// and reports the visit. Its buttons lead to the modes, the maker's other games, the
// privacy policy and the store page, or out of the game. Main thread only.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace bv::menus {

class MainMenuHandler : public Behaviour {
  BV_COMPONENT(MainMenuHandler, Behaviour)
 public:
  static constexpr float kAdDelay = 2.0f;

  // ---- settings
  Ref<GameObject> ExitDialog;  // shown by the back key
  Ref<ui::Text> txtCoins;
  // Empty ones take the deployment's addresses when the screen wakes up.
  std::string MoreGamesLink;
  std::string PrivacyPolicyLink;
  std::string StorePageLink;

  void awake() override;
  void onEnable() override;
  void update() override;

  void PlayBtn();
  void Exit();
  void MoreFunBtn();
  void OnShowLeaderBoard();
  void RateUsSubmit();
  void ShowAd();

  static void reflect(TypeBuilder<MainMenuHandler>& t);
};

}  // namespace bv::menus
