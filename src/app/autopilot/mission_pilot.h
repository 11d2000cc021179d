#pragma once
// The free-mode (mode 4) pilot: closes the free-mode panel, waits for the phone call, accepts
// it, and completes the mission it was offered by doing what the mission shows: shooting the
// enemies in it, walking into its coins, gates and pick-ups, and chasing a fleeing car in a
// city car taken from the kerb (on foot when none stands within reach).
// It reports the mission done when the mission-complete pop-up shows; stepped on while the
// pop-up is up, it closes it and takes the next call. Where the autopilot's run answers the
// panels itself, the pilot plays whatever mission is running when it is stepped.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/autopilot/driving_pilot.h"
#include "app/autopilot/level_pilot.h"
#include "app/autopilot/pilot_skills.h"
#include "app/autopilot/street_grid.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"

namespace bv {
class GameObject;
}

namespace bv::app::autopilot {

class MissionPilot : public LevelPilot {
 public:
  static constexpr const char* kCarIn = "HUD/Weapons/CarIn";
  static constexpr const char* kCarOut = "HUD/Weapons/CarOut";

  void step(PilotContext& context) override;
  std::string problem() const override { return problem_; }
  bool missionDone() const override { return done_; }
  std::string playedHow() const override { return drove_ ? "by car" : "on foot"; }

  // The missions taken on so far (their content objects' names), in order.
  const std::vector<std::string>& missionsTaken() const { return taken_; }

 private:
  // What the running mission asks for, as the player sees it.
  struct Objectives {
    std::vector<GameObject*> enemies;  // alive, to be shot
    std::vector<GameObject*> places;   // coins, gates, pick-ups to walk into
    std::vector<GameObject*> runners;  // vehicles to catch
    std::vector<GameObject*> supplies; // ammunition lying in the mission
  };

  void act();
  bool handlePanels();
  GameObject* runningMission();
  Objectives objectivesOf(GameObject& mission);
  void fight(const std::vector<GameObject*>& enemies);
  void visit(const std::vector<GameObject*>& places);
  void runDown(GameObject& runner);
  // Where a fleeing vehicle will be, seen from its last moves, `ahead` seconds on at most.
  Vector3 runnerAhead(GameObject& runner, float ahead);
  // Walks to the nearest city car standing still within reach and gets in once the button
  // shows; false when there is none to take.
  bool takeCityCar();
  Vector3 overtaking(const GameObject& car, const GameObject& runner, Vector3 goal) const;
  void leaveCityCar();
  bool pressSwitch(const char* button);
  GameObject* nearest(const std::vector<GameObject*>& objects) const;
  bool walk(Vector3 goal, float within, bool running);
  // Rounds shown on the HUD, in the gun and in reserve together; nullopt when not shown.
  std::optional<int> ammunitionShown() const;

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
  // City cars as last seen, to tell the parked ones from the traffic.
  std::vector<std::pair<const GameObject*, Vector3>> carsSeen_;
  Driver driver_;
  std::optional<StreetGrid> streets_;
  bool streetsRead_ = false;
  bool drove_ = false;
  double lastSwitchPress_ = -1.0;
  double leavingSince_ = -1.0;  // trying to get out of the city car since then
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
