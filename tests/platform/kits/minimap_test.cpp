// The mini-map: which markers it shows, and where, relative to the followed target.

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/kits/minimap.h"
#include "platform/kits/register_minimap_types.h"

namespace bv::kits {
namespace {

// Runs a MiniMap in a live Runtime: each test starts with a map of range 50 following a player at
// (10, 3, 10), adds markers or a camera, and advances frames so the components can act. Results
// are read back through the map's marks, its heading and the camera it drives. Markers go through
// one helper that fixes their settings before they become active, and another helper boils the
// marks down to object names for comparison.
class MiniMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerMiniMapTypes();
    map = runtime.createObject("Map").addComponent<MiniMap>();
    map->range = 50.0f;
    GameObject& player = runtime.createObject("Player");
    player.transform().setPosition({10, 3, 10});
    map->setTarget(&player.transform());
  }
  MiniMapItem& marker(const std::string& name, Vector3 at, bool showOnStart = true) {
    GameObject& o = runtime.createObject(name);
    // The object stays inactive until showOnStart is set, so the item already has its final
    // setting when it is switched on.
    o.setActive(false);
    o.transform().setPosition(at);
    auto* item = o.addComponent<MiniMapItem>();
    item->showOnStart = showOnStart;
    o.setActive(true);
    return *item;
  }
  std::vector<std::string> shown() {
    std::vector<std::string> names;
    // Names keep the order of marks(), so the comparisons below check order as well as membership.
    for (const MiniMapMark& m : map->marks()) names.push_back(m.item->gameObject().name());
    return names;
  }
  Runtime runtime;
  MiniMap* map = nullptr;
};

TEST_F(MiniMapTest, MarksAreRelativeToTheTargetOnTheGroundPlaneAndWithinRange) {
  // Near is 37 above the player but only 5 away on the ground (3, -4), so height does not count.
  // Far is 70 away along x, beyond the range of 50.
  marker("Near", {13, 40, 6});
  marker("Far", {80, 0, 10});
  runtime.advanceFrames(1);
  const auto marks = map->marks();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].item->gameObject().name(), "Near");
  EXPECT_FLOAT_EQ(marks[0].offset.x, 3.0f);
  // The offset's y carries the world z difference: 6 - 10 = -4.
  EXPECT_FLOAT_EQ(marks[0].offset.y, -4.0f);
  EXPECT_EQ(MiniMap::Instance(runtime), map);
}

// The map's camera hangs over the target looking down, north up, as wide as the range, and
// draws only while the map's picture is on screen.
TEST_F(MiniMapTest, TheCameraFollowsTheTargetFromAboveWhileThePictureIsShown) {
  map->camera = runtime.createObject("MapCamera").addComponent<render::Camera>();
  GameObject& hud = runtime.createObject("Hud");
  GameObject& picture = runtime.createObject("Picture", &hud.transform());
  map->picture = picture.addComponent<ui::RawImage>();
  map->height = 80.0f;
  Transform& player = *map->target;
  player.setRotation(Quaternion::euler(0, 90, 0));  // facing east
  runtime.advanceFrames(1);
  const render::Camera& eye = *map->camera;
  EXPECT_TRUE(eye.enabled());
  EXPECT_TRUE(eye.orthographic);
  EXPECT_FLOAT_EQ(eye.orthographicSize, 50.0f);
  const Vector3 at = eye.transform().position();
  EXPECT_FLOAT_EQ(at.x, 10.0f);
  // Height is measured from the target, not from the ground: 3 + 80 = 83.
  EXPECT_FLOAT_EQ(at.y, 83.0f);
  EXPECT_FLOAT_EQ(at.z, 10.0f);
  EXPECT_NEAR(eye.transform().forward().y, -1.0f, 1e-5f);
  EXPECT_NEAR(eye.transform().up().z, 1.0f, 1e-5f);  // north at the top of the picture
  EXPECT_NEAR(map->heading().x, 1.0f, 1e-5f);
  EXPECT_NEAR(map->heading().y, 0.0f, 1e-5f);

  player.setPosition({-20, 0, 5});
  runtime.advanceFrames(1);
  EXPECT_FLOAT_EQ(eye.transform().position().x, -20.0f);
  // Only the parent is switched off; the picture's own active flag is untouched, yet it counts as
  // not shown.
  hud.setActive(false);
  runtime.advanceFrames(1);
  EXPECT_FALSE(eye.enabled());
  hud.setActive(true);
  runtime.advanceFrames(1);
  EXPECT_TRUE(eye.enabled());
}

TEST_F(MiniMapTest, ShowHideAndRemove) {
  MiniMapItem& a = marker("A", {0, 0, 0});
  MiniMapItem& hidden = marker("Hidden", {1, 0, 0}, false);
  GameObject& b = marker("B", {2, 0, 0}).gameObject();
  runtime.advanceFrames(1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"A", "B"}));

  a.HideItem();
  hidden.ShowItem();
  b.setActive(false);  // a switched-off object shows no marker
  // No frame passes after the three changes, so marks() has to reflect them at once.
  EXPECT_EQ(shown(), (std::vector<std::string>{"Hidden"}));

  hidden.DestroyItem();
  runtime.advanceFrames(1);
  EXPECT_TRUE(shown().empty());
  EXPECT_NE(runtime.find("Hidden"), nullptr);  // the marked object stays
  EXPECT_EQ(runtime.find("Hidden")->getComponent<MiniMapItem>(), nullptr);
}

}  // namespace
}  // namespace bv::kits
