// The item screens' stages: at the widest and the narrowest phone shape the item on show is
// framed in the screen's free area, by the camera that is drawn last, and no other screen's
// model is in its view.
#include "menus/item_stage.h"

#include <algorithm>

#include "menus_fixture.h"
#include "platform/device/device.h"
#include "platform/kits/fps_touch_area.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"

namespace bv::test {
namespace {

struct Shape {
  const char* name;
  int width;
  int height;
};
// The widest and the narrowest of the phone shapes (16:9 and 19.5:9 lie between them).
constexpr Shape kShapes[] = {{"20:9", 1600, 720}, {"4:3", 960, 720}};

class ItemStageTest : public MenusTest {
 protected:
  void useScreen(const Shape& shape) {
    services().device().setScreen(shape.width, shape.height, 160.0f);
    events().setScreenSize(
        Vector2{static_cast<float>(shape.width), static_cast<float>(shape.height)});
  }

  // The camera a player sees: the last one drawn.
  render::Camera* topCamera() {
    auto cameras = render::Camera::allCameras(rt());
    return cameras.empty() ? nullptr : cameras.back();
  }

  // The cylinder the shown item turns in lies inside the screen's free area, centred, and fills
  // most of its width or height.
  void expectFramed(const std::string& screen, const std::string& item) {
    SCOPED_TRACE(item);
    // The character camera glides to its point; the others are placed at once.
    if (screen.find("Character") != std::string::npos) {
      rt().advance(1.2);
    } else {
      rt().advanceFrames(2);
    }
    GameObject* shown = rt().find(item);
    ASSERT_NE(shown, nullptr);
    render::Camera* camera = topCamera();
    ASSERT_NE(camera, nullptr);
    auto& stage = component<menus::ItemStage>(screen + "/ModelArea");
    EXPECT_EQ(camera, stage.stageCamera.get());
    auto cylinder = menus::turntableCylinderOf(*shown);
    ASSERT_TRUE(cylinder.has_value());
    Rect area = kits::screenRectOf(stage.gameObject());
    Vector3 centre = camera->worldToScreenPoint(cylinder->center);
    EXPECT_NEAR(centre.x, area.x + area.width / 2, area.width * 0.03f);
    EXPECT_NEAR(centre.y, area.y + area.height / 2, area.height * 0.1f);
    // The rims on screen: inside the area, and as wide or as tall as most of it.
    float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
    for (int i = 0; i < 36; ++i) {
      float angle = static_cast<float>(i) * 10.0f * 3.14159265f / 180.0f;
      for (float up : {-cylinder->halfHeight, cylinder->halfHeight}) {
        Vector3 rim = cylinder->center + Vector3{std::cos(angle) * cylinder->reach, up,
                                                 std::sin(angle) * cylinder->reach};
        Vector3 seen = camera->worldToScreenPoint(rim);
        left = std::min(left, seen.x);
        right = std::max(right, seen.x);
        low = std::min(low, seen.y);
        high = std::max(high, seen.y);
      }
    }
    const float slack = 2.0f;  // pixels
    EXPECT_GE(left, area.x - slack);
    EXPECT_LE(right, area.xMax() + slack);
    EXPECT_GE(low, area.y - slack);
    EXPECT_LE(high, area.yMax() + slack);
    EXPECT_TRUE(right - left >= area.width * 0.8f || high - low >= area.height * 0.8f)
        << right - left << " x " << high - low << " in " << area.width << " x " << area.height;
    // Nothing of another stage in view: every other active mesh is out of the camera's sight.
    for (auto* renderer : rt().findObjectsOfType<render::MeshRenderer>()) {
      GameObject& object = renderer->gameObject();
      if (object.transform().isChildOf(shown->transform()) || object.name() == "Podium") continue;
      if (object.getComponentInParent<ui::Canvas>(true)) continue;
      Vector3 seen = camera->worldToViewportPoint(object.transform().position());
      bool inView =
          seen.z > 0 && seen.x > -0.2f && seen.x < 1.2f && seen.y > -0.2f && seen.y < 1.2f;
      EXPECT_FALSE(inView) << object.name() << " of another item is in view";
    }
  }
};

TEST_F(ItemStageTest, EveryItemIsFramedInTheFreeAreaFromTheWidestToTheNarrowestPhone) {
  settings().setInt("Player1", 1);
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    game().currentMode = 1;
    loadMenus();
    useScreen(shape);
    // The garage first, so its bike is left standing when the other screens open.
    tapButton("Canvas/MainMenu/Vehicles");
    for (int i = 1; i <= 5; ++i) {
      expectFramed("Canvas/VehicleSelection", "Models/Bikes/Bike" + std::to_string(i));
      tapButton("Canvas/VehicleSelection/Right");
    }
    tapButton("Canvas/VehicleSelection/Back");
    tapButton("Canvas/MainMenu/Characters");
    for (int i = 1; i <= 5; ++i) {
      expectFramed("Canvas/CharacterSelection",
                   "CharacterStage/Characters/Character" + std::to_string(i));
      tapButton("Canvas/CharacterSelection/Right");
    }
    tapButton("Canvas/CharacterSelection/Back");
    rt().findIncludingInactive("Canvas/MainMenu")->setActive(false);
    rt().findIncludingInactive("Canvas/GunSelection")->setActive(true);
    for (int i = 1; i <= 7; ++i) {
      expectFramed("Canvas/GunSelection", "GunStage/Guns/Gun" + std::to_string(i));
      tapButton("Canvas/GunSelection/Right");
    }
    // Leaving a stage gives the screen back to the menu's own camera.
    rt().findIncludingInactive("Canvas/GunSelection")->setActive(false);
    rt().advanceFrames(1);
    ASSERT_NE(topCamera(), nullptr);
    EXPECT_EQ(topCamera()->gameObject().name(), "MenuCamera");
  }
  EXPECT_EQ(errors(), "");
}

TEST_F(ItemStageTest, CarsOfModeTwoAreFramedToo) {
  game().currentMode = 2;
  loadMenus();
  useScreen(kShapes[1]);
  tapButton("Canvas/MainMenu/Vehicles");
  for (int i = 1; i <= 5; ++i) {
    expectFramed("Canvas/VehicleSelection", "Models/Cars/Car" + std::to_string(i));
    tapButton("Canvas/VehicleSelection/Right");
  }
}

}  // namespace
}  // namespace bv::test
