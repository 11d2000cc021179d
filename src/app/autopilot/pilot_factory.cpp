/*
 * Turns a game mode number into a newly made pilot that the caller owns: modes 1 and 2 share the
 * rider, modes 3, 5, 6 and 7 the driver, and a number outside 1 to 8 yields null.
 */
#include "app/autopilot/driving_pilot.h"
#include "app/autopilot/level_pilot.h"
#include "app/autopilot/mission_pilot.h"
#include "app/autopilot/puzzle_pilot.h"
#include "app/autopilot/rider_pilot.h"
#include "app/autopilot/soldier_pilot.h"

namespace bv::app::autopilot {

// Each mode's pilot joins here as it is built.
std::unique_ptr<LevelPilot> makeLevelPilot(int mode) {
  switch (mode) {
    case 1:
    case 2:
      return std::make_unique<RiderPilot>();
    case 3:
    case 5:
    case 6:
    case 7:
      return std::make_unique<DrivingPilot>();
    case 4:
      return std::make_unique<MissionPilot>();
    case 8:
      return std::make_unique<PuzzlePilot>();
    default:
      return nullptr;
  }
}

}  // namespace bv::app::autopilot
