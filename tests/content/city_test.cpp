// The generated city as the game uses it: it loads, its streets and open ground are one walkable
// area, buildings block, and the traffic loop runs on road.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_setup.h"
#include "app/static_collider_geometry.h"
#include "platform/core/runtime.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"

namespace bv {
namespace {

std::filesystem::path dataRoot() {
  const char* dir = std::getenv("BV_SOURCE_DIR");
  return std::filesystem::path(dir ? dir : ".") / "data";
}

class City : public ::testing::Test {
 protected:
  void SetUp() override {
    app::registerAllTypes();
    RuntimeOptions options;
    options.dataRoot = dataRoot();
    options.console = false;
    runtime = std::make_unique<Runtime>(options);
    app::bakeStaticBoxColliders(*runtime);
    ASSERT_TRUE(runtime->loadSceneJson(Json::parse(R"({"objects": [{"prefab": "prefabs/city.json"}]})"),
                                       "city"));
    runtime->advanceFrames(1);
  }
  Vector3 at(const char* path) { return runtime->find(path)->transform().position(); }
  const navigation::NavMesh& mesh() {
    auto& m = runtime->service<navigation::NavigationSystem>().navMesh();
    EXPECT_TRUE(m);
    return *m;
  }
  std::unique_ptr<Runtime> runtime;
};

TEST_F(City, StreetsHarbourAndHelipadAreReachableOnFoot) {
  const Vector3 start = at("City/Landmarks/SouthGate");
  for (const char* goal : {"City/Landmarks/NorthEast", "City/Landmarks/Plaza", "City/Landmarks/Harbour",
                           "City/Landmarks/Helipad"}) {
    navigation::NavPath path = mesh().findPath(start, at(goal));
    EXPECT_EQ(path.status, navigation::NavPathStatus::Complete) << goal;
  }
}

TEST_F(City, BuildingsBlockAndTheRiverIsNotWalked) {
  // A straight line across a block meets a building wall.
  const Vector3 west = at("City/Landmarks/SouthGate");
  EXPECT_TRUE(mesh().raycast(west, west + Vector3{60, 0, 60}).hit);
  // The far bank is across the water: no walkable way there.
  const Vector3 harbour = at("City/Landmarks/Harbour");
  navigation::NavPath across = mesh().findPath(harbour, harbour + Vector3{0, 0, 30});
  EXPECT_EQ(across.status, navigation::NavPathStatus::Partial);
}

TEST_F(City, TheTrafficLoopRunsOnRoad) {
  GameObject* loop = runtime->find("City/RoadLoop");
  ASSERT_NE(loop, nullptr);
  ASSERT_GE(loop->transform().childCount(), 20);
  auto& physics = runtime->service<Physics>();
  for (Transform* waypoint : loop->transform().children()) {
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast(waypoint->position() + Vector3{0, 2, 0}, Vector3{0, -1, 0}, hit, 5.0f))
        << waypoint->gameObject().name();
    EXPECT_EQ(hit.gameObject()->tag(), "Road") << waypoint->gameObject().name();
  }
}

}  // namespace
}  // namespace bv
