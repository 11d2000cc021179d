#pragma once
// Plays one level of modes 1 and 2 in the shipped gameplay scene, launched as the menus launch
// it, with the soldier pilot or with no input at all, until a level-end panel shows or the
// game-time limit passes. For the tests of the on-foot levels.

#include <string>

namespace bv::test {

struct LevelOutcome {
  bool won = false;
  bool lost = false;       // the level-failed panel showed
  double seconds = 0;      // game time played
  std::string why;         // why it was not won
  std::string cause;       // the game's loss cause ("killed", "time", "fell"), when lost
  float healthLeft = 0;    // the player's hit points at the end
  float healthAtStart = 0;
  std::string how;         // the pilot's account: "on foot", "by bike", "by car"
  bool ridden = false;     // the level has a ridden mission (checkpoint run, chase, escort)
};

// `piloted` false: nobody touches the controls. Stops after `limitSeconds` of game time.
LevelOutcome playLevel(int mode, int levelNumber, bool piloted, double limitSeconds);

}  // namespace bv::test
