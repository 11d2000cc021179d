/*
 * Drives the first menu screen: awake settles the addresses, onEnable resets run-wide settings on
 * each showing, and update keeps the coin text current and watches the back key. What must outlast
 * one showing is kept outside this object, in GameManager and MenuStatics, so that the first visit
 * can be told from later ones. Buttons either switch screens through AllSelectionHandler or open
 * an address through openAddress.
 */
#include "menus/main_menu_handler.h"

#include "audio/sound_manager.h"
#include "menus/all_selection_handler.h"
#include "menus/menu_common.h"
#include "menus/menu_links.h"
#include "menus/menu_statics.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "services/ads_utility.h"
#include "services/custom_analytics.h"
#include "services/game_services.h"
#include "services/services_deployment.h"

namespace bv::menus {

namespace {

// A value that is already set wins, so the order of the calls in awake is the order of preference.
void fillIfEmpty(std::string& field, const std::string& value) {
  if (field.empty()) field = value;
}

}  // namespace

void MainMenuHandler::awake() {
  const MenuLinks& links = menuLinksOf(runtime());
  fillIfEmpty(MoreGamesLink, links.moreGames);
  fillIfEmpty(StorePageLink, links.storePage);
  if (const auto* deployment = runtime().findService<ServicesDeployment>()) {
    fillIfEmpty(PrivacyPolicyLink, deployment->privacyPolicyLink);
    // Takes effect only when both the field and the deployment's own privacy link are empty.
    // Swapping these two lines would let the default win.
    fillIfEmpty(PrivacyPolicyLink, deployment->defaultPrivacyPolicyLink);
  }
}

void MainMenuHandler::onEnable() {
  Runtime& rt = runtime();
  CustomAnalytics::logDesignEvent(rt, "MainMenu");
  auto& input = rt.service<input::Input>();
  input.setCursorVisible(true);
  input.setCursorLockState(input::CursorLockMode::None);
  // A step of 0.02 s gives 50 physics steps for each second of game time.
  rt.time().setFixedDeltaTime(0.02f);

  GameManager& game = gameManagerOf(rt);
  if (game.isFirsttime) {
    game.isFirsttime = false;  // the sound manager's own start already plays the menu track
  } else if (auto* sound = sound::SoundManager::Instance(rt)) {
    sound->MMBgSound();
  }

  rt.time().setTargetFrameRate(60);
  rt.time().setTimeScale(1.0f);
  rt.service<audio::AudioListener>().setPaused(false);

  MenuStatics& statics = rt.service<MenuStatics>();
  // The first showing only sets the flag; later ones find it set and ask for the ad after
  // kAdDelay. Leaving the flag in a runtime service keeps it when this object is created anew.
  if (statics.isAdShow) {
    invoke("ShowAd", kAdDelay);
  } else {
    statics.isAdShow = true;
  }
  AdsUtility::hideBigBanner(rt);
}

void MainMenuHandler::update() {
  Runtime& rt = runtime();
  // Read from the store every frame, so a changed balance shows without any notification.
  if (txtCoins) txtCoins->text = std::to_string(coinBalance(rt));
  if (rt.service<GameServices>().device().platformName() == "Android" &&
      rt.service<input::Input>().getKey(input::Key::Escape)) {
    // getKey stays true while the key is held, so this repeats each frame; showing a dialog that
    // is already shown changes nothing.
    setActive(ExitDialog, true);
  }
}

void MainMenuHandler::PlayBtn() {
  Runtime& rt = runtime();
  playNext(rt);
  if (AllSelectionHandler* screens = AllSelectionHandler::Instance(rt)) {
    screens->HandelSelection(screens->mainMenu, screens->levelsSelection);
  }
}

void MainMenuHandler::Exit() {
  playClick(runtime());
  runtime().service<GameServices>().device().quit();
  runtime().quit();
}

void MainMenuHandler::MoreFunBtn() {
  playClick(runtime());
  openAddress(*this, MoreGamesLink, "more-games");
}

// Opens the privacy policy page. The method is registered under this same name in reflect(), so a
// rename has to cover both.
void MainMenuHandler::OnShowLeaderBoard() { openAddress(*this, PrivacyPolicyLink, "privacy policy"); }

void MainMenuHandler::RateUsSubmit() { openAddress(*this, StorePageLink, "store page"); }

void MainMenuHandler::ShowAd() { AdsUtility::showAd(runtime(), false); }

void MainMenuHandler::reflect(TypeBuilder<MainMenuHandler>& t) {
  t.field("ExitDialog", &MainMenuHandler::ExitDialog)
      .field("txtCoins", &MainMenuHandler::txtCoins)
      .field("MoreGamesLink", &MainMenuHandler::MoreGamesLink)
      .field("PrivacyPolicyLink", &MainMenuHandler::PrivacyPolicyLink)
      .field("StorePageLink", &MainMenuHandler::StorePageLink)
      .method("PlayBtn", &MainMenuHandler::PlayBtn)
      .method("Exit", &MainMenuHandler::Exit)
      .method("MoreFunBtn", &MainMenuHandler::MoreFunBtn)
      .method("OnShowLeaderBoard", &MainMenuHandler::OnShowLeaderBoard)
      .method("RateUsSubmit", &MainMenuHandler::RateUsSubmit)
      .method("ShowAd", &MainMenuHandler::ShowAd);
}

}  // namespace bv::menus
