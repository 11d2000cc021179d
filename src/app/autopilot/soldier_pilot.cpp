#include "app/autopilot/soldier_pilot.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "app/autopilot/gameplay_panels.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace bv::app::autopilot {

namespace {

// Creatures are shot from this far: the aim assist takes the view within 20 m, at a point low on
// the body, so the first shots from further off buy time.
constexpr float kSoldierCreatureRange = 28.0f;
// A creature's head catches a player who stands against it.
constexpr float kSoldierCreatureKeepAway = 10.0f;
// Closer than this it turns and runs (at walking pace backwards a creature could still close).
constexpr float kSoldierCreatureFlee = 5.0f;
constexpr float kSoldierRetreatStep = 6.0f;
// Gunmen stand still: walk in until the spread lands most shots.
constexpr float kSoldierGunmanRange = 8.0f;
constexpr float kSoldierHeldRange = 18.0f;
// Guards patrol the streets: fought once this close (they shoot from 10 m); a run goes on past
// those further off.
constexpr float kSoldierGuardNotice = 15.0f;
// Cover from a shooter: sought after a hit with the gun empty (a reload in the open is a
// free target) or with health below this, held for a few seconds, not sought again at once.
constexpr float kSoldierLowHealth = 0.75f;
constexpr double kSoldierHitLately = 2.0;
constexpr double kSoldierCoverSeconds = 3.0;
constexpr double kSoldierCoverPause = 4.0;
constexpr float kSoldierChestHeight = 1.3f;  // where shooters aim
constexpr float kSoldierPickupDetour = 25.0f;  // path metres worth a gun pick-up
constexpr float kSoldierCoinDetour = 14.0f;    // straight metres worth a coin

bool soldierStartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

GameObject* soldierActiveChild(GameObject* object, std::string_view name) {
  for (GameObject* child : PilotSkills::visibleChildren(object)) {
    if (soldierStartsWith(child->name(), name)) return child;
  }
  return nullptr;
}

// A guard's health bar (`HealthBar/Fill`) is drawn while it lives: it shrinks to nothing.
bool guardAlive(GameObject* guard) {
  GameObject* bar = soldierActiveChild(guard, "HealthBar");
  GameObject* fill = soldierActiveChild(bar, "Fill");
  return fill && fill->transform().localScale().x > 0.001f;
}

// The aim assist holds the view on the enemy nearest in range (a little above its feet): a
// view that rests there is held, and the shots go there whatever the pilot would rather aim at.
constexpr float kSoldierAssistHeight = 0.7f;
constexpr float kSoldierHeldDegrees = 1.0f;

constexpr float kSoldierAssistRange = 20.0f;  // from the body to the enemy

bool viewRestsOn(const PlayerView& view, GameObject* enemy) {
  if (Vector3::distance(view.feet, enemy->transform().position()) > kSoldierAssistRange) return false;
  Vector3 to = enemy->transform().position() + Vector3{0, kSoldierAssistHeight, 0} - view.eye;
  if (to.sqrMagnitude() < 1e-4f) return false;
  return Vector3::dot(to.normalized(), view.forward) > std::cos(kSoldierHeldDegrees / 57.3f);
}

float soldierFlatDistance(Vector3 a, Vector3 b) {
  Vector3 d = a - b;
  d.y = 0;
  return d.magnitude();
}

}  // namespace

std::string SoldierPilot::levelPath() const {
  const PilotContext& c = skills_.context();
  return "Levels/Mode" + std::to_string(c.mode) + "/Level" + std::to_string(c.level);
}

void SoldierPilot::step(PilotContext& context) {
  skills_.begin(context);
  if (!closeBriefing()) {
    std::optional<PlayerView> view = skills_.playerView();
    if (view) {
      noticeHits();
      Target target = chooseTarget(*view);
      const bool creatureNear = nearestCreature_ < kSoldierCreatureRange;
      if (!creatureNear && collectNearbyGun(*view)) {
        // A gun lying close by first, unless a creature is coming: it is worth more than the
        // first shots.
      } else if (target.object) {
        engage(target);
      } else if (!collectNearbyPickup(*view) && !runCheckpoints(*view)) {
        skills_.stopWalking();
      }
      if (skills_.magazineShown() == 0) {
        skills_.reload();
        if (skills_.reserveShown() == 0) problem_ = "out of ammunition";
      }
    }
  }
  skills_.end();
}

// The briefing of a mission stays up until it is read: press its continue button.
bool SoldierPilot::closeBriefing() {
  if (!skills_.visibleObject(panels::kInstructions)) return false;
  skills_.stopWalking();
  if (skills_.now() - lastBriefingPress_ < 0.25) return true;
  lastBriefingPress_ = skills_.now();
  if (skills_.buttonReady(panels::kMissionContinue)) {
    skills_.press(panels::kMissionContinue);
  } else if (skills_.buttonReady(panels::kInstructionsSkip)) {
    skills_.press(panels::kInstructionsSkip);
  }
  return true;
}

// The nearest living enemy of the running missions, one in sight before one out of sight.
SoldierPilot::Target SoldierPilot::chooseTarget(const PlayerView& view) {
  Target best;
  float bestScore = 0;
  GameObject* level = skills_.visibleObject(levelPath());
  std::vector<GameObject*> enemies;
  for (GameObject* group : PilotSkills::visibleChildren(level)) {
    if (soldierStartsWith(group->name(), "Mission") || group->name() == "Street") {
      for (GameObject* enemy : PilotSkills::visibleChildren(group)) enemies.push_back(enemy);
    }
  }
  creatureRetreat_ = Vector3{};
  nearestCreature_ = 1e9f;
  {
    for (GameObject* enemy : enemies) {
      Vector3 aim;
      if (soldierStartsWith(enemy->name(), "Creature")) {
        if (!enemy->compareTag("Flesh")) continue;  // a dead creature is no longer flesh
        aim = enemy->transform().position() + Vector3{0, 1.2f, 0};
        Vector3 from = view.feet - enemy->transform().position();
        from.y = 0;
        const float near = from.magnitude();
        if (near < kSoldierCreatureKeepAway && near > 0.01f) {
          creatureRetreat_ = creatureRetreat_ + from * (1.0f / (near * near));
        }
        nearestCreature_ = std::min(nearestCreature_, near);
      } else if (soldierStartsWith(enemy->name(), "Gunman")) {
        if (!soldierActiveChild(enemy, "EnemyHealthBar")) continue;  // its bar goes at death
        aim = enemy->transform().position() + Vector3{0, 1.1f, 0};
      } else if (soldierStartsWith(enemy->name(), "Guard") && !soldierStartsWith(enemy->name(), "GuardRoute")) {
        // A guard is fought when it comes near (it shoots within 10 m), while its bar shows.
        aim = enemy->transform().position() + Vector3{0, 1.1f, 0};
        if (!guardAlive(enemy)) continue;
        if (Vector3::distance(view.eye, aim) > kSoldierGuardNotice && !viewRestsOn(view, enemy)) continue;
      } else {
        continue;
      }
      const bool held = viewRestsOn(view, enemy);
      Target candidate{enemy, aim, Vector3::distance(view.eye, aim),
                       held || skills_.clearLineOfSight(aim, enemy, 0.6f), held};
      // Stay on the enemy being fought: it counts as seen for a second after it was, and as
      // nearer than it is, so two enemies at much the same distance do not take turns. The
      // one the view is held on comes first: no other can be aimed at meanwhile.
      bool current = enemy->name() == currentTarget_;
      if (current && candidate.inSight) currentTargetSeen_ = skills_.now();
      bool seen = candidate.inSight || (current && skills_.now() - currentTargetSeen_ < 1.0);
      float score = candidate.distance + (seen ? 0.0f : 1000.0f) - (current ? 20.0f : 0.0f) -
                    (held ? 100.0f : 0.0f);
      if (!best.object || score < bestScore) {
        best = candidate;
        bestScore = score;
      }
    }
  }
  if (best.object && best.object->name() != currentTarget_) {
    currentTarget_ = best.object->name();
    currentTargetSeen_ = best.inSight ? skills_.now() : -10.0;
    aimSettled_ = skills_.now();
  }
  return best;
}

void SoldierPilot::engage(const Target& target) {
  bool creature = soldierStartsWith(target.object->name(), "Creature");
  // Under mode 2's high camera, held on a shooter by the assist, it shoots through the scope
  // from where it stands rather than walking down the street to it (the creatures that follow
  // would find it there).
  const bool fromAfar = !creature && target.held && skills_.context().mode == 2;
  float range = creature ? kSoldierCreatureRange : fromAfar ? kSoldierHeldRange : kSoldierGunmanRange;
  // Held by the assist, the view is where it holds it; the ranges stay measured to the chest.
  const Vector3 assistPoint = target.object->transform().position() + Vector3{0, kSoldierAssistHeight, 0};
  float error = skills_.aimAt(target.held ? assistPoint : target.aimPoint);
  Vector3 feet = skills_.playerBody()->position();
  Vector3 away = feet - target.object->transform().position();
  away.y = 0;
  // Creatures this close come before anything else: back away from them (the nearest pushes
  // hardest) while shooting the target, since their jaws catch a player who lets them in.
  const bool threatened = creatureRetreat_.sqrMagnitude() > 1e-6f;
  if (!threatened && !target.held && skills_.context().mode == 2 &&
      std::abs(std::atan2(-away.x, -away.z)) * 57.3f > 80.0f) {
    // Off the jeep in mode 2 the view still turns only a quarter turn from north: get to the
    // south of an enemy that is out of that reach.
    skills_.walkTo(target.object->transform().position() + Vector3{0, 0, -12.0f}, 1.0f);
    return;
  }
  // Cover holds until its time is up, also once the shooter is out of sight (that is the point).
  if (!creature && !threatened && takeCover(target)) return;
  if (!target.inSight && !threatened) {
    // Out of sight (round a corner, in an alley, behind a body): go where it can be seen,
    // at a distance, since a creature's head catches a player who stands against it.
    std::optional<Vector3> spot = vantagePoint(target, creature);
    Vector3 goal = spot ? *spot : target.object->transform().position();
    skills_.walkTo(goal, spot ? 1.0f : (creature ? 5.0f : 2.0f));
    if (skills_.lastPathFailed()) problem_ = "no path to " + target.object->name();
    return;
  }
  if (threatened) away = creatureRetreat_.normalized() * 5.0f;  // the pushes are small numbers
  if (threatened && nearestCreature_ < kSoldierCreatureFlee && away.sqrMagnitude() > 0.01f) {
    // Nearly within reach of the jaws: turn and run, and shoot again from further off.
    std::optional<PlayerView> view = skills_.playerView();
    Vector3 goal = retreatSpot(feet, away);
    skills_.walkTo(goal, 0.5f);
    if (view) lookAlong(*view, goal);
    return;
  }
  bool steady = false;  // standing: the view can take the scope (backing away it cannot)
  if (threatened && away.sqrMagnitude() > 0.01f) {
    skills_.walkTo(retreatSpot(feet, away), 0.5f);  // back off while shooting
  } else if (!creature && target.distance > range) {
    // Close in on a gunman, running while it is far: the less time in its sights the better.
    skills_.walkTo(target.object->transform().position(), range * 0.7f);
    if (target.distance > 2.0f * range) skills_.run();
  } else {
    skills_.stopWalking();  // creatures come to the player
    steady = true;
  }
  // Fire once the crosshair sits on the body: its half width as seen from here.
  float tolerance = std::max(0.8f, std::atan2(0.5f, target.distance) * 57.3f);
  if (error <= tolerance && target.distance <= range * 1.05f) {
    skills_.holdFire(true);
    // Held on it by the assist, the view needs no turning: the scope tightens the shots.
    if (target.held && steady) skills_.holdAim();
  }
  // The view cannot come round to it (too steep below a high camera, or past the turn
  // limit): a few steps back change the angle.
  if (error > tolerance) {
    if (skills_.now() - aimSettled_ > 1.5 && away.sqrMagnitude() > 0.01f) {
      skills_.walkTo(feet + away.normalized() * 4.0f, 0.5f);
    }
  } else {
    aimSettled_ = skills_.now();
  }
}

// The health bar going down is a hit: the player is under fire.
void SoldierPilot::noticeHits() {
  std::optional<float> health = skills_.healthShown();
  if (!health) return;
  if (*health < health_ - 1e-4f) lastHit_ = skills_.now();
  health_ = *health;
}

// Under fire from a gunman or a guard with the gun empty, or low on health: run to the nearest
// spot its shots cannot reach (a building, a car, a wall between) and reload there, then come
// out and fight on. True while the pilot is taking cover.
bool SoldierPilot::takeCover(const Target& target) {
  const double now = skills_.now();
  if (now >= coverUntil_) {
    const bool hitLately = now - lastHit_ < kSoldierHitLately;
    const bool dry = skills_.magazineShown() == 0;
    if (!hitLately || !(dry || health_ < kSoldierLowHealth) || now < nextCover_) return false;
    cover_ = coverSpot(target);
    if (!cover_) {
      nextCover_ = now + 1.0;  // nowhere to hide here: fight, and look again soon
      return false;
    }
    coverUntil_ = now + kSoldierCoverSeconds;
    nextCover_ = coverUntil_ + kSoldierCoverPause;
  }
  if (!skills_.walkTo(*cover_, 0.5f)) {
    if (std::optional<PlayerView> view = skills_.playerView()) lookAlong(*view, *cover_);
  }
  // A dry gun reloads by itself (and the step's own check presses Reload): a press with rounds
  // left would empty the magazine into the reserve for nothing.
  return true;
}

// The spot nearest by path, a few metres round the player, from which the shooter's gun cannot
// see the player's chest.
std::optional<Vector3> SoldierPilot::coverSpot(const Target& target) {
  Transform* body = skills_.playerBody();
  if (!body) return std::nullopt;
  const Vector3 feet = body->position();
  const Vector3 gun = target.object->transform().position() + Vector3{0, 1.4f, 0};
  std::optional<Vector3> best;
  float bestPath = 0;
  for (float radius : {2.5f, 4.0f, 6.0f, 8.0f}) {
    for (int k = 0; k < 16; ++k) {
      const float angle = static_cast<float>(k) * 22.5f / 57.3f;
      const Vector3 spot = feet + Vector3{std::sin(angle), 0, std::cos(angle)} * radius;
      const Vector3 chest = spot + Vector3{0, kSoldierChestHeight, 0};
      if (skills_.clearLineFrom(chest, gun, target.object)) continue;  // still in its sights
      std::optional<float> path = skills_.pathLength(spot);
      if (!path || *path > radius * 1.6f) continue;  // not a quick dash
      if (!best || *path < bestPath) {
        best = spot;
        bestPath = *path;
      }
    }
    if (best) break;  // the nearest ring with a spot will do
  }
  return best;
}

// A spot a few metres off that the player can walk to straight (a wall or a building behind
// would stop a plain step back), as much in the direction `away` as the streets allow.
// Chosen again twice a second: the creatures move.
Vector3 SoldierPilot::retreatSpot(Vector3 feet, Vector3 away) {
  if (skills_.now() - retreatTime_ < 0.5 && Vector3::distance(retreat_, feet) > 1.5f) return retreat_;
  retreatTime_ = skills_.now();
  const Vector3 wanted = away.normalized();
  float best = -2.0f;
  retreat_ = feet + wanted * kSoldierRetreatStep;
  for (int k = 0; k < 12; ++k) {
    const float angle = static_cast<float>(k) * 30.0f / 57.3f;
    const Vector3 direction{std::sin(angle), 0, std::cos(angle)};
    const float score = Vector3::dot(direction, wanted);
    if (score <= best) continue;
    const Vector3 spot = feet + direction * kSoldierRetreatStep;
    std::optional<float> path = skills_.pathLength(spot);
    if (!path || *path > kSoldierRetreatStep * 1.3f) continue;  // not straight there
    best = score;
    retreat_ = spot;
  }
  return retreat_;
}

// The nearest place (by path) from which the target can be seen at a fighting distance: a
// ring of spots round it, each on the nav mesh with a clear line at eye height. Planned again
// every two seconds (the target moves).
std::optional<Vector3> SoldierPilot::vantagePoint(const Target& target, bool creature) {
  if (target.object->name() == vantageFor_ && skills_.now() - vantageTime_ < 2.0) {
    return vantage_;
  }
  vantageFor_ = target.object->name();
  vantageTime_ = skills_.now();
  vantage_.reset();
  std::optional<PlayerView> view = skills_.playerView();
  if (!view) return vantage_;
  const float eyeHeight = view->eye.y - view->feet.y;
  const Vector3 centre = target.object->transform().position();
  float bestPath = 0;
  const float creatureRings[] = {14.0f, 18.0f};
  const float gunmanRings[] = {6.0f, 10.0f};
  for (float radius : creature ? creatureRings : gunmanRings) {
    for (int k = 0; k < 16; ++k) {
      float angle = static_cast<float>(k) * 22.5f / 57.3f;
      Vector3 spot = centre + Vector3{std::sin(angle), 0, std::cos(angle)} * radius;
      // Mode 2 keeps its view within a quarter turn of north: stand south of the target.
      if (skills_.context().mode == 2 && centre.z - spot.z < radius * 0.5f) continue;
      std::optional<float> path = skills_.pathLength(spot);
      if (!path) continue;
      Vector3 eye = spot + Vector3{0, eyeHeight, 0};
      if (!skills_.clearLineFrom(eye, target.aimPoint, target.object, 0.6f)) continue;
      if (!vantage_ || *path < bestPath) {
        vantage_ = spot;
        bestPath = *path;
      }
    }
  }
  return vantage_;
}

// A gun lying a short walk away is worth the detour (it holds its own ammunition).
bool SoldierPilot::collectNearbyGun(const PlayerView& view) {
  return collectPickup(view, "GunPickUp", kSoldierPickupDetour, true);
}

// So is a coin close by, when nothing is being fought.
bool SoldierPilot::collectNearbyPickup(const PlayerView& view) {
  return collectPickup(view, "Coin", kSoldierCoinDetour, false);
}

bool SoldierPilot::collectPickup(const PlayerView& view, std::string_view kind, float detour,
                                 bool byPath) {
  GameObject* pickups = skills_.visibleObject(levelPath() + "/Pickups");
  GameObject* best = nullptr;
  float bestDistance = 0;
  for (GameObject* item : PilotSkills::visibleChildren(pickups)) {
    if (!soldierStartsWith(item->name(), kind)) continue;
    float distance = soldierFlatDistance(item->transform().position(), view.feet);
    if (byPath) {
      std::optional<float> path = skills_.pathLength(item->transform().position());
      if (!path) continue;
      distance = *path;
    }
    if (distance > detour) continue;
    if (!best || distance < bestDistance) {
      best = item;
      bestDistance = distance;
    }
  }
  if (!best) return false;
  Vector3 goal = best->transform().position();
  lookAlong(view, goal);
  skills_.walkTo(goal, 0.5f);
  return true;
}

// The gate to run through next: the first one still showing its marker, else the finish.
bool SoldierPilot::runCheckpoints(const PlayerView& view) {
  GameObject* level = skills_.visibleObject(levelPath());
  for (GameObject* mission : PilotSkills::visibleChildren(level)) {
    if (!soldierStartsWith(mission->name(), "Mission")) continue;
    GameObject* finish = nullptr;
    for (GameObject* item : PilotSkills::visibleChildren(mission)) {
      if (soldierStartsWith(item->name(), "Gate") && soldierActiveChild(item, "Marker")) {
        Vector3 goal = item->transform().position();
        lookAlong(view, goal);
        skills_.walkTo(goal, 0.3f);
        if (skills_.lastPathFailed()) problem_ = "no path to " + item->name();
        return true;
      }
      if (item->name() == "Finish") finish = item;
    }
    if (finish) {
      Vector3 goal = finish->transform().position();
      lookAlong(view, goal);
      skills_.walkTo(goal, 0.3f);
      if (skills_.lastPathFailed()) problem_ = "no path to the finish line";
      return true;
    }
  }
  return false;
}

// Keep the view level, facing where the walk goes (the path's next corner), and run.
void SoldierPilot::lookAlong(const PlayerView& view, Vector3 goal) {
  Vector3 direction = skills_.walkDirection();
  Vector3 ahead = direction.sqrMagnitude() > 0.5f ? view.eye + direction * 10.0f : goal;
  ahead.y = view.eye.y;
  if (soldierFlatDistance(ahead, view.eye) > 1.0f) skills_.aimAt(ahead);
  skills_.run();
}

}  // namespace bv::app::autopilot
