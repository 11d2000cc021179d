// The chase driver's streets: a grid of crossings 46 m apart, and the way it picks through
// them towards a car it chases.
#include <gtest/gtest.h>

#include "app/autopilot/street_grid.h"

namespace bv::app::autopilot {
namespace {

StreetGrid grid() { return StreetGrid({0, 46, 92}, {0, 46, 92}); }

const Vector3 kNorth{0, 0, 1};
const Vector3 kEast{1, 0, 0};

TEST(StreetGrid, DrivesStraightAtACarAheadOnItsOwnStreetElseToTheCrossingAhead) {
  struct Case {
    const char* what;
    Vector3 car, forward, target, expected;
  };
  const Case cases[] = {
      {"same street, ahead", {46, 0, 10}, kNorth, {46, 0, 80}, {46, 0, 80}},
      {"close, whatever the street", {46, 0, 10}, kNorth, {60, 0, 20}, {60, 0, 20}},
      {"another street: the crossing ahead", {46, 0, 10}, kNorth, {92, 0, 70}, {46, 0, 46}},
      {"parked at the kerb, facing along the street", {39.5f, 0, 20}, kNorth, {0, 0, 80}, {46, 0, 46}},
      {"behind on its street: round by the streets", {46, 0, 30}, kNorth, {46, 0, 2}, {46, 0, 46}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StreetGrid streets = grid();
    const Vector3 goal = streets.next(c.car, c.forward, c.target);
    EXPECT_NEAR(goal.x, c.expected.x, 0.01f);
    EXPECT_NEAR(goal.z, c.expected.z, 0.01f);
  }
}

TEST(StreetGrid, ATurnIsSweptIntoTheNewStreetThenDrivenOnToTheNextCrossing) {
  StreetGrid streets = grid();
  const Vector3 target{92, 0, 80};  // east, then north
  EXPECT_NEAR(streets.next({46, 0, 10}, kNorth, target).z, 46.0f, 0.01f);
  // A few metres before the crossing: aim a little way into the street to the east.
  const Vector3 sweep = streets.next({46, 0, 40}, kNorth, target);
  EXPECT_GT(sweep.x, 46.0f + 5.0f);
  EXPECT_NEAR(sweep.z, 46.0f, 0.01f);
  // Round the corner, heading east: on to the next crossing.
  const Vector3 on = streets.next({52, 0, 46}, kEast, target);
  EXPECT_NEAR(on.x, 92.0f, 0.01f);
  EXPECT_NEAR(on.z, 46.0f, 0.01f);
}

}  // namespace
}  // namespace bv::app::autopilot
