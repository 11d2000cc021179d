#pragma once
// Where the latest hit on the player came from. Whatever hurts the player (a gunman's shot, a
// creature's bite, a blast) reports its position just before it deals the damage; the HUD's
// damage edges read it when the player's health drops. One per runtime
// (runtime.service<IncomingDamage>()).

#include "platform/math/vector3.h"

namespace bv {

class Runtime;

class IncomingDamage {
 public:
  static void report(Runtime& runtime, Vector3 attackerPosition);

  // The attacker's position when one was reported in the last `withinSeconds` of game time.
  [[nodiscard]] bool recentSource(double now, double withinSeconds, Vector3& where) const {
    if (!reported_ || now - at_ > withinSeconds) return false;
    where = position_;
    return true;
  }

 private:
  bool reported_ = false;
  double at_ = 0.0;
  Vector3 position_;
};

}  // namespace bv
