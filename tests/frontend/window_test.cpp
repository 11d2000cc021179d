// A small scene of our own in a real window, read back pixel by pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "frontend/window_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace bv::frontend {
namespace {

using testing::rgbAt;

class WindowTest : public ::testing::Test {
 protected:
  Runtime runtime;
  std::unique_ptr<Frontend> frontend;

  void open(int width = 320, int height = 180) {
    std::string error;
    FrontendOptions options;
    options.width = width;
    options.height = height;
    options.audio = false;
    frontend = Frontend::open(runtime, options, error);
    ASSERT_TRUE(frontend) << error;
  }

  // A camera at the origin looking along +Z with a light shining the same way.
  render::Camera& addCamera() {
    GameObject& eye = runtime.createObject("Camera");
    auto* camera = eye.addComponent<render::Camera>();
    camera->backgroundColor = Color{0.1f, 0.2f, 0.6f, 1.0f};
    auto* light = eye.addComponent<render::Light>();
    light->type = render::LightType::Directional;
    return *camera;
  }

  GameObject& addCube(Vector3 at, Color color) {
    GameObject& cube = runtime.createObject("Cube");
    cube.transform().setPosition(at);
    cube.addComponent<render::MeshFilter>()->setSharedMesh(render::Mesh::create(render::PrimitiveType::Cube));
    auto material = std::make_shared<render::Material>();
    material->color = color;
    cube.addComponent<render::MeshRenderer>()->setSharedMaterial(material);
    return cube;
  }
};

TEST_F(WindowTest, RedCubeInFrontOfTheCameraShowsRedAtTheCentreAndTheClearColourInTheCorners) {
  BV_NEED_DISPLAY();
  addCamera();
  addCube({0, 0, 3}, Color::red());
  open();
  Picture shot = frontend->capture();
  ASSERT_EQ(writePng(shot, testing::shotPath("red_cube.png")), "");
  auto centre = rgbAt(shot, shot.width / 2, shot.height / 2);
  // Lit face on: bright red (a wrong winding would show the unlit far face).
  EXPECT_GT(centre.r, 180);
  EXPECT_LT(centre.g, 40);
  EXPECT_LT(centre.b, 40);
  for (auto [x, y] : {std::pair{2, 2}, {shot.width - 3, 2}, {2, shot.height - 3}, {shot.width - 3, shot.height - 3}}) {
    auto corner = rgbAt(shot, x, y);
    EXPECT_NEAR(corner.r, 26, 3) << x << "," << y;
    EXPECT_NEAR(corner.g, 51, 3);
    EXPECT_NEAR(corner.b, 153, 3);
  }
}

TEST_F(WindowTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  BV_NEED_DISPLAY();
  addCamera();
  // A second camera over the right half, drawn later, clears to green.
  GameObject& second = runtime.createObject("Second");
  second.transform().setPosition({100, 0, 0});  // looking at nothing
  auto* overlay = second.addComponent<render::Camera>();
  overlay->depth = 1.0f;
  overlay->rect = Rect{0.5f, 0.0f, 0.5f, 1.0f};
  overlay->backgroundColor = Color::green();
  render::Camera& main = *runtime.find("Camera")->getComponent<render::Camera>();
  addCube({-1.5f, 0, 4}, Color::red());
  open();
  Picture shot = frontend->capture();
  Vector3 cube = main.worldToScreenPoint({-1.5f, 0, 3.5f});
  EXPECT_LT(cube.x, shot.width / 2.0f);
  EXPECT_GT(rgbAt(shot, static_cast<int>(cube.x), shot.height - 1 - static_cast<int>(cube.y)).r, 150);
  auto right = rgbAt(shot, shot.width * 3 / 4, shot.height / 2);
  EXPECT_GT(right.g, 200);
  EXPECT_LT(right.r, 30);
}

TEST_F(WindowTest, ResizingLaysTheUiOutAgainByTheCanvasScaler) {
  BV_NEED_DISPLAY();
  GameObject& canvasObject = runtime.createObject("Canvas");
  canvasObject.addComponent<ui::RectTransform>();
  canvasObject.addComponent<ui::Canvas>();
  auto* scaler = canvasObject.addComponent<ui::CanvasScaler>();
  scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {320, 180};
  scaler->matchWidthOrHeight = 0.5f;
  GameObject& box = runtime.createObject("Box", &canvasObject.transform());
  auto* rt = box.addComponent<ui::RectTransform>();
  rt->sizeDelta = {100, 50};
  box.addComponent<ui::Image>()->color = Color::white();
  open(320, 180);
  frontend->capture();
  const UiElement* before = elementOf(frontend->ui(), box);
  ASSERT_TRUE(before);
  EXPECT_NEAR(before->rect.width, 100.0f, 0.5f);

  SDL_SetWindowSize(SDL_GetWindowFromID(frontend->windowId()), 640, 360);
  for (int i = 0; i < 50 && frontend->width() != 640; ++i) {
    frontend->pumpEvents();
    SDL_Delay(10);
  }
  frontend->pumpEvents();
  ASSERT_EQ(frontend->width(), 640);
  EXPECT_EQ(runtime.service<ui::EventSystem>().screenSize().x, 640.0f);
  Picture shot = frontend->capture();
  ASSERT_EQ(writePng(shot, testing::shotPath("resized.png")), "");
  const UiElement* after = elementOf(frontend->ui(), box);
  ASSERT_TRUE(after);
  EXPECT_NEAR(after->rect.width, 200.0f, 0.5f);
  EXPECT_NEAR(after->rect.x, 220.0f, 0.5f);
  auto inside = rgbAt(shot, 320, 180);
  EXPECT_GT(inside.r + inside.g + inside.b, 740);
}

}  // namespace
}  // namespace bv::frontend
