/*
 * Keeps the character screen in step with one shared number, counted from 1 and held in
 * MenuStatics rather than in the component. Entering the screen loads it from the settings and
 * browsing changes it; both then refresh the lock state, the panels and the intro. The camera is
 * not told of a change, because update reads the number each frame and follows. A completed ad
 * writes an unlock flag, which SetLock reads back.
 */
#include "menus/character_selection_handler.h"

#include <algorithm>

#include "menus/menu_common.h"
#include "menus/menu_statics.h"
#include "platform/animation/animator.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_service.h"
#include "services/ads_utility.h"

namespace bv::menus {

CharacterSelectionHandler* CharacterSelectionHandler::Instance(Runtime& runtime) {
  return runtime.instance<CharacterSelectionHandler>();
}

// Hands out a reference, so assigning to the result changes the shared number itself. List
// positions are this number minus 1.
int& CharacterSelectionHandler::characterNumber(Runtime& runtime) {
  return runtime.service<MenuStatics>().characterNumber;
}

void CharacterSelectionHandler::onEnable() {
  Runtime& rt = runtime();
  // A stored number outside the characters falls back to the first, as the vehicles do.
  characterNumber(rt) = itemNumberInRange(settingsOf(rt).getInt("lastCop", 1), static_cast<int>(character.size()));
  SetLock();
  SetSpecs();
  PlayIntro();
  if (gameManagerOf(rt).currentMode != 3) AdsUtility::showBigBanner(rt, BigBannerPosition::Left, false);
}

void CharacterSelectionHandler::update() {
  const int index = characterNumber(runtime()) - 1;
  if (!CharacterCamera || index < 0 || index >= static_cast<int>(camPos.size())) return;
  const Ref<Transform>& point = camPos[static_cast<size_t>(index)];
  if (!point) return;
  // Covers a share of the remaining distance per frame, so the glide slows near the point. A frame
  // of 0.02 s moves a tenth of the way; from 0.2 s on the clamp gives 1, and the camera lands on
  // the point instead of overshooting.
  const float t = std::clamp(runtime().time().deltaTime() * 5.0f, 0.0f, 1.0f);
  const Vector3 from = CharacterCamera->position();
  const Vector3 to = point->position();
  CharacterCamera->setPosition(from + (to - from) * t);
  CharacterCamera->setRotation(point->rotation());
}

// Sets the unlocked look first and then overrides it, so the lock panel and buttons keep nothing
// from the character shown before. A missing flag reads as 0 and counts as locked, also for
// character 1, which needs "Player0" = 1.
void CharacterSelectionHandler::SetLock() {
  Runtime& rt = runtime();
  const int n = characterNumber(rt);
  GameObject* lockPanel = lockPanelOf(price.get());
  if (lockPanel) lockPanel->setActive(false);
  setActive(watchVideoBtn, false);
  setActive(btnSelect, true);
  if (settingsOf(rt).getInt(keyOf("Player", n - 1), 0) != 1) {
    if (price) price->text = textAt(unlockString, n - 1);
    if (lockPanel) lockPanel->setActive(true);
    setActive(btnSelect, false);
    setActive(watchVideoBtn, true);
  }
  if (totalEarning) totalEarning->text = std::to_string(coinBalance(rt));
}

void CharacterSelectionHandler::SetSpecs() {
  const int n = characterNumber(runtime());
  showOnly(specs, n - 1);
  showOnly(character, n - 1);
}

void CharacterSelectionHandler::PlayIntro() {
  const int index = characterNumber(runtime()) - 1;
  if (index < 0 || index >= static_cast<int>(character.size()) || !character[static_cast<size_t>(index)]) return;
  GameObject& model = *character[static_cast<size_t>(index)];
  // For the first model the animators found among its children are enabled and triggered as well;
  // other models get the trigger on their own object only.
  if (index == 0) {
    for (auto* animator : model.getComponentsInChildren<animation::Animator>(true)) {
      animator->setEnabled(true);
      animator->setTrigger(kIntroTrigger);
    }
  }
  if (auto* animator = model.getComponent<animation::Animator>()) animator->setTrigger(kIntroTrigger);
}

void CharacterSelectionHandler::browse(int step) {
  Runtime& rt = runtime();
  playClick(rt);
  const int count = static_cast<int>(character.size());
  if (count == 0) return;
  const int index = characterNumber(rt) - 1;
  // Adding count keeps a step left from going negative: with 4 characters and number 1, index 0 -
  // 1 gives -1, then 3, then number 4. A step right from 4 gives 4 % 4 = 0 and number 1. The early
  // return above prevents a division by zero.
  characterNumber(rt) = ((index + step) % count + count) % count + 1;
  SetLock();
  SetSpecs();
  PlayIntro();
}

void CharacterSelectionHandler::LeftFun() { browse(-1); }
void CharacterSelectionHandler::RightFun() { browse(1); }

void CharacterSelectionHandler::SelectVehicle() {
  Runtime& rt = runtime();
  log("CharacterSelectionHandler_Play");
  playClick(rt);
  const int n = characterNumber(rt);
  gameManagerOf(rt).CurrentChracter = n;
  settingsOf(rt).setInt("lastCop", n);
}

void CharacterSelectionHandler::WatchRewardedVideo() { AdsUtility::showRewardedInterstatial(runtime(), this); }

void CharacterSelectionHandler::AfterVideoComplete() {
  Runtime& rt = runtime();
  // Written before SetLock, which reads this flag to swap the ad button for select. The key counts
  // from 0, so character 3 is stored as "Player2".
  settingsOf(rt).setInt(keyOf("Player", characterNumber(rt) - 1), 1);
  SetLock();
  startRoutine(PlayeConfetti(rt, Confetti), "CharacterSelectionHandler.PlayeConfetti");
}

void CharacterSelectionHandler::BackButton() {
  log("CharacterSelectionHandler_back");
  playClick(runtime());
}

void CharacterSelectionHandler::reflect(TypeBuilder<CharacterSelectionHandler>& t) {
  t.field("character", &CharacterSelectionHandler::character)
      .field("specs", &CharacterSelectionHandler::specs)
      .field("unlockString", &CharacterSelectionHandler::unlockString)
      .field("camPos", &CharacterSelectionHandler::camPos)
      .field("CharacterCamera", &CharacterSelectionHandler::CharacterCamera)
      .field("watchVideoBtn", &CharacterSelectionHandler::watchVideoBtn)
      .field("price", &CharacterSelectionHandler::price)
      .field("totalEarning", &CharacterSelectionHandler::totalEarning)
      .field("btnSelect", &CharacterSelectionHandler::btnSelect)
      .field("Confetti", &CharacterSelectionHandler::Confetti)
      .method("LeftFun", &CharacterSelectionHandler::LeftFun)
      .method("RightFun", &CharacterSelectionHandler::RightFun)
      .method("SelectVehicle", &CharacterSelectionHandler::SelectVehicle)
      .method("WatchRewardedVideo", &CharacterSelectionHandler::WatchRewardedVideo)
      .method("BackButton", &CharacterSelectionHandler::BackButton)
      .method("AfterVideoComplete", &CharacterSelectionHandler::AfterVideoComplete);
}

}  // namespace bv::menus
