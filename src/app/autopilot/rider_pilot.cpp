#include "app/autopilot/rider_pilot.h"

#include "app/autopilot/gameplay_panels.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace bv::app::autopilot {

namespace {
constexpr double kRiderPressInterval = 0.5;  // s between presses of a switch button
constexpr float kRiderBoardingReach = 2.5f;  // m from the parked vehicle: the button shows
}  // namespace

std::string RiderPilot::problem() const { return problem_.empty() ? soldier_.problem() : problem_; }

bool RiderPilot::riddenMissionRunning(const std::string& levelPath) const {
  return Driver::nextCheckpoint(skills_, levelPath).has_value();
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

void RiderPilot::step(PilotContext& context) {
  const std::string levelPath =
      "Levels/Mode" + std::to_string(context.mode) + "/Level" + std::to_string(context.level);
  skills_.begin(context);
  const bool briefing = skills_.visibleObject(panels::kInstructions) != nullptr;
  GameObject* riding = Driver::riddenVehicle(skills_);
  const bool ridden = !briefing && riddenMissionRunning(levelPath);
  if (riding && ridden) {
    driver_.driveTo(skills_, *riding, *Driver::nextCheckpoint(skills_, levelPath), false);
    rode_ = context.mode == 2 ? "car" : "bike";
    skills_.end();
    return;
  }
  if (riding) {
    // A fight comes next (or a briefing is up): out of the vehicle, onto foot.
    skills_.setSticks(0.0f, -1.0f);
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
