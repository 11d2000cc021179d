#pragma once
// The autopilot's driver: rides the vehicle the player sits in through a level's checkpoint
// gates to its finish line, with the sticks a player has ("Vertical" throttle and brake,
// "Horizontal" steering; in the helicopter "Vertical" lift, "Horizontal" yaw and "Mouse X"
// forward). It sees what a player sees: the vehicle around the player (the object the hidden
// player rides in), the gate showing its marker next, the finish line.
//
// `DrivingPilot` plays the levels of the vehicle modes (3, 5, 6, 7), which start with the
// player aboard; the rider pilot of modes 1 and 2 uses its `Driver` for the ridden missions.

#include <optional>
#include <string>

#include "app/autopilot/level_pilot.h"
#include "app/autopilot/pilot_skills.h"

namespace bv {
class GameObject;
}

namespace bv::app::autopilot {

class Driver {
 public:
  // The vehicle the player rides (the object carrying the hidden player), or null on foot.
  static GameObject* riddenVehicle(const PilotSkills& skills);
  // Where the running mission's next gate (the first showing its marker) or else its finish
  // line is, below the level object at `levelPath`; nullopt when neither shows.
  static std::optional<Vector3> nextCheckpoint(const PilotSkills& skills, const std::string& levelPath);

  // One frame of driving `vehicle` towards `goal` (flying when `flying`).
  void driveTo(PilotSkills& skills, GameObject& vehicle, Vector3 goal, bool flying);
  // Hands off the sticks (on foot again).
  void reset() { lastTime_ = -1.0; }
  // Whether a new goal far off the nose is driven to through the middle of the crossing just
  // passed (on by default: gates round a corner); a caller that plans its own turns clears it.
  void setRoundsCorners(bool on) { roundsCorners_ = on; }

 private:
  // A boat (`floating`) turns on its rudder alone; a wheeled vehicle may back round.
  void drive(PilotSkills& skills, Vector3 position, Vector3 forward, float speed, Vector3 goal, bool floating);
  void fly(PilotSkills& skills, Vector3 position, Vector3 forward, Vector3 goal);

  Vector3 goal_;  // the gate being driven to
  bool goal_set_ = false;
  Vector3 via_;  // a point to pass first, on the way round a corner
  bool viaActive_ = false;
  bool roundsCorners_ = true;
  Vector3 lastPosition_;
  double lastTime_ = -1.0;
  Vector3 velocity_;
  Vector3 lastForward_;
  float yawRate_ = 0.0f;  // degrees per second, to the right
  double progressTime_ = 0.0;  // last time the vehicle was found moving
  double manoeuvreUntil_ = -1.0;  // a leg of a turn on the spot runs until then
  float manoeuvreSteer_ = 0.0f;
  float manoeuvreThrottle_ = 0.0f;
  bool backing_ = false;  // the last leg went backwards
};

class DrivingPilot : public LevelPilot {
 public:
  void step(PilotContext& context) override;
  std::string problem() const override { return problem_; }
  std::string playedHow() const override { return how_; }

 private:
  std::string levelPath() const;

  PilotSkills skills_;
  Driver driver_;
  double lastBriefingPress_ = -1.0;
  std::string problem_;
  std::string how_ = "on foot";
};

}  // namespace bv::app::autopilot
