/*
 * Runs the navigation system inside a whole Runtime: a JSON scene is loaded, static sources are
 * baked into a mesh, and a wolf agent is driven over it frame by frame. The fixture registers the
 * component types and loads the scene, and the tests then steer the agent and read its transform,
 * the crowd's size, the bake count and the log. Effects of steering show up in the transform only
 * after advanceFrames(), so the tests set a destination first and advance afterwards.
 */
#include "platform/navigation/navigation_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nav_test_scene.h"
#include "platform/core/runtime.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_source.h"

namespace bv::navigation {
namespace {

using test::depthInWall;

// Vector3's == allows for rounding; a reused mesh must match a fresh bake exactly.
std::vector<float> exactly(const std::vector<Vector3>& points) {
  // Flattens the points to plain floats, so that comparing two results uses float equality on x, y
  // and z and a difference in the last bit fails.
  std::vector<float> out;
  for (const Vector3& p : points) out.insert(out.end(), {p.x, p.y, p.z});
  return out;
}

// The wall scene of nav_test_scene.h as scene data, with an agent south of the wall and a
// box that is not navigation-static (and so must not be baked) north of it.
const char* kScene = R"({"objects": [
  {"name": "Floor", "static": true, "position": [0, -0.5, 0],
   "components": [{"type": "NavMeshSource", "size": [30, 1, 30]}]},
  {"name": "Wall", "static": true, "position": [0, 1, 0], "scale": [2, 1, 1],
   "components": [{"type": "NavMeshSource", "size": [4, 2, 1]}]},
  {"name": "Crate", "position": [0, 1, 8],
   "components": [{"type": "NavMeshSource", "size": [6, 2, 2]}]},
  {"name": "Wolf", "position": [0, 0, -5],
   "components": [{"type": "NavMeshAgent", "speed": 5, "stoppingDistance": 1, "baseOffset": 1}]}
]})";

// Gives each test a Runtime of its own, so bake counts, log entries and crowd members start from
// nothing.
class NavigationSystemTest : public ::testing::Test {
 protected:
  // Must come before a scene is parsed into objects, because the JSON names its components by
  // type.
  NavigationSystemTest() { registerNavigationTypes(); }

  // Loads the scene and returns its agent. The reference lives only as long as that scene: loading
  // again replaces the wolf, so callers take the new reference.
  NavMeshAgent& loadWolf(const char* scene = kScene) {
    EXPECT_TRUE(runtime.loadSceneJson(Json::parse(scene), "wolf.json"));
    GameObject* wolf = runtime.find("Wolf");
    EXPECT_TRUE(wolf);
    return *wolf->getComponent<NavMeshAgent>();
  }

  Runtime runtime;
};

TEST_F(NavigationSystemTest, BakesStaticSourcesWhenTheSceneLoads) {
  loadWolf();
  const auto& mesh = runtime.service<NavigationSystem>().navMesh();
  ASSERT_TRUE(mesh);
  // The wall's half width is 2 * 2 = 4, and the agent radius of 0.5 keeps the mesh out to about x
  // = 4.5. A reach of 0.3 from x = 3 cannot get there, while x = 5 is already on it.
  EXPECT_FALSE(mesh->samplePosition({3, 0, 0}, 0.3f));  // the wall, scaled to 8 m wide
  EXPECT_TRUE(mesh->samplePosition({5, 0, 0}, 0.3f));   // just past its end
  EXPECT_TRUE(mesh->samplePosition({0, 0, 8}, 0.3f));   // the crate is not static
  EXPECT_TRUE(mesh->samplePosition({10, 0, 10}, 0.3f));
}

TEST_F(NavigationSystemTest, AgentWalksItsObjectAroundTheWall) {
  NavMeshAgent& wolf = loadWolf();
  EXPECT_FLOAT_EQ(wolf.speed(), 5.0f);
  Transform& body = wolf.transform();
  ASSERT_TRUE(wolf.setDestination({0, 0, 5}));
  EXPECT_TRUE(wolf.pathPending());

  float deepest = -100;
  // A pending path keeps the loop going whatever the remaining distance says. The limit of 1 is
  // the scene's stoppingDistance, and 600 frames bound the run should the wolf never arrive.
  for (int i = 0; i < 600 && (wolf.pathPending() || wolf.remainingDistance() > 1.0f); ++i) {
    runtime.advanceFrames(1);
    deepest = std::max(deepest, depthInWall(body.position()));
    // The pivot rides baseOffset above the mesh surface.
    EXPECT_NEAR(body.position().y, 1.0f, 0.25f);
  }
  // Depth is negative outside the wall, so the largest value seen is the closest approach: the
  // pivot stayed more than 0.2 m clear in every frame.
  EXPECT_LT(deepest, -0.2f);
  // Height is zeroed first. With the pivot 1 m up, stopping 1 m short would otherwise measure
  // about 1.41.
  EXPECT_NEAR(Vector3::distance({body.position().x, 0, body.position().z}, {0, 0, 5}), 1.0f, 0.05f);
  runtime.advanceFrames(1);
  EXPECT_EQ(wolf.velocity(), Vector3::zero());
  // Last leg north-east, back towards x = 0: the body faces along it.
  EXPECT_GT(body.forward().z, 0.5f);
  EXPECT_GT(body.forward().x, 0.2f);
}

TEST_F(NavigationSystemTest, MovingTheTransformTeleportsAndKeepsTheDestination) {
  NavMeshAgent& wolf = loadWolf();
  wolf.setDestination({10, 0, -5});
  runtime.advanceFrames(10);
  // The y of 1 equals baseOffset, which puts the agent's foot point on the floor.
  wolf.transform().setPosition({-10, 1, 10});
  runtime.advanceFrames(1);
  // The agent may already walk during this frame, so a small distance from the new spot is
  // allowed.
  EXPECT_LT(Vector3::distance(wolf.transform().position(), {-10, 1, 10}), 0.4f);
  EXPECT_TRUE(wolf.hasPath());
  EXPECT_NEAR(wolf.destination().x, 10, 0.05f);
  // The straight line from (-10, 10) to (10, -5) is 25 m and crosses z = 0 at x = 3.3, inside the
  // wall, so the route has to be longer still.
  EXPECT_GT(wolf.remainingDistance(), 20.0f);  // around the wall from the far side
}

TEST_F(NavigationSystemTest, DisabledAgentLeavesTheCrowdAndRejoinsWhereItStands) {
  NavMeshAgent& wolf = loadWolf();
  NavCrowd& crowd = runtime.service<NavigationSystem>().crowd();
  wolf.setDestination({10, 0, -5});
  runtime.advanceFrames(10);
  wolf.setEnabled(false);
  // No frame runs in between: disabling takes the agent out of the crowd at once, and it refuses
  // destinations from then on.
  EXPECT_EQ(crowd.agentCount(), 0);
  EXPECT_FALSE(wolf.setDestination({10, 0, -5}));
  const Vector3 left = wolf.transform().position();
  runtime.advanceFrames(10);
  EXPECT_EQ(wolf.transform().position(), left);

  wolf.setIsStopped(true);  // remembered while disabled
  wolf.setEnabled(true);
  EXPECT_EQ(crowd.agentCount(), 1);
  // Rejoining restores the stopped flag but not the old path, so a destination has to be set
  // again. It is accepted while stopped, yet the wolf must not move.
  EXPECT_FALSE(wolf.hasPath());
  ASSERT_TRUE(wolf.setDestination({10, 0, -5}));
  runtime.advanceFrames(10);
  EXPECT_LT(Vector3::distance(wolf.transform().position(), left), 0.01f);

  runtime.destroy(&wolf.gameObject());
  // Destruction is completed by the frame, so the crowd is counted after it.
  runtime.advanceFrames(1);
  EXPECT_EQ(crowd.agentCount(), 0);
}

TEST_F(NavigationSystemTest, WithoutStaticGeometryTheAgentStandsStillAndWarnsOnce) {
  NavMeshAgent& wolf = loadWolf(R"({"objects": [
    {"name": "Wolf", "position": [1, 0, 2], "components": [{"type": "NavMeshAgent"}]}]})");
  EXPECT_FALSE(wolf.setDestination({5, 0, 5}));
  runtime.advanceFrames(30);
  EXPECT_EQ(wolf.transform().position(), Vector3(1, 0, 2));
  // Thirty frames and a refused destination still add up to one message, and it is not logged as
  // an error.
  EXPECT_EQ(runtime.log().count("Navigation: no navigation mesh; agent \"Wolf\" stands still"), 1u);
  EXPECT_EQ(runtime.log().errorCount(), 0u);
}

TEST_F(NavigationSystemTest, NothingMovesWhileTimeIsFrozen) {
  NavMeshAgent& wolf = loadWolf();
  wolf.setDestination({10, 0, -5});
  runtime.advanceFrames(1);
  const Vector3 at = wolf.transform().position();
  runtime.time().setTimeScale(0);
  runtime.advanceFrames(30);
  EXPECT_EQ(wolf.transform().position(), at);
  runtime.time().setTimeScale(1);
  // No new destination is given: the path set before the freeze must carry on by itself.
  runtime.advanceFrames(30);
  EXPECT_GT(wolf.transform().position().x, at.x + 1);
}

TEST_F(NavigationSystemTest, RefusesInvalidSettings) {
  NavMeshAgent& wolf = loadWolf();
  wolf.setSpeed(-1);
  wolf.setRadius(0);
  // A refused value leaves the earlier one in force: 5 from the scene for speed, and 0.5 for
  // radius, which the scene does not set.
  EXPECT_FLOAT_EQ(wolf.speed(), 5.0f);
  EXPECT_FLOAT_EQ(wolf.radius(), 0.5f);
  EXPECT_TRUE(runtime.log().contains("NavMeshAgent: refused speed"));
}

TEST_F(NavigationSystemTest, ReloadingTheSameSceneReusesTheMeshAndResetsTheAgents) {
  NavigationSystem& navigation = runtime.service<NavigationSystem>();
  loadWolf().setDestination({10, 0, -5});
  // Holding a shared_ptr keeps this mesh alive, so a later bake cannot land at the same address
  // and pass for it.
  const std::shared_ptr<NavMesh> first = navigation.navMesh();
  runtime.advanceFrames(20);

  NavMeshAgent& wolf = loadWolf();
  EXPECT_EQ(navigation.navMesh(), first);
  EXPECT_EQ(navigation.bakeCount(), 1);
  EXPECT_EQ(navigation.crowd().agentCount(), 1);  // the old wolf left with its scene
  EXPECT_FALSE(wolf.hasPath());

  // The new wolf walks exactly as it does on a fresh bake in a fresh runtime.
  Runtime fresh;
  ASSERT_TRUE(fresh.loadSceneJson(Json::parse(kScene), "wolf.json"));
  NavMeshAgent& freshWolf = *fresh.find("Wolf")->getComponent<NavMeshAgent>();
  const std::shared_ptr<NavMesh>& freshMesh = fresh.service<NavigationSystem>().navMesh();
  ASSERT_TRUE(freshMesh);
  EXPECT_NE(freshMesh, first);
  const NavPath path = first->findPath({0, 0, -5}, {0, 0, 5});
  EXPECT_GT(path.corners.size(), 2u);  // around the wall
  EXPECT_EQ(exactly(path.corners), exactly(freshMesh->findPath({0, 0, -5}, {0, 0, 5}).corners));
  ASSERT_TRUE(wolf.setDestination({0, 0, 5}));
  ASSERT_TRUE(freshWolf.setDestination({0, 0, 5}));
  for (int i = 0; i < 60; ++i) {
    // Both runtimes advance in lockstep, and the assertion stops at the first frame where they
    // part.
    runtime.advanceFrames(1);
    fresh.advanceFrames(1);
    ASSERT_EQ(exactly({wolf.transform().position()}), exactly({freshWolf.transform().position()}))
        << "frame " << i;
  }

  // Other geometry or other settings bake afresh.
  std::string moved = kScene;
  // The first match is the wall's position, and 9 is the length of that text. Moving the wall to z
  // = 2 changes the geometry, so the reload has to bake.
  moved.replace(moved.find("[0, 1, 0]"), 9, "[0, 1, 2]");
  loadWolf(moved.c_str());
  const std::shared_ptr<NavMesh> second = navigation.navMesh();
  EXPECT_NE(second, first);
  EXPECT_EQ(navigation.bakeCount(), 2);
  NavMeshBuildSettings coarser;
  coarser.cellSize = 0.3f;
  // The test calls bake() itself after changing the settings, without loading the scene again.
  navigation.setBuildSettings(coarser);
  ASSERT_TRUE(navigation.bake());
  EXPECT_NE(navigation.navMesh(), second);
  EXPECT_EQ(navigation.bakeCount(), 3);
}

}  // namespace
}  // namespace bv::navigation
