#pragma once
// The free-mode (mode 4) pilot: closes the free-mode panel, waits for the phone call, accepts
// it, and completes the mission it was offered by doing what the mission shows: shooting the
// enemies in it, walking into its coins, gates and pick-ups, and running down a fleeing car.
// It reports the mission done when the mission-complete pop-up shows; stepped on while the
// pop-up is up, it closes it and takes the next call.

#include <set>
#include <string>
#include <vector>

#include "app/autopilot/level_pilot.h"
#include "app/autopilot/pilot_skills.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace bv {
class GameObject;
}

namespace bv::app::autopilot {

class MissionPilot : public LevelPilot {
 public:
  void step(PilotContext& context) override;
  std::string problem() const override { return problem_; }
  bool missionDone() const override { return done_; }

  // The missions taken on so far (their content objects' names), in order.
  const std::vector<std::string>& missionsTaken() const { return taken_; }

 private:
  // What the running mission asks for, as the player sees it.
  struct Objectives {
    std::vector<GameObject*> enemies;  // alive, to be shot
    std::vector<GameObject*> places;   // coins, gates, pick-ups to walk into
    std::vector<GameObject*> runners;  // vehicles to catch
  };

  void act();
  bool handlePanels();
  GameObject* runningMission();
  Objectives objectivesOf(GameObject& mission);
  void fight(const std::vector<GameObject*>& enemies);
  void visit(const std::vector<GameObject*>& places);
  void runDown(GameObject& runner);
  GameObject* nearest(const std::vector<GameObject*>& objects) const;
  bool walk(Vector3 goal, float within);

  PilotSkills skills_;
  bool inMission_ = false;
  bool done_ = false;
  std::string problem_;
  std::vector<std::string> taken_;
  Ref<GameObject> mission_;
  std::set<const GameObject*> visited_;
  bool runnerSeen_ = false;
  Vector3 runnerLast_;
  Vector3 runnerVelocity_;
  int trigger_ = 0;
  // Walking around what the nav mesh does not know of (a parked vehicle, a passer-by).
  Vector3 progressFeet_;
  double progressTime_ = 0;
  double lastWalk_ = -1;
  Vector3 detour_;
  double detourUntil_ = -1;
  bool detourLeft_ = true;
  double missionStart_ = 0;
};

}  // namespace bv::app::autopilot
