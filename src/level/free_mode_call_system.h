#pragma once
// The free-mode phone: some seconds after the free-mode panel closes, a call offers the next
// mission template; accepting it (or letting the call end) starts the mission, declining it
// brings the next offer `waitTime` seconds later. No call comes while a mission runs.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace bv {

class LevelsScript;

// A mission template offered by a call.
struct Mission {
  BV_RECORD(Mission)
  Ref<LevelsScript> mission;  // the template's mission script
  static void reflect(TypeBuilder<Mission>& t);
};

class FreeModeCallSystem : public Behaviour {
  BV_COMPONENT(FreeModeCallSystem, Behaviour)
 public:
  // The call system of the scene, set when it is created; null when there is none.
  static FreeModeCallSystem* Instance(Runtime& runtime);

  int time = 0;  // seconds counted towards the next call
  Ref<GameObject> CallUI;
  int waitTime = 10;
  std::vector<Mission> missions;
  int r = 0;  // the template the next call offers
  bool CalActive = false;

  void StartTimer();
  void StopTimer();
  void Timer();
  void CallSend();
  void callAccepted();
  void CallEnded();
  void CallDecline();
  void ActivatedMission();

  void awake() override;

  static void reflect(TypeBuilder<FreeModeCallSystem>& t);
};

}  // namespace bv
