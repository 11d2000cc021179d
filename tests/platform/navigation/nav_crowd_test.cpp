/*
 * Drives navigation agents step by step over small baked meshes and checks how they find paths,
 * move, brake, turn and arrive. A test adds an agent, gives it a destination and calls update at
 * 60 steps a second; the first update after the request settles the path, and later ones move the
 * agent along it. Results are read back through the agent's id. The suite shares one baked wall
 * scene, while the fixture's crowd and log are new for each test.
 */
#include "platform/navigation/nav_crowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "nav_test_scene.h"

namespace bv::navigation {
namespace {

using test::depthInWall;

constexpr float kDt = 1.0f / 60.0f;

// Ignores height, since the mesh surface an agent stands on need not match the floor's y.
float flatDistance(Vector3 a, Vector3 b) {
  return Vector3::distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

class NavCrowdTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { mesh_ = test::bakeWallScene(); }
  static void TearDownTestSuite() { mesh_.reset(); }

  void SetUp() override {
    // The mesh is baked once for the suite. If that failed, this assertion ends SetUp and the test
    // body does not run.
    ASSERT_TRUE(mesh_);
    crowd_.setNavMesh(mesh_);
  }

  // Steps until the agent arrives or `seconds` pass; returns the seconds taken.
  float walk(NavAgentId id, float seconds, const std::function<void()>& eachFrame = {}) {
    float t = 0;
    // Arrival is tested before stepping, so an agent that has already arrived takes 0 s and
    // eachFrame is not called. Otherwise eachFrame sees the state just after an update.
    while (t < seconds && !crowd_.hasArrived(id)) {
      crowd_.update(kDt);
      t += kDt;
      if (eachFrame) eachFrame();
    }
    return t;
  }

  static std::shared_ptr<NavMesh> mesh_;
  // Declared before crowd_, whose callback writes to it: members are destroyed in reverse order,
  // so the log outlives the crowd.
  std::vector<std::string> log_;
  NavCrowd crowd_{[this](const std::string& line) { log_.push_back(line); }};
};

std::shared_ptr<NavMesh> NavCrowdTest::mesh_;

TEST_F(NavCrowdTest, WalksAroundTheWallAndStopsWithinStoppingDistance) {
  for (float stopping : {0.0f, 1.5f}) {
    NavAgentParams params;
    params.stoppingDistance = stopping;
    NavAgentId id = crowd_.addAgent({0, 0, -5}, params);
    const Vector3 goal{0, 0, 5};
    ASSERT_TRUE(crowd_.setDestination(id, goal));
    // Keeps the largest depth seen on the way; values below zero are outside the wall, so the
    // worst frame must still be more than 0.2 m clear.
    float deepest = -100;
    walk(id, 20, [&] { deepest = std::max(deepest, depthInWall(crowd_.position(id))); });

    ASSERT_TRUE(crowd_.hasArrived(id)) << "stopping distance " << stopping;
    // Clear of the wall by its radius, less what border simplification may shave off.
    EXPECT_LT(deepest, -0.2f);
    const float left = flatDistance(crowd_.position(id), goal);
    EXPECT_LE(crowd_.remainingDistance(id), stopping + 0.02f);
    EXPECT_NEAR(left, stopping, 0.05f);
    EXPECT_EQ(crowd_.velocity(id), Vector3::zero());

    // Arriving does not drop the path, and the agent must not creep afterwards: a second of
    // updates leaves its position exactly equal.
    const Vector3 stoppedAt = crowd_.position(id);
    for (int i = 0; i < 60; ++i) crowd_.update(kDt);
    EXPECT_EQ(crowd_.position(id), stoppedAt);
    EXPECT_TRUE(crowd_.hasPath(id));
    // The next round uses the same crowd and the same goal, where this agent would stand in the
    // way.
    crowd_.removeAgent(id);
  }
}

TEST_F(NavCrowdTest, PathIsPendingUntilTheNextUpdateAndDistanceShrinks) {
  NavAgentId id = crowd_.addAgent({-8, 0, -8});
  EXPECT_FALSE(crowd_.hasPath(id));
  // The distance reads 0 without a path, infinity while one is pending and the real length after
  // the update, so a 0 alone does not prove arrival.
  EXPECT_EQ(crowd_.remainingDistance(id), 0.0f);

  ASSERT_TRUE(crowd_.setDestination(id, {8, 0, 8}));
  EXPECT_TRUE(crowd_.pathPending(id));
  EXPECT_TRUE(std::isinf(crowd_.remainingDistance(id)));
  crowd_.update(kDt);
  EXPECT_FALSE(crowd_.pathPending(id));
  EXPECT_TRUE(crowd_.hasPath(id));
  EXPECT_EQ(crowd_.pathStatus(id), NavPathStatus::Complete);

  float previous = crowd_.remainingDistance(id);
  EXPECT_GT(previous, 22.0f);  // at least the straight 22.6 m
  int frames = 0;
  // The cap of 1200 frames is 20 s, far more than a route of about 23 m needs at the default 3.5
  // m/s. It ends the loop if the agent gets stuck.
  while (!crowd_.hasArrived(id) && frames++ < 1200) {
    crowd_.update(kDt);
    const float now = crowd_.remainingDistance(id);
    ASSERT_LT(now, previous + 1e-4f) << "frame " << frames;
    previous = now;
  }
  EXPECT_TRUE(crowd_.hasArrived(id));
  EXPECT_LT(previous, 0.02f);
}

TEST_F(NavCrowdTest, OffMeshDestinationGoesToTheNearestPointOnTheMesh) {
  NavAgentId id = crowd_.addAgent({5, 0, -5});
  ASSERT_TRUE(crowd_.setDestination(id, {18, 0, -5}));  // 3 m past the floor's edge
  walk(id, 10);
  ASSERT_TRUE(crowd_.hasArrived(id));
  // The floor ends at x = 18 - 3 = 15, and the mesh stops an agent radius of 0.5 m short of that.
  // destination() reports this moved point, not the one asked for.
  EXPECT_NEAR(crowd_.position(id).x, 14.5f, 0.15f);
  EXPECT_NEAR(crowd_.position(id).z, -5, 0.05f);
  EXPECT_NEAR(crowd_.destination(id).x, 14.5f, 0.15f);

  // Too far from any mesh, or disabled: refused, the old path stays.
  EXPECT_FALSE(crowd_.setDestination(id, {60, 0, 0}));
  EXPECT_TRUE(crowd_.hasPath(id));
  crowd_.setEnabled(id, false);
  // The point itself is on the floor, so the refusal comes from the agent being disabled.
  EXPECT_FALSE(crowd_.setDestination(id, {0, 0, -5}));
}

TEST_F(NavCrowdTest, UnreachableDestinationEndsAtTheNearestReachablePoint) {
  // Two floors with a 3 m gap between x = 5 and x = 8.
  NavGeometry islands;
  // The boxes are given by centre and half size: the first ends at 0 + 5 = 5, the second begins at
  // 13 - 5 = 8, and both have their top at y = 0.
  islands.addBox({0, -0.5f, 0}, {5, 0.5f, 5});
  islands.addBox({13, -0.5f, 0}, {5, 0.5f, 5});
  auto mesh = NavMeshBuilder::build(islands).mesh;
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->findPath({0, 0, 0}, {13, 0, 0}).status, NavPathStatus::Partial);

  NavCrowd crowd;
  crowd.setNavMesh(mesh);
  NavAgentId id = crowd.addAgent({0, 0, 2});
  // The request is accepted because the goal lies on a mesh. That it cannot be reached shows only
  // in the Partial status, and hasArrived() then means the end of the partial path.
  ASSERT_TRUE(crowd.setDestination(id, {13, 0, 0}));
  for (int i = 0; i < 600 && !crowd.hasArrived(id); ++i) crowd.update(kDt);
  EXPECT_TRUE(crowd.hasArrived(id));
  EXPECT_EQ(crowd.pathStatus(id), NavPathStatus::Partial);
  EXPECT_NEAR(crowd.position(id).x, 4.5f, 0.15f);  // the near island's edge, less the radius
  EXPECT_NEAR(crowd.position(id).z, 0, 0.3f);
}

TEST_F(NavCrowdTest, StoppedAgentBrakesAndHoldsThenWalksOn) {
  NavAgentId id = crowd_.addAgent({8, 0, -10});
  crowd_.setDestination(id, {8, 0, 10});
  for (int i = 0; i < 60; ++i) crowd_.update(kDt);
  ASSERT_GT(crowd_.velocity(id).magnitude(), 3.0f);

  // Stopping keeps the path, so the agent is neither arrived nor idle and walks on after
  // setStopped(false) without a new destination.
  crowd_.setStopped(id, true);
  for (int i = 0; i < 60; ++i) crowd_.update(kDt);
  EXPECT_EQ(crowd_.velocity(id), Vector3::zero());
  const Vector3 held = crowd_.position(id);
  for (int i = 0; i < 60; ++i) crowd_.update(kDt);
  EXPECT_EQ(crowd_.position(id), held);
  EXPECT_TRUE(crowd_.hasPath(id));
  EXPECT_FALSE(crowd_.hasArrived(id));

  crowd_.setStopped(id, false);
  walk(id, 10);
  EXPECT_TRUE(crowd_.hasArrived(id));
  EXPECT_NEAR(crowd_.position(id).z, 10, 0.05f);
}

TEST_F(NavCrowdTest, WarpTeleportsOntoTheMeshAndClearsThePath) {
  NavAgentId id = crowd_.addAgent({-8, 0, -8});
  crowd_.setDestination(id, {8, 0, 8});
  for (int i = 0; i < 30; ++i) crowd_.update(kDt);

  // The target is 1.5 m above the floor, and the agent is set down on the mesh below it.
  EXPECT_TRUE(crowd_.warp(id, {10, 1.5f, 10}));
  EXPECT_NEAR(crowd_.position(id).x, 10, 0.01f);
  EXPECT_NEAR(crowd_.position(id).y, 0, 0.25f);
  EXPECT_FALSE(crowd_.hasPath(id));
  EXPECT_FALSE(crowd_.pathPending(id));
  EXPECT_EQ(crowd_.velocity(id), Vector3::zero());
  // An update after the warp shows that nothing left of the old path pulls the agent away.
  crowd_.update(kDt);
  EXPECT_NEAR(crowd_.position(id).x, 10, 0.01f);

  // Nowhere near the mesh: it stands where it was put, off the mesh, and says so once.
  EXPECT_FALSE(crowd_.warp(id, {50, 0, 50}));
  EXPECT_FALSE(crowd_.isOnNavMesh(id));
  for (int i = 0; i < 10; ++i) crowd_.update(kDt);
  EXPECT_EQ(crowd_.position(id), Vector3(50, 0, 50));
  // Ten updates give one line, not ten. This agent was added without a name, so the message uses
  // its number.
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0],
            "Navigation: agent 0 at (50.00, 0.00, 50.00) is not on the navigation mesh and stands "
            "still");
}

TEST_F(NavCrowdTest, AgentWithoutAMeshStandsStillAndLogsOnce) {
  // A separate crowd that gets no mesh at first; it writes to the fixture's log, which is still
  // empty here.
  NavCrowd lonely([this](const std::string& line) { log_.push_back(line); });
  NavAgentId id = lonely.addAgent({1, 0, 1}, {}, "Wolf");
  EXPECT_FALSE(lonely.setDestination(id, {5, 0, 5}));
  for (int i = 0; i < 120; ++i) lonely.update(kDt);
  EXPECT_EQ(lonely.position(id), Vector3(1, 0, 1));
  EXPECT_EQ(lonely.velocity(id), Vector3::zero());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0], "Navigation: no navigation mesh; agent \"Wolf\" stands still");

  // Once a mesh arrives the agent is placed and walks.
  lonely.setNavMesh(mesh_);
  lonely.update(kDt);
  EXPECT_TRUE(lonely.isOnNavMesh(id));
  EXPECT_TRUE(lonely.setDestination(id, {5, 0, 5}));
  for (int i = 0; i < 30; ++i) lonely.update(kDt);
  EXPECT_GT(lonely.position(id).x, 1.5f);
  EXPECT_EQ(log_.size(), 1u);
}

TEST_F(NavCrowdTest, AutoBrakingSlowsDownBeforeTheEnd) {
  auto speedNearEnd = [&](bool autoBraking) {
    NavAgentParams params;
    params.autoBraking = autoBraking;
    NavAgentId id = crowd_.addAgent({-10, 0, -10}, params);
    crowd_.setDestination(id, {-10, 0, 0});
    float last = 0;
    walk(id, 10, [&] {
      // On arrival the velocity is already zero, so that frame is left out and last keeps the
      // speed of the final walking frame.
      if (!crowd_.hasArrived(id)) last = crowd_.velocity(id).magnitude();
    });
    EXPECT_TRUE(crowd_.hasArrived(id));
    EXPECT_NEAR(crowd_.position(id).z, 0, 0.02f);
    crowd_.removeAgent(id);
    return last;
  };
  EXPECT_LT(speedNearEnd(true), 1.0f);
  // Without braking the agent holds the default 3.5 m/s to its last step and still ends within
  // 0.02 m of the goal.
  EXPECT_NEAR(speedNearEnd(false), 3.5f, 0.05f);
}

TEST_F(NavCrowdTest, AccelerationAndAngularSpeedShapeTheStart) {
  NavAgentParams params;
  params.speed = 4;
  params.acceleration = 2;
  params.angularSpeed = 90;
  NavAgentId id = crowd_.addAgent({-10, 0, 8}, params);  // facing +z
  crowd_.setDestination(id, {10, 0, 8});                 // walking +x
  for (int i = 0; i < 30; ++i) crowd_.update(kDt);       // 0.5 s
  // 0.5 s at 2 m/s² gives 1 m/s, well below the limit of 4.
  EXPECT_NEAR(crowd_.velocity(id).magnitude(), 1.0f, 0.05f);
  // Turning starts once it moves faster than 0.1 m/s (after 3 frames), then 90 degrees/s.
  const Vector3 forward = crowd_.rotation(id) * Vector3::forward();
  // 27 of the 30 frames turn by 90 / 60 = 1.5 degrees each, 40.5 in all; the tolerance is about
  // one frame's turn.
  EXPECT_NEAR(Vector3::signedAngle(Vector3::forward(), forward, Vector3::up()), 40.5f, 1.6f);
  // The remaining 49.5 degrees take 33 frames, so 60 are enough to face +x.
  for (int i = 0; i < 60; ++i) crowd_.update(kDt);
  EXPECT_GT((crowd_.rotation(id) * Vector3::forward()).x, 0.999f);
}

TEST_F(NavCrowdTest, DisabledAgentNeitherMovesNorBlocks) {
  auto closestPass = [&](bool blockerEnabled) {
    NavAgentId blocker = crowd_.addAgent({-10, 0, 10});
    crowd_.setEnabled(blocker, blockerEnabled);
    // Refused while the blocker is disabled, which therefore stays on its spot in the walker's
    // way.
    crowd_.setDestination(blocker, {10, 0, 10});
    NavAgentId walker = crowd_.addAgent({-10, 0, 6});
    crowd_.setDestination(walker, {-10, 0, 14});
    float closest = 100;
    walk(walker, 10, [&] {
      closest =
          std::min(closest, Vector3::distance(crowd_.position(walker), crowd_.position(blocker)));
    });
    EXPECT_TRUE(crowd_.hasArrived(walker));
    if (!blockerEnabled) {
      EXPECT_LT(flatDistance(crowd_.position(blocker), {-10, 0, 10}), 1e-4f);
    }
    // The lambda runs twice on the same crowd; agents left over from the first pass would disturb
    // the second.
    crowd_.removeAgent(blocker);
    crowd_.removeAgent(walker);
    return closest;
  };
  EXPECT_LT(closestPass(false), 0.1f);  // walks straight through its spot
  EXPECT_GT(closestPass(true), 0.85f);  // pushed around it (radii sum to 1)
}

TEST_F(NavCrowdTest, RemovedAgentIdGoesStale) {
  NavAgentId first = crowd_.addAgent({0, 0, -8});
  crowd_.removeAgent(first);
  NavAgentId second = crowd_.addAgent({0, 0, 8});
  // The new agent takes over the freed slot, so the index alone cannot tell the two apart. The old
  // id must still be rejected, or its orders would move the agent that now holds the slot.
  EXPECT_EQ(first.index, second.index);
  EXPECT_FALSE(crowd_.contains(first));
  EXPECT_FALSE(crowd_.setDestination(first, {0, 0, 0}));
  EXPECT_EQ(crowd_.agentCount(), 1);
  EXPECT_NEAR(crowd_.position(second).z, 8, 0.01f);
}

}  // namespace
}  // namespace bv::navigation
