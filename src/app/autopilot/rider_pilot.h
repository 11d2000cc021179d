#pragma once
// The pilot of modes 1 and 2 with the level's vehicle: the missions that are ridden (a
// checkpoint run of gates to a finish line, a chase of a getaway car, the escort of a bus to
// its stop) are ridden on the garage's bike or car that
// stands at the start, and the fights are fought on foot by the soldier. It gets in where a
// player would (walking to the parked vehicle, pressing Get in once it shows), gets out
// (Get out) when a fight follows or the ride is held up, and remembers how the level was
// played for the summary.

#include <optional>
#include <string>

#include "app/autopilot/driving_pilot.h"
#include "app/autopilot/level_pilot.h"
#include "app/autopilot/pilot_skills.h"
#include "app/autopilot/soldier_pilot.h"

namespace bv::app::autopilot {

class RiderPilot : public LevelPilot {
 public:
  static constexpr const char* kGetIn = "HUD/Weapons/GetIn";
  static constexpr const char* kGetOut = "HUD/Weapons/GetOut";
  static constexpr const char* kGarage = "Vehicles/Garage";

  void step(PilotContext& context) override;
  std::string problem() const override;
  std::string playedHow() const override { return rode_.empty() ? "on foot" : "by " + rode_; }

 private:
  // Where a ridden mission (a checkpoint run, a chase, an escort) leads now; none while the
  // running mission is a fight.
  std::optional<Vector3> riddenGoal(const std::string& levelPath) const;
  std::optional<Vector3> chaseGoal(const std::string& levelPath) const;
  // Heads for the vehicle on foot, or gets in once the button shows; false with no vehicle.
  bool boardVehicle();
  bool blocked(const GameObject& vehicle, Vector3 goal);

  SoldierPilot soldier_;
  PilotSkills skills_;
  Driver driver_;
  double lastPress_ = -1.0;
  double onFootUntil_ = -1.0;  // held up on the ride: the soldier plays until then
  Vector3 progressGoal_;
  float bestDistance_ = 0.0f;
  double progressSince_ = 0.0;
  std::string rode_;  // "bike" or "car" once the level's vehicle was ridden
  std::string problem_;
};

}  // namespace bv::app::autopilot
