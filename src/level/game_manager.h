#pragma once
// The run-wide choices and status: the menus write the chosen mode, level, vehicle, character
// and gun here, the gameplay scene reads them and writes the level's status back. One per
// runtime, created on first use and kept for the whole run (`GameManager::Instance(runtime)`);
// nothing of it is a C++ static, so two runtimes never share it. Main thread only.

#include <string>

#include "platform/core/runtime.h"

namespace bv {

class GameManager {
 public:
  // The play modes with rules of their own, and the level counts.
  static constexpr int kFreeMode = 4;
  static constexpr int kPuzzleMode = 8;
  static constexpr int kModeLevels = 20;     // levels of each of modes 1 to 7
  static constexpr int kPuzzleLevels = 200;  // levels of mode 8

  static GameManager& Instance(Runtime& runtime) { return runtime.service<GameManager>(); }

  int CurrentLevel = 1;     // level chosen or being played, from 1
  // Empty while a level is played; "Loose" once it has failed; empty again after a revive
  // (an empty status counts as playing, so "none" and "empty" read the same).
  std::string GameStatus;
  int SessionStatus = 0;    // 1 once a level was launched from the menus
  bool IsGameStart = false;  // read by the rating prompt
  int CurrentBike = 1;      // chosen vehicle, item number from 1, whatever the vehicle kind
  int CurrentGun = 1;       // chosen weapon, from 1
  int CurrentChracter = 1;  // chosen character, from 1
  bool isFirsttime = true;  // read by the main menu
  int currentMode = 1;      // play mode 1 to 8
  bool isFire = false;      // automatic-fire request from the crosshair, read by the shooter
  int FreeModeCount = 1;    // running number of free-mode missions
  int openingsSeen = 0;     // mode-2 opening cut-scenes played to their end in this run

  // Why the level in play failed, for the level's summary: "killed", "time", "fell" or
  // "got away" (a chase's target reached the end of its route);
  // empty while it has not (cleared with the status at every level start).
  std::string lossCause;

  static constexpr const char* kLoose = "Loose";
  static constexpr const char* kKilled = "killed";
  static constexpr const char* kOutOfTime = "time";
  static constexpr const char* kFell = "fell";
  static constexpr const char* kGotAway = "got away";
  [[nodiscard]] bool isLoose() const { return GameStatus == kLoose; }
  // Marks the level failed; the first cause given is kept.
  void lose(const char* cause) {
    GameStatus = kLoose;
    if (lossCause.empty()) lossCause = cause;
  }
};

}  // namespace bv
