#include "app/autopilot/mission_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/autopilot/gameplay_panels.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_ai_agent.h"
#include "level/check_distance.h"
#include "level/levels_script.h"
#include "level/next_misson.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/ui/text.h"
#include "platform/kits/fps_ammo_pickup.h"

namespace bv::app::autopilot {

namespace {


// Shooting: close in to this range (or until the target is in sight), fire when the view is
// this close to the aim point.
constexpr float kMissionFightRange = 22.0f;
constexpr float kMissionCloseInTo = 12.0f;
constexpr float kMissionFireWithinDegrees = 2.0f;
// A place counts as entered once the body stands this close to its centre.
constexpr float kMissionPlaceReached = 1.0f;
// Below this many rounds (gun and reserve) a player fetches the ammunition lying nearby.
constexpr int kMissionLowAmmunition = 60;
// A walker heads this many seconds ahead of a fleeing vehicle, at most.
constexpr float kMissionLeadSeconds = 4.0f;
constexpr float kMissionRunSpeed = 8.0f;
// A driver heads for where a fleeing vehicle will be when it closes in at this speed (m/s).
constexpr float kMissionClosingSpeed = 10.0f;
// A car of the traffic this close ahead and within a lane of the nose is overtaken.
constexpr float kMissionOvertakeAhead = 9.0f;
constexpr float kMissionLane = 3.0f;
// A city car standing within this many metres is worth walking to for a chase.
constexpr float kMissionCarWalk = 120.0f;
// A city car that moved less than this since the last step stands still (parked).
constexpr float kMissionParkedMetres = 0.01f;
// The switch buttons' routines run for a while: one press per this many seconds.
constexpr double kMissionSwitchPressSeconds = 0.5;
// Leave car not pressable this long after a chase: the pilot says so.
constexpr double kMissionCannotLeaveSeconds = 5.0;
// The city car's reach trigger: the button shows this close to the car.
constexpr float kMissionCarReach = 2.5f;
// A walker that gains less than this in the stuck time steps aside for a moment.
constexpr float kMissionProgressMetres = 0.5f;
constexpr double kMissionStuckSeconds = 1.5;
constexpr float kMissionSideStep = 6.0f;
constexpr double kMissionDetourSeconds = 1.5;
// A mission not done after this long is going wrong.
constexpr double kMissionTooLongSeconds = 300.0;

Vector3 missionFlat(Vector3 v) {
  v.y = 0;
  return v;
}

// The centre a player aims at: a standing enemy's chest.
Vector3 missionAimPoint(const GameObject& enemy) {
  return enemy.transform().position() + Vector3{0, 1.2f, 0};
}

}  // namespace

void MissionPilot::step(PilotContext& context) {
  skills_.setSideStepWhenStuck(false);  // it steps aside in its own way (walk)
  skills_.begin(context);
  act();
  skills_.end();
}

void MissionPilot::act() {
  if (handlePanels()) return;
  GameObject* mission = runningMission();
  if (!mission) return;  // roaming: the next call has not come, or its mission is not up yet
  if (Driver::riddenVehicle(skills_) && objectivesOf(*mission).runners.empty()) {
    leaveCityCar();  // the chase is over: the rest is done on foot
    return;
  }
  if (!inMission_) {
    inMission_ = true;
    done_ = false;
    problem_.clear();
    visited_.clear();
    runnerSeen_ = false;
    drove_ = false;
    missionStart_ = skills_.now();
  }
  if (skills_.now() - missionStart_ > kMissionTooLongSeconds) {
    problem_ = "mission " + mission->name() + " not done after " +
               std::to_string(static_cast<int>(kMissionTooLongSeconds)) + " s";
  }
  Objectives goals = objectivesOf(*mission);
  std::optional<int> ammunition = ammunitionShown();
  const bool lowOnAmmunition = ammunition && *ammunition < kMissionLowAmmunition;
  if (!goals.enemies.empty() && lowOnAmmunition && !goals.supplies.empty()) {
    visit(goals.supplies);
  } else if (!goals.enemies.empty()) {
    fight(goals.enemies);
  } else if (!goals.places.empty()) {
    visit(goals.places);
  } else if (!goals.runners.empty()) {
    runDown(*goals.runners.front());
  }
}

// The free-mode panels: the introduction, the call, the mission texts and the mission-complete
// pop-up. True when a panel took this frame.
bool MissionPilot::handlePanels() {
  if (skills_.visibleObject(panels::kMissionCompletePopUp)) {
    if (inMission_) {
      inMission_ = false;
      done_ = true;  // reported this frame; the next step goes on to the next call
    } else if (skills_.buttonReady(panels::kMissionCompleteContinue)) {
      done_ = false;
      skills_.press(panels::kMissionCompleteContinue);
    }
    return true;
  }
  if (skills_.visibleObject(panels::kCallScreen)) {
    if (skills_.buttonReady(panels::kAcceptCall)) skills_.press(panels::kAcceptCall);
    return true;
  }
  if (skills_.visibleObject(panels::kInstructions)) {
    if (skills_.buttonReady(panels::kFreeModeContinue)) {
      skills_.press(panels::kFreeModeContinue);
    } else if (skills_.buttonReady(panels::kMissionContinue)) {
      skills_.press(panels::kMissionContinue);
    }
    return true;
  }
  return false;
}

// The content of the accepted mission: the one mission script live in the city.
GameObject* MissionPilot::runningMission() {
  if (GameObject* known = mission_.get(); known && known->activeInHierarchy()) return known;
  auto* script = skills_.context().runtime.findObjectOfType<LevelsScript>();
  if (!script) return nullptr;
  mission_ = Ref<GameObject>(&script->gameObject());
  taken_.push_back(script->gameObject().name());
  return mission_.get();
}

// What the running mission shows: the visible objects of its groups, by what they are.
MissionPilot::Objectives MissionPilot::objectivesOf(GameObject& mission) {
  Objectives goals;
  for (GameObject* group : PilotSkills::visibleChildren(&mission)) {
    for (GameObject* child : PilotSkills::visibleChildren(group)) {
      GameObject& object = *child;
      if (object.getComponent<EnemyAi>()) {
        goals.enemies.push_back(&object);  // a fallen gunman lies there until removed
      } else if (object.getComponent<EnemyAIAgent>()) {
        if (object.compareTag("Flesh")) goals.enemies.push_back(&object);  // untagged when dead
      } else if (object.getComponent<NextMisson>()) {
        if (!visited_.contains(&object)) goals.places.push_back(&object);
      } else if (object.getComponent<CheckDistance>()) {
        goals.runners.push_back(&object);
      } else if (object.getComponent<kits::FpsAmmoPickup>()) {
        if (!visited_.contains(&object)) goals.supplies.push_back(&object);
      }
    }
  }
  return goals;
}

GameObject* MissionPilot::nearest(const std::vector<GameObject*>& objects) const {
  Transform* body = skills_.playerBody();
  if (!body || objects.empty()) return objects.empty() ? nullptr : objects.front();
  const Vector3 feet = body->position();
  return *std::min_element(objects.begin(), objects.end(), [&](GameObject* a, GameObject* b) {
    return Vector3::distance(a->transform().position(), feet) <
           Vector3::distance(b->transform().position(), feet);
  });
}

// Closes in until the nearest enemy is in sight and in range, aims at it and fires; the
// trigger is pulled every other frame so that single-shot guns fire too.
void MissionPilot::fight(const std::vector<GameObject*>& enemies) {
  GameObject* target = nearest(enemies);
  Transform* body = skills_.playerBody();
  if (!target || !body) return;
  const Vector3 aim = missionAimPoint(*target);
  const float distance = missionFlat(target->transform().position() - body->position()).magnitude();
  const bool inSight = skills_.clearLineOfSight(aim, target);
  // Far off, the walk runs with the view ahead; nearer, it closes in with the view on the target.
  const bool farOff = distance > kMissionFightRange * 2.0f;
  if (!inSight || distance > kMissionFightRange) {
    walk(target->transform().position(), kMissionCloseInTo, farOff);
  } else {
    skills_.stopWalking();
  }
  if (farOff) return;
  const float offBy = skills_.aimAt(aim);
  std::optional<int> magazine = skills_.magazineShown();
  if (magazine && *magazine == 0) {
    skills_.reload();
    return;
  }
  const bool pull = (++trigger_ % 2) == 0;
  skills_.holdFire(inSight && distance <= kMissionFightRange && offBy < kMissionFireWithinDegrees && pull);
}

// Walks into the nearest place not entered yet.
void MissionPilot::visit(const std::vector<GameObject*>& places) {
  GameObject* place = nearest(places);
  Transform* body = skills_.playerBody();
  if (!place || !body) return;
  const Vector3 centre = place->transform().position();
  if (missionFlat(centre - body->position()).magnitude() <= kMissionPlaceReached) {
    visited_.insert(place);
    skills_.stopWalking();
    return;
  }
  walk(centre, kMissionPlaceReached * 0.5f, true);
}

Vector3 MissionPilot::runnerAhead(GameObject& runner, float ahead) {
  const Vector3 here = runner.transform().position();
  const float dt = static_cast<float>(skills_.context().runtime.time().deltaTime());
  if (dt > 0 && runnerSeen_) runnerVelocity_ = missionFlat(here - runnerLast_) / dt;
  runnerLast_ = here;
  runnerSeen_ = true;
  return here + runnerVelocity_ * ahead;
}

// A fleeing vehicle is chased in a city car: the one the player sits in, else the nearest
// standing at the kerb. With none in reach the walker heads for where the vehicle will be and
// stands in its way.
void MissionPilot::runDown(GameObject& runner) {
  if (GameObject* car = Driver::riddenVehicle(skills_)) {
    // Along the streets to where the car will be by the time this one gets there.
    drove_ = true;
    if (!streetsRead_) {
      streets_ = StreetGrid::read(skills_.context().runtime);
      streetsRead_ = true;
      driver_.setRoundsCorners(!streets_);
    }
    const Transform& driven = car->transform();
    const float distance = missionFlat(runner.transform().position() - driven.position()).magnitude();
    const Vector3 target = runnerAhead(runner, std::min(distance / kMissionClosingSpeed, kMissionLeadSeconds));
    const Vector3 goal = streets_ ? streets_->next(driven.position(), driven.forward(), target) : target;
    driver_.driveTo(skills_, *car, overtaking(*car, runner, goal), false);
    return;
  }
  driver_.reset();
  if (takeCityCar()) return;
  Transform* body = skills_.playerBody();
  if (!body) return;
  const float distance = missionFlat(runner.transform().position() - body->position()).magnitude();
  walk(runnerAhead(runner, std::min(distance / kMissionRunSpeed, kMissionLeadSeconds)), 0.5f, true);
}

// A car of the traffic just ahead, between the driver and the one it chases (or in the way
// of a turn), is passed on its left: the goal moves across by a lane while it is there.
Vector3 MissionPilot::overtaking(const GameObject& car, const GameObject& runner, Vector3 goal) const {
  const Transform& driven = car.transform();
  Vector3 forward = missionFlat(driven.forward());
  if (forward.magnitude() < 1e-3f) return goal;
  forward = forward.normalized();
  for (GameObject* other : skills_.visibleWithTag("ItsCar")) {
    if (other == &car || other == &runner) continue;
    const Vector3 to = missionFlat(other->transform().position() - driven.position());
    const float ahead = Vector3::dot(to, forward);
    const float aside = Vector3::dot(to, Vector3{forward.z, 0, -forward.x});  // to the right
    if (ahead > 0.0f && ahead < kMissionOvertakeAhead && std::abs(aside) < kMissionLane) {
      const Vector3 left{-forward.z, 0, forward.x};
      return driven.position() + forward * kMissionOvertakeAhead + left * kMissionLane;
    }
  }
  return goal;
}

bool MissionPilot::pressSwitch(const char* button) {
  if (!skills_.buttonReady(button)) return false;
  if (skills_.now() - lastSwitchPress_ >= kMissionSwitchPressSeconds) {
    lastSwitchPress_ = skills_.now();
    skills_.press(button);
  }
  return true;
}

bool MissionPilot::takeCityCar() {
  if (pressSwitch(kCarIn)) {
    skills_.stopWalking();
    return true;
  }
  Transform* body = skills_.playerBody();
  if (!body) return false;
  // The cars standing still since the last look are parked; the traffic drives on.
  std::vector<std::pair<const GameObject*, Vector3>> seen;
  GameObject* parked = nullptr;
  float parkedDistance = kMissionCarWalk;
  for (GameObject* car : skills_.visibleWithTag("ItsCar")) {
    const Vector3 at = car->transform().position();
    seen.emplace_back(car, at);
    auto before = std::find_if(carsSeen_.begin(), carsSeen_.end(), [&](const auto& c) { return c.first == car; });
    if (before == carsSeen_.end() || Vector3::distance(before->second, at) > kMissionParkedMetres) continue;
    const float distance = missionFlat(at - body->position()).magnitude();
    if (distance < parkedDistance) {
      parked = car;
      parkedDistance = distance;
    }
  }
  carsSeen_ = std::move(seen);
  if (!parked) return false;
  walk(parked->transform().position(), kMissionCarReach, true);
  return true;
}

// Rolls to a stop and gets out (the car is left standing where it stops).
void MissionPilot::leaveCityCar() {
  driver_.reset();
  skills_.setSticks(0.0f, 0.0f);
  if (pressSwitch(kCarOut)) {
    leavingSince_ = -1.0;
    return;
  }
  // The button hidden or covered for long: a player could not get out either.
  if (leavingSince_ < 0.0) leavingSince_ = skills_.now();
  if (skills_.now() - leavingSince_ > kMissionCannotLeaveSeconds)
    problem_ = std::string("cannot leave the city car: ") + kCarOut + " cannot be pressed";
}

// The HUD's ammunition counter reads "in the gun / in reserve".
std::optional<int> MissionPilot::ammunitionShown() const {
  Transform* body = skills_.playerBody();
  Transform* root = body ? body->parent() : nullptr;
  Transform* counter = root ? root->find("FpsHud/AmmoText") : nullptr;
  if (!counter) return std::nullopt;
  auto* shown = counter->gameObject().getComponent<ui::Text>();
  if (!counter->gameObject().activeInHierarchy() || !shown) return std::nullopt;
  int inGun = 0;
  int inReserve = 0;
  if (std::sscanf(shown->text.c_str(), "%d / %d", &inGun, &inReserve) != 2) return std::nullopt;
  return inGun + inReserve;
}

// Walks along the nav mesh (running, looking where it goes, unless the view is wanted on a
// target); when something the mesh does not know of holds the walker up, steps aside (left,
// then right the next time) before going on.
bool MissionPilot::walk(Vector3 goal, float within, bool running) {
  Transform* body = skills_.playerBody();
  if (!body) return false;
  const Vector3 feet = body->position();
  const double now = skills_.now();
  if (now - lastWalk_ > 0.2) {  // starting off: no hold-up yet
    progressFeet_ = feet;
    progressTime_ = now;
  }
  lastWalk_ = now;
  if (now < detourUntil_) {
    skills_.walkTo(detour_, 0.3f);
    return false;
  }
  if (missionFlat(feet - progressFeet_).magnitude() >= kMissionProgressMetres) {
    progressFeet_ = feet;
    progressTime_ = now;
  } else if (now - progressTime_ > kMissionStuckSeconds) {
    Vector3 ahead = missionFlat(goal - feet);
    ahead = ahead.magnitude() > 0.01f ? ahead.normalized() : Vector3{0, 0, 1};
    const Vector3 side = Vector3{ahead.z, 0, -ahead.x} * (detourLeft_ ? -kMissionSideStep : kMissionSideStep);
    detourLeft_ = !detourLeft_;
    detour_ = feet + side - ahead * 2.0f;
    detourUntil_ = now + kMissionDetourSeconds;
    progressTime_ = now + kMissionDetourSeconds;
    skills_.walkTo(detour_, 0.3f);
    return false;
  }
  const bool there = skills_.walkTo(goal, within);
  if (running && !there) {
    const Vector3 direction = skills_.walkDirection();
    if (std::optional<PlayerView> view = skills_.playerView(); view && direction.sqrMagnitude() > 0.5f) {
      skills_.aimAt(view->eye + direction * 10.0f);
    }
    skills_.run();
  }
  return there;
}

}  // namespace bv::app::autopilot
