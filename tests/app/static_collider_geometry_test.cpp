/*
 * Bakes a navigation mesh from static box colliders as a JSON scene loads, then walks an agent
 * round a wall and checks that it arrives without crossing it.
 */
#include "app/static_collider_geometry.h"

#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"

namespace bv::app {
namespace {

// A static floor and a static wall made of box colliders: an agent walks around the wall.
TEST(StaticColliderGeometry, FloorsAndWallsOfColliderBoxesAreBaked) {
  registerAllTypes();
  Runtime runtime;
  // Must come before the load: nothing after loadSceneJson asks for a bake, yet the nav mesh is
  // expected right away.
  bakeStaticBoxColliders(runtime);
  Json scene = Json::parse(R"({"objects": [
    {"name": "Floor", "static": true, "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Wall", "static": true, "position": [0, 1, 0],
     "components": [{"type": "BoxCollider", "size": [12, 2, 1]}]},
    {"name": "Sensor", "static": true, "position": [8, 1, 8],
     "components": [{"type": "BoxCollider", "size": [4, 2, 4], "isTrigger": true}]},
    {"name": "Walker", "position": [0, 0, -5], "components": [{"type": "NavMeshAgent"}]}
  ]})");
  ASSERT_TRUE(runtime.loadSceneJson(scene, "nav.json")) << runtime.log().captured().back().text;
  ASSERT_TRUE(runtime.service<navigation::NavigationSystem>().navMesh());
  auto* agent = runtime.find("Walker")->getComponent<navigation::NavMeshAgent>();
  ASSERT_TRUE(agent->setDestination({0, 0, 5}));
  float closestToWall = 1e9f;
  for (int i = 0; i < 60 * 20; ++i) {
    runtime.advanceFrames(1);
    Vector3 p = agent->transform().position();
    // Samples count just within the wall's x span of -6 to 6, since past its ends the agent may
    // cross z = 0. The wall is 1 deep, so its faces lie at |z| = 0.5.
    if (std::abs(p.x) < 6.0f) closestToWall = std::min(closestToWall, std::abs(p.z));
  }
  EXPECT_LT(Vector3::distance(agent->transform().position(), {0, 0, 5}), 0.6f);
  EXPECT_GT(closestToWall, 0.5f) << "walked through the wall";
}

}  // namespace
}  // namespace bv::app
