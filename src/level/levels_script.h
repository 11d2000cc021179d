#pragma once
// A level's mission script: an ordered list of missions, each a group of objective objects
// with its own instruction pages. Objectives are completed by kills, chases and triggers;
// when the last mission is done the level is won, or in free mode the mission copy removes
// itself and the player roams again.

#include <vector>

#include "level/instructions.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace bv {

struct MissionDetail {
  BV_RECORD(MissionDetail)
  Ref<GameObject> mission;        // its children are the mission's objective objects
  Ref<GameObject> missionPoints;  // waypoint markers; optional
  std::vector<Instructions> missionDiscription;
  static void reflect(TypeBuilder<MissionDetail>& t);
};

class LevelsScript : public Behaviour {
  BV_COMPONENT(LevelsScript, Behaviour)
 public:
  // The mission script of the scene, looked up among the active ones on first use; cleared
  // when that script is disabled or destroyed. Null when there is none.
  static LevelsScript* Instance(Runtime& runtime);

  bool isOnlyChase = false;
  bool isBusLevel = false;
  Ref<Transform> bus;
  std::vector<MissionDetail> missionsDetail;
  int currentMission = 0;
  int currentMissionObjectives = 0;  // the level's objective count until the first mission
  Ref<Transform> cutSceneCamPosition;
  Ref<GameObject> Civilians;
  float CutsceneTime = 5.0f;
  bool isMissionPointsOff = false;

  void EnemyKilled();
  void OnMissionObjectiveComplete();
  void NextObjectiveOn(bool isPolicePoint);
  void OnMissionComplete();
  void OffMissionPoints();
  void OnBus();
  void InitForLevel1();
  void Initilize();

  // The running mission; null once every mission is done or when there are none.
  [[nodiscard]] MissionDetail* runningMission();

  void start() override;
  void onDisable() override;
  void onDestroy() override;

  static void reflect(TypeBuilder<LevelsScript>& t);

 private:
  Routine MissionScriptStart();
  Routine IntroduceLater();
  void startMission(MissionDetail& detail);
  void setBusDriving(bool driving);
  void forgetInstance();
};

}  // namespace bv
