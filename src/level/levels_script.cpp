/*
 * Leads the player through a level's missions in order: it shows a mission's instructions,
 * switches its objects on, counts its objectives down and moves to the next. A routine begun in
 * start introduces the first mission; after that, kills and reached objectives lower
 * currentMissionObjectives until OnMissionComplete advances currentMission. Past the last mission
 * it either hands a free-mode player back to mission selection and destroys itself, or tells
 * LevelManager that the level's objectives are done. Control also comes back from LevelManager,
 * which calls OnBus when the instructions panel closes.
 */
#include "level/levels_script.h"

#include "level/game_manager.h"
#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "level/links/ai_car_driver.h"
#include "platform/core/reflect.h"
#include "platform/math/saturating.h"
#include "platform/physics/rigidbody.h"
#include "services/custom_analytics.h"

namespace bv {

using level::setActive;

namespace {
// Leaves two seconds for the voice-over and badge before the kill counts.
constexpr float kEnemyKilledDelay = 2.0f;
constexpr float kInitForLevel1Delay = 2.0f;
}  // namespace

// Returns the registered script, or searches the scene and registers what it finds so that later
// calls skip the search. The result is null when the scene has no script.
LevelsScript* LevelsScript::Instance(Runtime& runtime) {
  if (auto* registered = runtime.registeredInstance<LevelsScript>()) return registered;
  LevelsScript* found = runtime.findObjectOfType<LevelsScript>();
  if (found) runtime.registerInstance(found);
  return found;
}

void LevelsScript::forgetInstance() {
  // Clears the registration only when it is this object's, so a script on its way out cannot
  // unregister its successor.
  if (runtime().registeredInstance<LevelsScript>() == this) {
    runtime().registerInstance<LevelsScript>(nullptr);
  }
}

void LevelsScript::onDisable() { forgetInstance(); }
void LevelsScript::onDestroy() { forgetInstance(); }

// Null means the index lies outside the list; OnMissionComplete takes that as the end of the
// missions. The pointer goes into missionsDetail, so it must not be kept across changes to that
// list.
MissionDetail* LevelsScript::runningMission() {
  if (currentMission < 0 || currentMission >= static_cast<int>(missionsDetail.size())) return nullptr;
  return &missionsDetail[static_cast<size_t>(currentMission)];
}

void LevelsScript::start() { startRoutine(MissionScriptStart(), "MissionScriptStart"); }

Routine LevelsScript::MissionScriptStart() {
  if (LevelManager* level = LevelManager::Instance(runtime())) {
    // Uses the value set in advance, before Initilize replaces it with the first mission's child
    // count. The level timer runs only while Objectives is at least 1.
    level->Objectives = currentMissionObjectives;
  }
  if (isBusLevel && bus) bus->gameObject().setActive(true);
  co_await wait(0.01);
  Initilize();
  co_await wait(CutsceneTime);
  if (LevelManager* level = LevelManager::Instance(runtime())) level->HideInGameInstruction();
}

// The panel comes before the camera on purpose of order: a mission without pages closes it at
// once, which calls OnBus and clears cutSceneCamPosition, so the camera block below is skipped.
void LevelsScript::Initilize() {
  MissionDetail* detail = runningMission();
  if (!detail) return;  // a script without missions has nothing to introduce
  LevelManager* level = LevelManager::Instance(runtime());
  if (level) level->ShowInGameInstruction(detail->missionDiscription);
  // A child of the mission object stands for one objective: four children make four. A missing
  // object gives 0, and the first completion then ends the mission.
  currentMissionObjectives = detail->mission ? detail->mission->transform().childCount() : 0;
  startMission(*detail);
  if (cutSceneCamPosition && level && level->CutSceneCam) {
    Transform& cam = level->CutSceneCam->transform();
    // Parented with a zero local position and rotation, the camera sits exactly on its mount.
    cam.setParent(cutSceneCamPosition.get(), false);
    cam.setLocalPosition(Vector3{});
    cam.setLocalRotation(Quaternion::identity());
    setActive(level->PlayerMain, true);
    setActive(level->CutSceneCam, true);
  }
}

void LevelsScript::startMission(MissionDetail& detail) {
  isMissionPointsOff = false;
  setActive(detail.mission, true);
  setActive(detail.missionPoints, true);
}

void LevelsScript::setBusDriving(bool driving) {
  if (!bus) return;
  if (auto* driver = bus->gameObject().getComponent<AiCarDriver>()) driver->setDriving(driving);
  // The body is kinematic while parked and is given over to physics when the bus drives.
  if (auto* body = bus->gameObject().getComponent<Rigidbody>()) body->setKinematic(!driving);
}

// Runs whenever the instructions panel closes. The bus part may repeat; the camera part stops once
// cutSceneCamPosition has been cleared.
void LevelsScript::OnBus() {
  if (isBusLevel) setBusDriving(true);
  if (!cutSceneCamPosition) return;
  LevelManager* level = LevelManager::Instance(runtime());
  if (level && level->CutSceneCam) {
    // The camera belongs to the manager, so it is taken off the mount before the mount is switched
    // off.
    level->CutSceneCam->transform().setParent(nullptr);
    level->CutSceneCam->setActive(false);
  }
  if (level) setActive(level->PlayerMain, true);
  cutSceneCamPosition->gameObject().setActive(false);
  cutSceneCamPosition = nullptr;  // the camera move happens once
  setActive(Civilians, false);
}

void LevelsScript::EnemyKilled() {
  if (LevelManager* level = LevelManager::Instance(runtime())) {
    level->PlayEnemyKilledVoiceOver();
    level->ShowBadgeOnEnemyKill();
  }
  // Looked up by text, so the name must match the method registered in reflect.
  invoke("OnMissionObjectiveComplete", kEnemyKilledDelay);
}

void LevelsScript::OnMissionObjectiveComplete() {
  currentMissionObjectives = saturatingAdd(currentMissionObjectives, -1);
  if (currentMissionObjectives <= 0) OnMissionComplete();
}

// Like OnMissionObjectiveComplete, but it also switches on the next objective's object.
void LevelsScript::NextObjectiveOn(bool /*isPolicePoint*/) {
  MissionDetail* detail = runningMission();
  if (detail && detail->mission && currentMissionObjectives > 1) {
    Transform& group = detail->mission->transform();
    // Relies on the count having started at childCount and not yet being lowered. With four
    // children, 4 remaining gives index 1, 3 gives 2 and 2 gives 3; at 1 remaining the index would
    // be 4, past the end, hence the check above.
    if (Transform* next = group.getChild(group.childCount() - currentMissionObjectives + 1)) {
      next->gameObject().setActive(true);
    }
  }
  currentMissionObjectives = saturatingAdd(currentMissionObjectives, -1);
  if (currentMissionObjectives <= 0) OnMissionComplete();
}

void LevelsScript::OnMissionComplete() {
  Runtime& rt = runtime();
  // Advanced first, so runningMission below already refers to the next mission.
  currentMission = saturatingAdd(currentMission, 1);
  LevelManager* level = LevelManager::Instance(rt);
  if (MissionDetail* next = runningMission()) {
    if (level) level->ShowInGameInstruction(next->missionDiscription);
    currentMissionObjectives = next->mission ? next->mission->transform().childCount() : 0;
    startMission(*next);
    return;
  }
  GameManager& game = GameManager::Instance(rt);
  if (game.currentMode == GameManager::kFreeMode) {
    // Logged before the counter goes up, so the event carries the number of the mission just
    // finished.
    CustomAnalytics::logDesignEvent(rt, "Free_Mode_Mission_Complete" + std::to_string(game.FreeModeCount));
    game.FreeModeCount = saturatingAdd(game.FreeModeCount, 1);
    if (level) {
      setActive(level->FreeMode, true);
      level->ShowInstructionForFreeMode();
    }
    rt.destroy(&gameObject());
    return;
  }
  if (level) {
    // Set before OnLevelCheck so that the check sees no objectives left; it also stops GameTimer
    // from taking off more time.
    level->Objectives = 0;
    level->OnLevelCheck();
  }
}

// Lasts for the current mission; startMission clears the flag and shows the next mission's points.
void LevelsScript::OffMissionPoints() {
  isMissionPointsOff = true;
  if (MissionDetail* detail = runningMission()) setActive(detail->missionPoints, false);
}

Routine LevelsScript::IntroduceLater() {
  co_await wait(kInitForLevel1Delay);
  Initilize();
}

void LevelsScript::InitForLevel1() { startRoutine(IntroduceLater(), "InitForLevel1"); }

void MissionDetail::reflect(TypeBuilder<MissionDetail>& t) {
  t.field("mission", &MissionDetail::mission)
      .field("missionPoints", &MissionDetail::missionPoints)
      .field("missionDiscription", &MissionDetail::missionDiscription);
}

void LevelsScript::reflect(TypeBuilder<LevelsScript>& t) {
  // The preset currentMissionObjectives reaches the manager's Objectives in MissionScriptStart,
  // but Initilize overwrites it here as soon as a mission exists.
  t.field("isOnlyChase", &LevelsScript::isOnlyChase)
      .field("isBusLevel", &LevelsScript::isBusLevel)
      .field("bus", &LevelsScript::bus)
      .field("missionsDetail", &LevelsScript::missionsDetail)
      .field("currentMission", &LevelsScript::currentMission)
      .field("currentMissionObjectives", &LevelsScript::currentMissionObjectives)
      .field("cutSceneCamPosition", &LevelsScript::cutSceneCamPosition)
      .field("Civilians", &LevelsScript::Civilians)
      .field("CutsceneTime", &LevelsScript::CutsceneTime)
      .field("isMissionPointsOff", &LevelsScript::isMissionPointsOff)
      .method("EnemyKilled", &LevelsScript::EnemyKilled)
      .method("OnMissionObjectiveComplete", &LevelsScript::OnMissionObjectiveComplete)
      .method("NextObjectiveOn", &LevelsScript::NextObjectiveOn)
      .method("OnMissionComplete", &LevelsScript::OnMissionComplete)
      .method("OffMissionPoints", &LevelsScript::OffMissionPoints)
      .method("OnBus", &LevelsScript::OnBus)
      .method("InitForLevel1", &LevelsScript::InitForLevel1)
      .method("Initilize", &LevelsScript::Initilize);
}

}  // namespace bv
