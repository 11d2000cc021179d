// A small scene of our own in a real window, read back pixel by pixel.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "frontend/window_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/kits/minimap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bv::frontend {
namespace {

using testing::rgbAt;

// Tests build their scene in the runtime, open() a window on it and read a picture back with
// capture().
class WindowTest : public ::testing::Test {
 protected:
  // Declared before the frontend, which works on it, so that the frontend is destroyed first.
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

  // The cube is one unit across, so one placed at z = 4 has its near face at 3.5.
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
  // writePng answers with an error text; an empty one means that the file was written.
  ASSERT_EQ(writePng(shot, testing::shotPath("red_cube.png")), "");
  auto centre = rgbAt(shot, shot.width / 2, shot.height / 2);
  // Lit face on: bright red (a wrong winding would show the unlit far face).
  EXPECT_GT(centre.r, 180);
  EXPECT_LT(centre.g, 40);
  EXPECT_LT(centre.b, 40);
  for (auto [x, y] : {std::pair{2, 2}, {shot.width - 3, 2}, {2, shot.height - 3}, {shot.width - 3, shot.height - 3}}) {
    auto corner = rgbAt(shot, x, y);
    // 0.1, 0.2 and 0.6 of 255 are 25.5, 51 and 153: the clear colour must come through unchanged
    // by the light.
    EXPECT_NEAR(corner.r, 26, 3) << x << "," << y;
    EXPECT_NEAR(corner.g, 51, 3);
    EXPECT_NEAR(corner.b, 153, 3);
  }
}

// A white floor seen from above, lit in turn by a point light and a spot light over spot A
// (6 m left) and not over spot B (6 m right), and by the sun, slanting north, with a block
// south of A casting its shadow on A.
TEST_F(WindowTest, PointSpotAndSunLightFallWhereTheyShine) {
  BV_NEED_DISPLAY();
  // With no ambient light a spot that the lamp does not reach stays dark, which the limit of 60
  // below depends on.
  runtime.service<render::RenderSettings>().ambientSkyColor = Color::black();
  GameObject& eye = runtime.createObject("Camera");
  eye.transform().setPosition({0, 20, 0});
  // A pitch of 90 turns the view from +Z to straight down, so that +X is to the right and +Z is up
  // in the picture.
  eye.transform().setRotation(Quaternion::euler(90, 0, 0));
  auto* camera = eye.addComponent<render::Camera>();
  GameObject& floor = runtime.createObject("Floor");
  floor.transform().setLocalScale({4, 1, 4});
  floor.addComponent<render::MeshFilter>()->setSharedMesh(render::Mesh::create(render::PrimitiveType::Plane));
  floor.addComponent<render::MeshRenderer>()->setSharedMaterial(std::make_shared<render::Material>());
  GameObject& lamp = runtime.createObject("Lamp");
  auto* light = lamp.addComponent<render::Light>();
  // The sun of the last case slants 45 degrees north, so its ray to spot A (-6, 0, 0) passes 4 m
  // up and 4 m south of it, through the middle of this block. The camera still sees A past it: its
  // line of sight at height 4 is at z = 0, and the block ends at z = -2.
  GameObject& block = addCube({-6, 4, -4}, Color::white());
  block.transform().setLocalScale({4, 0.5f, 4});
  open();
  // Sums the three channels, 0 to 765. Screen points count y from the bottom and picture rows from
  // the top, hence the subtraction.
  auto brightness = [&](const Picture& shot, Vector3 at) {
    Vector3 p = camera->worldToScreenPoint(at);
    auto c = rgbAt(shot, static_cast<int>(p.x), shot.height - 1 - static_cast<int>(p.y));
    return c.r + c.g + c.b;
  };
  // The lamp hangs 2 m over A in the first two cases, which leaves B 12 m to the side, beyond the
  // range of 6 m set below.
  struct Case {
    const char* name;
    render::LightType type;
    Vector3 position;
    float pitch;  // of the light's direction: 90 straight down
    bool blockShown;
    bool aLit, bLit;
  } cases[] = {
      {"point", render::LightType::Point, {-6, 2, 0}, 90, false, true, false},
      {"spot", render::LightType::Spot, {-6, 2, 0}, 90, false, true, false},
      {"sun behind the block", render::LightType::Directional, {0, 30, 0}, 45, true, false, true},
  };
  for (const Case& c : cases) {
    light->type = c.type;
    light->range = 6.0f;
    light->spotAngle = 60.0f;
    lamp.transform().setPosition(c.position);
    lamp.transform().setRotation(Quaternion::euler(c.pitch, 0, 0));
    block.setActive(c.blockShown);
    Picture shot = frontend->capture();
    int a = brightness(shot, {-6, 0, 0}), b = brightness(shot, {6, 0, 0});
    EXPECT_EQ(a > 300, c.aLit) << c.name << ": spot A " << a;
    EXPECT_EQ(b > 300, c.bLit) << c.name << ": spot B " << b;
    // A spot must be plainly dark or plainly lit: a value from 60 to 300 fails, even where the
    // comparison above would take it for unlit.
    EXPECT_TRUE(a < 60 || a > 300) << c.name << ": spot A " << a;
    EXPECT_TRUE(b < 60 || b > 300) << c.name << ": spot B " << b;
  }
}

TEST_F(WindowTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  BV_NEED_DISPLAY();
  addCamera();
  // A second camera over the right half, drawn later, clears to green.
  GameObject& second = runtime.createObject("Second");
  second.transform().setPosition({100, 0, 0});  // looking at nothing
  auto* overlay = second.addComponent<render::Camera>();
  // The higher depth is drawn later. Were the order turned, the first camera would clear the right
  // half to blue over the green.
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

TEST_F(WindowTest, LinesAndWorldTextsAreDrawnWhereTheyAre) {
  BV_NEED_DISPLAY();
  addCamera();
  // A green line across the lower half, a red label across the upper half.
  auto* line = runtime.createObject("Line").addComponent<render::LineRenderer>();
  line->setPositions({{-2, -0.5f, 3}, {2, -0.5f, 3}});
  // 0.3 wide about y = -0.5, so the line covers -0.65 to -0.35 and the point tested below lies in
  // its middle.
  line->setWidth(0.3f, 0.3f);
  line->startColor = line->endColor = Color::green();
  GameObject& label = runtime.createObject("Label");
  label.transform().setPosition({0, 0.6f, 3});
  auto* text = label.addComponent<render::TextMesh>();
  text->text = "HHHH";
  text->anchor = render::TextAnchor::MiddleCenter;
  text->characterSize = 0.5f;
  text->color = Color::red();
  open();
  Picture shot = frontend->capture();
  ASSERT_EQ(writePng(shot, testing::shotPath("line_and_text.png")), "");
  auto* camera = runtime.find("Camera")->getComponent<render::Camera>();
  Vector3 onLine = camera->worldToScreenPoint({0, -0.5f, 3});
  auto green = rgbAt(shot, static_cast<int>(onLine.x), shot.height - 1 - static_cast<int>(onLine.y));
  EXPECT_GT(green.g, 200);
  EXPECT_LT(green.r, 40);
  // Two corners of a box round the label's centre at y = 0.6. The top has the greater screen y
  // but, once turned over, the smaller picture row, so the loop starts from it.
  Vector3 top = camera->worldToScreenPoint({-1.5f, 0.9f, 3}), bottom = camera->worldToScreenPoint({1.5f, 0.3f, 3});
  int red = 0;
  for (int y = shot.height - 1 - static_cast<int>(top.y); y < shot.height - 1 - static_cast<int>(bottom.y); ++y) {
    for (int x = static_cast<int>(top.x); x < static_cast<int>(bottom.x); ++x) {
      auto p = rgbAt(shot, x, y);
      // Counted over the whole box, since a single point may fall between the strokes; the
      // background has a red of about 26 and does not count.
      if (p.r > 200 && p.g < 60) ++red;
    }
  }
  EXPECT_GT(red, 50) << "the world text is not drawn";
}

TEST_F(WindowTest, ResizingLaysTheUiOutAgainByTheCanvasScaler) {
  BV_NEED_DISPLAY();
  GameObject& canvasObject = runtime.createObject("Canvas");
  canvasObject.addComponent<ui::RectTransform>();
  canvasObject.addComponent<ui::Canvas>();
  auto* scaler = canvasObject.addComponent<ui::CanvasScaler>();
  scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {320, 180};
  // The window doubles in both directions, so width and height ask for the same scale of 2 and
  // this weight between them does not alter it.
  scaler->matchWidthOrHeight = 0.5f;
  GameObject& box = runtime.createObject("Box", &canvasObject.transform());
  auto* rt = box.addComponent<ui::RectTransform>();
  rt->sizeDelta = {100, 50};
  box.addComponent<ui::Image>()->color = Color::white();
  open(320, 180);
  frontend->capture();
  // Read after a capture, which has laid the canvas out: at 320 x 180 the scale is 1, so 100 units
  // are 100 pixels.
  const UiElement* before = elementOf(frontend->ui(), box);
  ASSERT_TRUE(before);
  EXPECT_NEAR(before->rect.width, 100.0f, 0.5f);

  SDL_SetWindowSize(SDL_GetWindowFromID(frontend->windowId()), 640, 360);
  // The window system may apply the new size later, so events are pumped for up to half a second
  // (50 times 10 ms), stopping as soon as the width is there.
  for (int i = 0; i < 50 && frontend->width() != 640; ++i) {
    frontend->pumpEvents();
    SDL_Delay(10);
  }
  frontend->pumpEvents();
  ASSERT_EQ(frontend->width(), 640);
  EXPECT_EQ(runtime.service<ui::EventSystem>().screenSize().x, 640.0f);
  Picture shot = frontend->capture();
  ASSERT_EQ(writePng(shot, testing::shotPath("resized.png")), "");
  // Looked up again, because the layout has been redone since. Twice 100 is 200 wide, and centred
  // in 640 it starts at (640 - 200) / 2 = 220.
  const UiElement* after = elementOf(frontend->ui(), box);
  ASSERT_TRUE(after);
  EXPECT_NEAR(after->rect.width, 200.0f, 0.5f);
  EXPECT_NEAR(after->rect.x, 220.0f, 0.5f);
  auto inside = rgbAt(shot, 320, 180);
  EXPECT_GT(inside.r + inside.g + inside.b, 740);
}

// A window stretched past what the driver can draw (32767 x 32767) draws at the largest
// viewport it reports instead of handing it a size it cannot take.
TEST_F(WindowTest, DrawableSizeStopsAtTheLargestViewport) {
  BV_NEED_DISPLAY();
  addCamera();
  open(320, 180);
  GLint dims[2] = {0, 0};
  // Asked after open(), since GL calls need the context that comes with the window.
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
  SDL_SetWindowSize(SDL_GetWindowFromID(frontend->windowId()), 32767, 32767);
  // The size that will be granted is not known, so there is no value to wait for; events are
  // pumped for a fixed 200 ms.
  for (int i = 0; i < 20; ++i) {
    frontend->pumpEvents();
    SDL_Delay(10);
  }
  EXPECT_LE(frontend->width(), dims[0]);
  // Without growth the limits would hold for the first size and prove nothing.
  EXPECT_GT(frontend->width(), 320) << "the window was not resized";
  EXPECT_LE(frontend->height(), dims[1]);
  frontend->drawFrame();
  // GL keeps an error until it is asked for, so one left by a call since the last query would show
  // here.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace bv::frontend

namespace bv::frontend {
namespace {

using testing::Rgb;
using testing::rgbAt;

// A screen-space canvas of 200 x 200 pixels with boxes placed in pixels.
class WindowUiTest : public ::testing::Test {
 protected:
  Runtime runtime;
  std::unique_ptr<Frontend> frontend;
  GameObject* canvas = nullptr;

  // The skip and the assertion stand in SetUp, so a test body runs only with an open window and
  // needs no check of its own.
  void SetUp() override {
    BV_NEED_DISPLAY();
    canvas = &runtime.createObject("Canvas");
    canvas->addComponent<ui::RectTransform>();
    canvas->addComponent<ui::Canvas>();
    std::string error;
    FrontendOptions options;
    options.width = 200;
    options.height = 200;
    options.audio = false;
    frontend = Frontend::open(runtime, options, error);
    ASSERT_TRUE(frontend) << error;
  }
  // A box with its bottom-left corner at (x, y) pixels from the bottom left.
  GameObject& box(const std::string& name, float x, float y, float w, float h) {
    GameObject& o = runtime.createObject(name, &canvas->transform());
    auto* rt = o.addComponent<ui::RectTransform>();
    // Anchors and pivot in the bottom-left corner make the offset count from the canvas corner to
    // the box corner, not between centres.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {w, h};
    rt->anchoredPosition = {x, y};
    return o;
  }
  // Takes y from the bottom, as box() does, and turns it into a picture row.
  Rgb at(const Picture& p, int x, int y) { return rgbAt(p, x, p.height - 1 - y); }
};

TEST_F(WindowUiTest, FilledImagesShowTheirFillAmount) {
  // Each case gives a point that must show the colour and one that must not. A quarter from origin
  // 0 fills x from 0 to 25, so 10 is filled and 60 empty; from origin 1 it fills 75 to 100. Half
  // of the corner's quarter turn ends on the diagonal, with the part above it filled.
  struct Case {
    ui::FillMethod method;
    int origin;
    float amount;
    std::pair<int, int> filled, empty;  // points inside the 100 x 100 box
  } cases[] = {
      {ui::FillMethod::Horizontal, 0, 0.25f, {10, 50}, {60, 50}},
      {ui::FillMethod::Horizontal, 1, 0.25f, {90, 50}, {40, 50}},
      {ui::FillMethod::Vertical, 0, 0.5f, {50, 20}, {50, 80}},
      // Clockwise from the bottom, half way: the left half.
      {ui::FillMethod::Radial360, 0, 0.5f, {20, 50}, {80, 50}},
      {ui::FillMethod::Radial90, 0, 0.5f, {15, 80}, {80, 15}},
  };
  auto* image = box("Bar", 50, 50, 100, 100).addComponent<ui::Image>();
  image->color = Color::green();
  image->type = ui::ImageType::Filled;
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->setFillAmount(c.amount);
    Picture shot = frontend->capture();
    EXPECT_GT(at(shot, 50 + c.filled.first, 50 + c.filled.second).g, 200)
        << static_cast<int>(c.method) << " origin " << c.origin;
    EXPECT_LT(at(shot, 50 + c.empty.first, 50 + c.empty.second).g, 30)
        << static_cast<int>(c.method) << " origin " << c.origin;
  }
}

TEST_F(WindowUiTest, RichTextColoursItsRunsAndGroupsFadeTheirWidgets) {
  auto* text = box("Label", 0, 100, 200, 100).addComponent<ui::Text>();
  text->fontSize = 40;
  text->text = "<color=red>XXXX</color>";
  text->alignment = ui::TextAnchor::MiddleCenter;
  auto* back = box("Back", 0, 0, 200, 100).addComponent<ui::Image>();
  back->color = Color::white();
  back->gameObject().addComponent<ui::CanvasGroup>()->setAlpha(0.5f);
  Picture shot = frontend->capture();
  ASSERT_EQ(writePng(shot, testing::shotPath("ui_probe.png")), "");
  int red = 0;
  for (int y = 100; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      Rgb p = at(shot, x, y);
      // Green and blue must be low too, so letters left white, with the markup not applied, would
      // not count.
      if (p.r > 200 && p.g < 40 && p.b < 40) ++red;
    }
  }
  EXPECT_GT(red, 200);
  Rgb faded = at(shot, 100, 50);
  // White at half strength over a black ground is 0.5 * 255, about 128.
  EXPECT_NEAR(faded.r, 128, 4);
}

TEST_F(WindowUiTest, LosingFocusPausesTheApplicationAndEscapePressesThePauseButton) {
  int pauses = 0;
  auto* pause = box("PauseButton", 0, 0, 50, 50).addComponent<ui::Button>();
  pause->onClick.addListener([&pauses] { ++pauses; });
  frontend->capture();
  // The window's own first focus events come first.
  for (int i = 0; i < 10; ++i) {
    // Drained first, or a late focus event of the real window could undo the state that the
    // made-up events set.
    frontend->pumpEvents();
    SDL_Delay(10);
  }

  // SDL copies the event into its queue and returns 1 when it was added; 0 would mean that a
  // filter dropped it.
  auto push = [&](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.windowID = frontend->windowId();
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(focus);
  frontend->pumpEvents();
  EXPECT_TRUE(runtime.applicationPaused());
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  push(focus);
  frontend->pumpEvents();
  EXPECT_FALSE(runtime.applicationPaused());

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = frontend->windowId();
  key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  push(key);
  frontend->pumpEvents();
  EXPECT_EQ(pauses, 1);
  // A pause button a person could not press is not pressed by Escape either.
  pause->interactable = false;
  push(key);
  frontend->pumpEvents();
  EXPECT_EQ(pauses, 1);
}

// The mini-map: its camera draws the city from above into a texture that a raw image on the
// canvas shows, north up, with the markers and the target's arrow over it.
TEST_F(WindowUiTest, TheMiniMapShowsTheCityFromAboveWithItsMarksNorthUp) {
  // Straight down, so that the tops, which the map's camera sees, are lit.
  GameObject& sun = runtime.createObject("Sun");
  sun.transform().setRotation(Quaternion::euler(90, 0, 0));
  sun.addComponent<render::Light>()->type = render::LightType::Directional;
  GameObject& player = runtime.createObject("Player");  // at the origin, facing north
  // A red block 20 m north of the player, a green marker 20 m east.
  GameObject& block = runtime.createObject("Block");
  block.transform().setPosition({0, 0, 20});
  block.transform().setLocalScale({10, 2, 10});
  block.addComponent<render::MeshFilter>()->setSharedMesh(render::Mesh::create(render::PrimitiveType::Cube));
  auto red = std::make_shared<render::Material>();
  red->color = Color::red();
  block.addComponent<render::MeshRenderer>()->setSharedMaterial(red);
  GameObject& marked = runtime.createObject("Marked");
  marked.transform().setPosition({20, 0, 0});
  marked.addComponent<kits::MiniMapItem>()->color = Color::green();

  auto texture = std::make_shared<render::RenderTexture>();
  texture->width = texture->height = 64;
  GameObject& eye = runtime.createObject("MapCamera");
  auto* camera = eye.addComponent<render::Camera>();
  // With a target texture the camera draws there and not to the window; the raw image below is
  // what brings the result on screen.
  camera->targetTexture = texture;
  camera->backgroundColor = Color::black();
  auto* picture = box("Picture", 50, 50, 100, 100).addComponent<ui::RawImage>();
  picture->texture = texture;
  auto* map = runtime.createObject("Map").addComponent<kits::MiniMap>();
  // The 100 pixel picture spans 80 m, 40 to each side, so things 20 m away lie 25 pixels from its
  // centre: the block at (100, 125), the marker at (125, 100).
  map->range = 40.0f;
  map->camera = camera;
  map->picture = picture;
  map->setTarget(&player.transform());
  runtime.advanceFrames(1);

  Picture shot = frontend->capture();
  ASSERT_EQ(writePng(shot, testing::shotPath("mini_map.png")), "");
  // The picture's centre is (100, 100); 40 m is 50 pixels.
  Rgb north = at(shot, 100, 125), east = at(shot, 125, 100), middle = at(shot, 100, 101);
  EXPECT_GT(north.r, 120) << "the block north of the player is not at the top";
  EXPECT_LT(north.g, 40);
  EXPECT_GT(east.g, 150) << "the marker east of the player is not on the right";
  EXPECT_LT(east.r, 60);
  EXPECT_GT(middle.r, 200) << "no arrow at the player";
  EXPECT_GT(middle.g, 180);
  Rgb south = at(shot, 100, 75);
  EXPECT_LT(south.r + south.g + south.b, 30) << "the map shows something south of the player";

  // Drawn every third frame: a picture asked for after more frames than that shows the
  // block where it is now, south of the player.
  texture->refreshInterval = 3;
  block.transform().setPosition({0, 0, -20});
  // Four frames are more than the interval of three, so the texture is due again whichever frame
  // drew it last.
  runtime.advanceFrames(4);
  shot = frontend->capture();
  EXPECT_GT(at(shot, 100, 75).r, 120) << "the map still shows the city of an earlier frame";
  // The old place must be empty too, which shows that the texture was cleared before it was drawn
  // again.
  EXPECT_LT(at(shot, 100, 125).r, 60);
}

}  // namespace
}  // namespace bv::frontend
