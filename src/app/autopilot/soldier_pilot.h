#pragma once
// The pilot of the on-foot modes (1 and 2): plays one level as a soldier would. It closes
// the mission briefings, clears each mission's gunmen and creatures with the gun (the nearest
// one in sight first, walking towards those out of sight), picks up the guns and coins it
// passes, and runs the checkpoint gates to the finish line. It sees what a player sees: the
// running level's objects that are switched on, their health bars, the HUD and the nav mesh.

#include <optional>
#include <string>
#include <string_view>

#include "app/autopilot/level_pilot.h"
#include "app/autopilot/pilot_skills.h"

namespace bv {
class GameObject;
}

namespace bv::app::autopilot {

class SoldierPilot : public LevelPilot {
 public:
  void step(PilotContext& context) override;
  std::string problem() const override { return problem_; }

 private:
  struct Target {
    GameObject* object = nullptr;
    Vector3 aimPoint;
    float distance = 0;
    bool inSight = false;
    bool held = false;  // the aim assist holds the view on it
  };

  bool closeBriefing();
  Target chooseTarget(const PlayerView& view);
  void engage(const Target& target);
  std::optional<Vector3> vantagePoint(const Target& target, bool creature);
  Vector3 retreatSpot(Vector3 feet, Vector3 away);
  void noticeHits();
  bool takeCover(const Target& target);
  std::optional<Vector3> coverSpot(const Target& target);
  bool collectNearbyGun(const PlayerView& view);
  bool collectNearbyPickup(const PlayerView& view);
  bool collectPickup(const PlayerView& view, std::string_view kind, float detour, bool byPath);
  bool runCheckpoints(const PlayerView& view);
  void lookAlong(const PlayerView& view, Vector3 goal);
  std::string levelPath() const;

  PilotSkills skills_;
  double lastBriefingPress_ = -1.0;
  double aimSettled_ = 0.0;  // last time the view was on the target
  std::string currentTarget_;
  std::string vantageFor_;
  double vantageTime_ = -10.0;
  std::optional<Vector3> vantage_;
  double currentTargetSeen_ = -10.0;
  std::string problem_;
  Vector3 creatureRetreat_;     // away from the creatures too close, this frame
  float nearestCreature_ = 0;   // flat metres to the nearest living creature, this frame
  Vector3 retreat_;             // where the last retreat went, and when it was chosen
  double retreatTime_ = -10.0;
  float health_ = 1.0f;         // the HUD's health bar last read, and when it last went down
  double lastHit_ = -10.0;
  std::optional<Vector3> cover_;  // the spot out of a shooter's sight being held, and till when
  double coverUntil_ = -10.0;
  double nextCover_ = 0.0;        // no new cover before this (a fight is not all hiding)
};

}  // namespace bv::app::autopilot
