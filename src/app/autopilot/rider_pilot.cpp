#include "app/autopilot/rider_pilot.h"

#include "app/autopilot/gameplay_panels.h"
#include "level/check_distance.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace bv::app::autopilot {

namespace {
constexpr double kRiderPressInterval = 0.5;  // s between presses of a switch button
constexpr float kRiderBoardingReach = 2.5f;  // m from the parked vehicle: the button shows
constexpr float kRiderChaseLead = 4.0f;      // m ahead of a getaway car: where to aim
constexpr double kRiderHeldUpSeconds = 8.0;  // no metre nearer the goal this long: held up
constexpr double kRiderOnFootSeconds = 25.0; // then on foot for this long
}  // namespace

std::string RiderPilot::problem() const { return problem_.empty() ? soldier_.problem() : problem_; }

std::optional<Vector3> RiderPilot::riddenGoal(const std::string& levelPath) const {
  if (std::optional<Vector3> chased = chaseGoal(levelPath)) return chased;
  return Driver::nextCheckpoint(skills_, levelPath);
}

// A chase or an escort: the getaway car (a few metres ahead of where it is going) or the
// bus's stop, whichever the running mission shows with a catch distance.
std::optional<Vector3> RiderPilot::chaseGoal(const std::string& levelPath) const {
  GameObject* level = skills_.visibleObject(levelPath);
  for (GameObject* mission : PilotSkills::visibleChildren(level)) {
    if (mission->name().rfind("Mission", 0) != 0) continue;
    for (GameObject* item : PilotSkills::visibleChildren(mission)) {
      if (item->getComponent<CheckDistance>()) {
        const Transform& t = item->transform();
        return t.position() + t.forward() * kRiderChaseLead;
      }
    }
  }
  return std::nullopt;
}

bool RiderPilot::boardVehicle() {
  if (skills_.buttonReady(kGetIn)) {
    if (skills_.now() - lastPress_ >= kRiderPressInterval) {
      lastPress_ = skills_.now();
      skills_.press(kGetIn);
    }
    skills_.stopWalking();
    return true;
  }
  // The parked vehicle, where a player sees it standing.
  for (GameObject* vehicle : PilotSkills::visibleChildren(skills_.visibleObject(kGarage))) {
    skills_.walkTo(vehicle->transform().position(), kRiderBoardingReach);
    skills_.run();
    return true;
  }
  return false;
}

// No metre gained towards the goal for a while, though the driver turns and backs.
bool RiderPilot::blocked(const GameObject& vehicle, Vector3 goal) {
  const float distance = Vector3::distance(vehicle.transform().position(), goal);
  const double now = skills_.now();
  if (!(goal == progressGoal_) || distance < bestDistance_ - 1.0f) {
    progressGoal_ = goal;
    bestDistance_ = distance;
    progressSince_ = now;
  }
  return now - progressSince_ > kRiderHeldUpSeconds;
}

void RiderPilot::step(PilotContext& context) {
  const std::string levelPath =
      "Levels/Mode" + std::to_string(context.mode) + "/Level" + std::to_string(context.level);
  skills_.begin(context);
  if (skills_.visibleObject(panels::kInstructions)) {
    // A briefing to read: the soldier closes it (and, riding, touches no stick meanwhile).
    soldier_.step(context);
    return;
  }
  GameObject* riding = Driver::riddenVehicle(skills_);
  const std::optional<Vector3> goal = skills_.now() < onFootUntil_ ? std::nullopt : riddenGoal(levelPath);
  const bool ridden = goal.has_value();
  if (riding && ridden && blocked(*riding, *goal)) {
    // Held up (a guard standing in the street, a car across it): on foot from here for a
    // while, as a player would climb off and deal with it.
    onFootUntil_ = skills_.now() + kRiderOnFootSeconds;
  } else if (riding && ridden) {
    driver_.driveTo(skills_, *riding, *goal, false);
    rode_ = context.mode == 2 ? "car" : "bike";
    skills_.end();
    return;
  }
  if (riding) {
    // A fight comes next: roll to a stop (no reverse gear) and get out, onto foot.
    skills_.setSticks(0.0f, 0.0f);
    if (skills_.buttonReady(kGetOut) && skills_.now() - lastPress_ >= kRiderPressInterval) {
      lastPress_ = skills_.now();
      skills_.press(kGetOut);
    }
    skills_.end();
    return;
  }
  if (ridden && skills_.playerView() && boardVehicle()) {
    skills_.end();
    return;
  }
  driver_.reset();
  soldier_.step(context);
}

}  // namespace bv::app::autopilot
