#include "app/autopilot/driving_pilot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/autopilot/gameplay_panels.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/kits/car_boat_controller.h"
#include "platform/physics/rigidbody.h"

namespace bv::app::autopilot {

namespace {

constexpr float kCruiseKmh = 45.0f;      // on the straight
constexpr float kTurnKmh = 10.0f;        // while the goal lies well off the nose
constexpr float kFullLockDegrees = 35.0f;  // the goal this far off the nose: full steering
constexpr float kApproachKmhPerMetre = 0.8f;  // km/h more allowed per metre to the gate
constexpr float kCornerDegrees = 45.0f;    // a new gate this far off the nose is round a corner
constexpr float kCornerOvershoot = 1.0f;   // m past the last gate: the crossing's middle
constexpr float kBackUpDegrees = 55.0f;  // a goal further off the nose is backed round to
constexpr float kTurnLead = 0.6f;        // s of the present turn rate counted as turned
constexpr float kStuckSeconds = 1.5f;    // no progress this long: back off and turn away
constexpr float kReverseSeconds = 1.2f;  // each leg of a turn on the spot
constexpr float kManoeuvreThrottle = 0.6f;
constexpr float kFlightHeight = 2.5f;    // m above the gates' ground: below their 4 m top

bool drivingStartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Signed flat angle from `forward` to `to`, degrees, positive to the right (clockwise from
// above, as the engine's yaw).
float flatAngle(Vector3 forward, Vector3 to) {
  const float a = std::atan2(forward.x, forward.z);
  const float b = std::atan2(to.x, to.z);
  float d = (b - a) * 57.29578f;
  while (d > 180.0f) d -= 360.0f;
  while (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace

GameObject* Driver::riddenVehicle(const PilotSkills& skills) {
  // The hidden player rides below the vehicle's body; a player on foot has a visible body.
  if (skills.playerBody()) return nullptr;
  GameObject* root = skills.context().runtime.findIncludingInactive("PlayerMain");
  for (Transform* t = root ? root->transform().parent() : nullptr; t; t = t->parent()) {
    if (t->gameObject().getComponent<Rigidbody>()) return &t->gameObject();
  }
  return nullptr;
}

std::optional<Vector3> Driver::nextCheckpoint(const PilotSkills& skills, const std::string& levelPath) {
  // Passing a gate shows the next one, and the finish line after the last: the newest gate
  // shown is the one to ride through (a gate's own marker may stay on where the boat passes
  // below it).
  GameObject* level = skills.visibleObject(levelPath);
  for (GameObject* mission : PilotSkills::visibleChildren(level)) {
    if (!drivingStartsWith(mission->name(), "Mission")) continue;
    std::optional<Vector3> gate;
    for (GameObject* item : PilotSkills::visibleChildren(mission)) {
      if (item->name() == "Finish") return item->transform().position();
      if (drivingStartsWith(item->name(), "Gate")) gate = item->transform().position();
    }
    if (gate) return gate;
  }
  return std::nullopt;
}

void Driver::driveTo(PilotSkills& skills, GameObject& vehicle, Vector3 goal, bool flying) {
  const Transform& t = vehicle.transform();
  const double now = skills.now();
  Vector3 forward = t.forward();
  forward.y = 0;
  if (lastTime_ >= 0 && now > lastTime_ && t.position() == lastPosition_) {
    // No physics step ran this frame: nothing new to read.
  } else if (lastTime_ >= 0 && now > lastTime_) {
    const float dt = static_cast<float>(now - lastTime_);
    velocity_ = (t.position() - lastPosition_) / dt;
    yawRate_ = flatAngle(lastForward_, forward) / dt;
  } else {
    velocity_ = Vector3::zero();
    yawRate_ = 0.0f;
    progressTime_ = now;
  }
  if (t.position() != lastPosition_ || lastTime_ < 0) {
    lastPosition_ = t.position();
    lastForward_ = forward;
    lastTime_ = now;
  }
  const float speed = Vector3::dot(velocity_, forward.normalized()) * 3.6f;  // km/h
  if (flying) {
    fly(skills, t.position(), forward, goal);
  } else {
    drive(skills, t.position(), forward, speed, goal, vehicle.getComponent<kits::BoatController>() != nullptr);
  }
}

void Driver::drive(PilotSkills& skills, Vector3 position, Vector3 forward, float speed, Vector3 goal,
                   bool floating) {
  const double now = skills.now();
  // A gate that shows round a corner as the nose reaches the last one: first on to the middle
  // of the crossing, a few metres past the gate just passed, so a long vehicle turns there
  // instead of into the corner's wall.
  if (!(goal == goal_)) {
    Vector3 heading = forward.normalized();
    Vector3 ahead = goal - position;
    ahead.y = 0;
    if (roundsCorners_ && goal_set_ && std::abs(flatAngle(forward, ahead)) > kCornerDegrees) {
      via_ = goal_ + heading * kCornerOvershoot;
      viaActive_ = true;
    } else {
      viaActive_ = false;
    }
    goal_ = goal;
    goal_set_ = true;
  }
  if (viaActive_) {
    Vector3 left = via_ - position;
    left.y = 0;
    if (left.magnitude() < 2.5f || Vector3::dot(left, forward) < 0.0f) {
      viaActive_ = false;
    } else {
      goal = via_;
    }
  }
  Vector3 to = goal - position;
  to.y = 0;
  const float off = flatAngle(forward, to);
  if (std::abs(speed) > 3.0f) progressTime_ = now;
  if (now < manoeuvreUntil_) {
    skills.setSticks(manoeuvreSteer_, manoeuvreThrottle_);
    return;
  }
  const bool stuck = now - progressTime_ > kStuckSeconds;
  // The goal well behind the shoulder (a gate round a corner, for a long truck), or stuck
  // against a wall, a kerb or a passer-by: turn on the spot as a driver would, backing up
  // with the wheels turned away from the goal (which swings the nose round towards it), then
  // forward with them turned towards it, and again while the goal is still that far round.
  // A boat only backs off, rudder the other way.
  if (stuck || (!floating && std::abs(off) > kBackUpDegrees)) {
    if (!stuck && speed > 3.0f) {
      skills.setSticks(0.0f, -1.0f);  // brakes
      return;
    }
    backing_ = floating || !backing_;
    const float towards = off > 0 ? 1.0f : -1.0f;
    manoeuvreThrottle_ = backing_ ? -1.0f : kManoeuvreThrottle;
    manoeuvreSteer_ = backing_ ? -towards : towards;
    manoeuvreUntil_ = now + kReverseSeconds;
    progressTime_ = manoeuvreUntil_;
    skills.setSticks(manoeuvreSteer_, manoeuvreThrottle_);
    return;
  }
  backing_ = false;
  // Steer by the angle still to turn, less what the turn already under way will take (a
  // boat's hull keeps turning after the rudder is straight).
  const float steer = std::clamp((off - kTurnLead * yawRate_) / kFullLockDegrees, -1.0f, 1.0f);
  // Slow into each gate: the next one (round a corner, perhaps) shows only once it is passed.
  const float approach = kTurnKmh + kApproachKmhPerMetre * to.magnitude();
  const float wanted = std::abs(off) > 25.0f ? kTurnKmh : std::min(kCruiseKmh, approach);
  float throttle = 1.0f;
  if (speed > wanted + 5.0f) {
    throttle = -0.6f;  // brakes while rolling forward
  } else if (speed > wanted) {
    throttle = 0.0f;
  }
  skills.setSticks(steer, throttle);
}

void Driver::fly(PilotSkills& skills, Vector3 position, Vector3 forward, Vector3 goal) {
  Vector3 to = goal - position;
  const float climb = goal.y + kFlightHeight - position.y;
  to.y = 0;
  const float off = flatAngle(forward, to);
  // Lift: the rotor's pull is changed a little each step by the stick, so steer it by the
  // height still to climb and damp it by the climb rate.
  const float lift = std::clamp(0.4f * climb - 1.2f * velocity_.y, -1.0f, 1.0f);
  // Yaw turns the nose with the negative stick to the right (the flight model's torque).
  const float yaw = std::clamp(-off / 45.0f, -1.0f, 1.0f);
  const bool airborne = position.y > goal.y + 1.0f;
  const float ahead = airborne && std::abs(off) < 30.0f ? 1.0f : 0.0f;
  skills.setSticks(yaw, lift, ahead, 0.0f);
}

std::string DrivingPilot::levelPath() const {
  const PilotContext& c = skills_.context();
  return "Levels/Mode" + std::to_string(c.mode) + "/Level" + std::to_string(c.level);
}

void DrivingPilot::step(PilotContext& context) {
  skills_.begin(context);
  if (skills_.visibleObject(panels::kInstructions)) {
    if (skills_.now() - lastBriefingPress_ >= 0.25) {
      lastBriefingPress_ = skills_.now();
      if (skills_.buttonReady(panels::kMissionContinue)) skills_.press(panels::kMissionContinue);
    }
  } else if (GameObject* vehicle = Driver::riddenVehicle(skills_)) {
    if (std::optional<Vector3> goal = Driver::nextCheckpoint(skills_, levelPath())) {
      driver_.driveTo(skills_, *vehicle, *goal, context.mode == 6);
      problem_.clear();
      how_ = context.mode == 3 ? "by boat" : context.mode == 5 ? "by truck" : context.mode == 6 ? "by helicopter" : "by bike";
    } else {
      problem_ = "no gate or finish line in sight";
    }
  } else {
    problem_ = "not in the level's vehicle";
  }
  skills_.end();
}

}  // namespace bv::app::autopilot
