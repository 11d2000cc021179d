/*
 * Catches a fleeing vehicle by distance and runs what follows. Until the catch, update() picks
 * whom to measure to and calls ChaseComplete() once that target is in range. ChaseComplete() hides
 * the chase's markers, sets `isout` and starts HandOver(), directly or through the screen fader.
 * HandOver() gets the player out of their vehicle where needed, stops the chased one, then either
 * shows the gangsters or, in a pure chase, schedules NextMission() to report the mission complete.
 */
#include "level/check_distance.h"

#include "level/game_manager.h"
#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "level/levels_script.h"
#include "level/links/ai_car_driver.h"
#include "platform/core/reflect.h"
#include "platform/kits/minimap.h"
#include "platform/kits/screen_fader.h"
#include "platform/ui/button.h"

namespace bv {

namespace {
constexpr int kHelicopterMode = 6;
constexpr float kFadeSeconds = 0.2f;
constexpr float kNextMissionDelay = 3.0f;

// Stops a vehicle driven by the AI: driver and car controller off, rigid body kinematic.
void stopVehicle(GameObject& vehicle) {
  if (auto* driver = vehicle.getComponent<AiCarDriver>()) driver->setDriving(false);
  level::setKinematic(&vehicle, true);
}
}  // namespace

void CheckDistance::start() {
  if (LevelManager* level = LevelManager::Instance(runtime())) {
    if (level->PlayerMain) Player = &level->PlayerMain->transform();
  }
  // When a level script exists, its two values replace those set on this component, even if its
  // bus is null.
  if (LevelsScript* script = LevelsScript::Instance(runtime())) {
    isBusLevel = script->isBusLevel;
    bus = script->bus;
  }
}

void CheckDistance::update() {
  if (isout) return;
  const Vector3 here = transform().position();
  Transform* target = nullptr;
  if (isBusLevel) {
    // A bus level measures to the bus alone; without a bus there is no target and no catch.
    target = bus.get();
  } else if (Player && Player->gameObject().activeInHierarchy()) {
    target = playerBody();
  } else if (GameManager::Instance(runtime()).currentMode == kHelicopterMode) {
    // Flying: caught from further away, measured to the level's vehicle.
    if (PlayerBike && Vector3::distance(here, PlayerBike->position()) < Dis + kHelicopterMargin) {
      // With the default `Dis` of 20 the catch comes below 70 units here, against 20 in the other
      // cases.
      ChaseComplete();
    }
    return;
  } else {
    // In a vehicle. With no level's vehicle set (the level hands the player one at run time,
    // or a city car was taken), the hidden body riding in it marks where the player is.
    target = PlayerBike ? PlayerBike.get() : playerBody();
  }
  // The comparison is strict: at exactly `Dis` the vehicle is not caught yet.
  if (target && Vector3::distance(here, target->position()) < Dis) ChaseComplete();
}

// The root stays where the level put it; the body below it is what walks (and rides).
Transform* CheckDistance::playerBody() const {
  if (!Player) return nullptr;
  return Player->childCount() > 0 ? Player->getChild(0) : Player.get();
}

// The markers are hidden before the `isout` test, so a repeated call hides them again but starts
// no second hand-over.
void CheckDistance::ChaseComplete() {
  LevelManager* level = LevelManager::Instance(runtime());
  level::setActive(Point, false);
  if (level) {
    for (const Ref<Transform>& point : level->CarPoints) {
      if (point) point->gameObject().setActive(false);
    }
  }
  LevelsScript* script = LevelsScript::Instance(runtime());
  if (script && !script->isMissionPointsOff) script->OffMissionPoints();
  if (isout) return;
  isout = true;
  // Without a level manager the player counts as on foot.
  const bool onFoot = level ? level->IsEqipedMode : true;
  if (onFoot && Gangsters) {
    auto& fader = runtime().service<kits::ScreenFader>();
    startRoutine(fader.fadeOutRunFadeIn(kFadeSeconds, HandOver(), kFadeSeconds), "HandOver");
  } else {
    startRoutine(HandOver(), "HandOver");
  }
}

Routine CheckDistance::HandOver() {
  co_await wait(0.1);
  Runtime& rt = runtime();
  const GameManager& game = GameManager::Instance(rt);
  LevelManager* level = LevelManager::Instance(rt);
  LevelsScript* script = LevelsScript::Instance(rt);
  const bool pureChase = script && script->isOnlyChase;
  if (game.currentMode == kHelicopterMode && level) level::setActive(level->heleCutScene, false);
  if (level && !level->IsEqipedMode && !pureChase) {
    // Level 4 of modes 2 and 5 gets out 1.1 s after the start of this routine, the other cases
    // after 0.1 s.
    if ((game.currentMode == 2 || game.currentMode == 5) && game.CurrentLevel == 4) co_await wait(1.0);
    if (level->convertToFPSbtn) {
      // Getting out goes through the button's own press, so what is wired to the button runs here
      // too.
      if (auto* getOut = level->convertToFPSbtn->getComponent<ui::Button>()) getOut->press();
    }
  }
  level::setActive(Arrow, false);
  if (isBusLevel && bus) {
    stopVehicle(bus->gameObject());
  } else {
    stopVehicle(gameObject());
  }
  if (auto* marker = gameObject().getComponent<kits::MiniMapItem>()) marker->DestroyItem();
  if (pureChase) {
    if (Transform* parent = transform().parent()) {
      for (Transform* sibling : parent->children()) {
        // This object is spared because NextMission() still has to run on it.
        if (sibling != &transform()) rt.destroy(&sibling->gameObject());
      }
    }
    if (level) level::setActive(level->bustured, true);
    // The freeze lasts until NextMission() lifts it.
    if (PlayerBike) level::setKinematic(&PlayerBike->gameObject(), true);
    invoke("NextMission", kNextMissionDelay);
  } else if (Gangsters) {
    // Only the direct children are switched on; the state of `Gangsters` itself is left alone.
    for (Transform* gangster : Gangsters->transform().children()) gangster->gameObject().setActive(true);
  }
}

void CheckDistance::NextMission() {
  if (LevelManager* level = LevelManager::Instance(runtime())) level::setActive(level->bustured, false);
  if (PlayerBike) level::setKinematic(&PlayerBike->gameObject(), false);
  if (LevelsScript* script = LevelsScript::Instance(runtime())) script->OnMissionComplete();
  // The delay counts from here, so the object goes about 6 s after the hand-over: 3 s until this
  // call and 3 s more.
  runtime().destroy(&gameObject(), kNextMissionDelay);
}

void CheckDistance::reflect(TypeBuilder<CheckDistance>& t) {
  // HandOver() schedules "NextMission" by name, so renaming the method means changing the string
  // there and the one registered here.
  t.field("Player", &CheckDistance::Player)
      .field("PlayerBike", &CheckDistance::PlayerBike)
      .field("Dis", &CheckDistance::Dis)
      .field("Gangsters", &CheckDistance::Gangsters)
      .field("Arrow", &CheckDistance::Arrow)
      .field("isBusLevel", &CheckDistance::isBusLevel)
      .field("bus", &CheckDistance::bus)
      .field("Point", &CheckDistance::Point)
      .field("isout", &CheckDistance::isout)
      .method("ChaseComplete", &CheckDistance::ChaseComplete)
      .method("NextMission", &CheckDistance::NextMission);
}

}  // namespace bv
