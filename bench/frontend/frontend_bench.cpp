// The front end's costs: preparing one frame's draw lists on the CPU (no GL), and whole
// frames per second in a window at 1280 x 720 (software GL under Xvfb in CI; skipped without
// a display). Reported, not asserted.
#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/game_setup.h"
#include "frontend/draw_list.h"
#include "frontend/frontend.h"
#include "frontend/ui_layout.h"
#include "level/game_manager.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

using namespace bv;

// 2,000 mesh renderers (four meshes by five materials, on a grid in front of the camera)
// and 200 UI elements (100 buttons with a label each).
void buildScene(Runtime& runtime, int renderers, int buttons) {
  GameObject& eye = runtime.createObject("Camera");
  eye.transform().setPosition({0, 20, -40});
  eye.transform().lookAt(Vector3{0, 0, 20});
  eye.addComponent<render::Camera>();
  GameObject& sun = runtime.createObject("Sun");
  sun.transform().setEulerAngles({50, 30, 0});
  sun.addComponent<render::Light>()->type = render::LightType::Directional;
  std::vector<std::shared_ptr<render::Mesh>> meshes = {
      render::Mesh::create(render::PrimitiveType::Cube), render::Mesh::create(render::PrimitiveType::Sphere),
      render::Mesh::create(render::PrimitiveType::Quad), render::Mesh::create(render::PrimitiveType::Cube)};
  std::vector<std::shared_ptr<render::Material>> materials;
  for (int i = 0; i < 5; ++i) {
    auto m = std::make_shared<render::Material>();
    m->color = Color{0.2f * static_cast<float>(i), 0.5f, 1.0f - 0.2f * static_cast<float>(i), 1.0f};
    materials.push_back(m);
  }
  for (int i = 0; i < renderers; ++i) {
    GameObject& o = runtime.createObject("Thing");
    o.transform().setPosition({static_cast<float>(i % 50) - 25.0f, 0, static_cast<float>(i / 50)});
    o.addComponent<render::MeshFilter>()->setSharedMesh(meshes[static_cast<std::size_t>(i) % meshes.size()]);
    o.addComponent<render::MeshRenderer>()->setSharedMaterial(materials[static_cast<std::size_t>(i / 7) % materials.size()]);
  }
  GameObject& canvas = runtime.createObject("Canvas");
  canvas.addComponent<ui::RectTransform>();
  canvas.addComponent<ui::Canvas>();
  canvas.addComponent<ui::CanvasScaler>()->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
  for (int i = 0; i < buttons; ++i) {
    GameObject& b = runtime.createObject("Button" + std::to_string(i), &canvas.transform());
    auto* rt = b.addComponent<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = {static_cast<float>(i % 10) / 10.0f + 0.05f, static_cast<float>(i / 10) / 10.0f + 0.05f};
    rt->sizeDelta = {60, 30};
    b.addComponent<ui::Image>()->color = Color{0.2f, 0.4f, 0.8f, 0.8f};
    b.addComponent<ui::Button>();
    GameObject& label = runtime.createObject("Text", &b.transform());
    auto* lrt = label.addComponent<ui::RectTransform>();
    lrt->anchorMin = {0, 0};
    lrt->anchorMax = {1, 1};
    lrt->sizeDelta = {0, 0};
    auto* text = label.addComponent<ui::Text>();
    text->text = "<b>" + std::to_string(i) + "</b>";
    text->alignment = ui::TextAnchor::MiddleCenter;
  }
}

void BM_PrepareFrameDrawLists(benchmark::State& state) {
  Runtime runtime;
  buildScene(runtime, 2000, 100);
  runtime.service<ui::EventSystem>().setScreenSize({1280, 720});
  frontend::DrawListBuilder builder;
  frontend::FrameDrawList list;
  frontend::UiLayout layout;
  std::vector<frontend::UiElement> ui;
  for (auto _ : state) {
    builder.build(runtime, list);
    layout.build(runtime, {1280, 720}, {}, ui);
    benchmark::DoNotOptimize(list.batches.data());
    benchmark::DoNotOptimize(ui.data());
  }
  state.counters["renderers"] = static_cast<double>(list.meshRendererCount);
  state.counters["batches"] = static_cast<double>(list.batches.size());
  state.counters["ui_elements"] = static_cast<double>(ui.size());
}
BENCHMARK(BM_PrepareFrameDrawLists)->Unit(benchmark::kMicrosecond);

// The shipped gameplay scene (the city and every level's objects), mode 1 level 1 past its
// opening, looked at through the player's camera.
std::unique_ptr<Runtime> launchGameplay(const std::filesystem::path& dataDir) {
  app::Options options;
  options.dataRoot = BV_DATA_ROOT;
  options.dataDir = dataDir;
  options.quiet = true;
  auto runtime = app::makeGameRuntime(options);
  if (!runtime) return nullptr;
  GameManager& game = GameManager::Instance(*runtime);
  game.SessionStatus = 1;
  game.currentMode = 1;
  game.CurrentLevel = 1;
  if (!runtime->loadSceneNow(2)) return nullptr;
  runtime->advance(2.0);
  return runtime;
}

void BM_PrepareGameplayDrawLists(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "bv_bench_frontend_gameplay";
  std::filesystem::remove_all(dir);
  auto runtime = launchGameplay(dir);
  if (!runtime) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  runtime->service<ui::EventSystem>().setScreenSize({1280, 720});
  frontend::DrawListBuilder builder;
  frontend::FrameDrawList list;
  frontend::UiLayout layout;
  std::vector<frontend::UiElement> ui;
  for (auto _ : state) {
    builder.build(*runtime, list);
    layout.build(*runtime, {1280, 720}, {}, ui);
    benchmark::DoNotOptimize(list.batches.data());
    benchmark::DoNotOptimize(ui.data());
  }
  if (list.cameras.empty()) state.SkipWithError("the gameplay scene shows no camera");
  state.counters["objects"] = static_cast<double>(runtime->objectsInScenes().size());
  state.counters["renderers"] = static_cast<double>(list.meshRendererCount);
  state.counters["culled"] = static_cast<double>(list.culledRendererCount);
  state.counters["batches"] = static_cast<double>(list.batches.size());
  state.counters["ui_elements"] = static_cast<double>(ui.size());
  runtime->quit();
  runtime.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrepareGameplayDrawLists)->Unit(benchmark::kMicrosecond);

bool haveDisplay() {
  const char* x = std::getenv("DISPLAY");
  return x && *x;
}

// Whole frames: input, tick, draw and show.
void runFrames(benchmark::State& state, Runtime& runtime, bool shadowsAndSky = true) {
  std::string error;
  frontend::FrontendOptions options;
  options.audio = false;
  options.shadowsAndSky = shadowsAndSky;
  auto window = frontend::Frontend::open(runtime, options, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  int frames = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    window->pumpEvents();
    runtime.tick(runtime.frameInterval());
    window->drawFrame();
    ++frames;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["fps"] = seconds > 0 ? frames / seconds : 0.0;
}

void BM_WindowedStartupScene(benchmark::State& state) {
  if (!haveDisplay()) {
    state.SkipWithError("skipped: no display");
    return;
  }
  auto dir = std::filesystem::temp_directory_path() / "bv_bench_frontend";
  std::filesystem::remove_all(dir);
  app::Options options;
  options.dataRoot = BV_DATA_ROOT;
  options.dataDir = dir;
  options.quiet = true;
  auto runtime = app::makeGameRuntime(options);
  if (!runtime || !runtime->loadSceneNow(0)) {
    state.SkipWithError("the start-up scene did not load");
    return;
  }
  runFrames(state, *runtime);
  runtime->quit();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WindowedStartupScene)->Unit(benchmark::kMillisecond)->Iterations(bv::bench::iterations(120));

// Whole frames of the shipped gameplay scene (mode 1 level 1), paced as the window paces
// them; the draw-list preparation above is a part of each.
void BM_WindowedGameplayScene(benchmark::State& state) {
  if (!haveDisplay()) {
    state.SkipWithError("skipped: no display");
    return;
  }
  auto dir = std::filesystem::temp_directory_path() / "bv_bench_frontend_window";
  std::filesystem::remove_all(dir);
  auto runtime = launchGameplay(dir);
  if (!runtime) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  runFrames(state, *runtime);
  runtime->quit();
  runtime.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WindowedGameplayScene)->Unit(benchmark::kMillisecond)->Iterations(bv::bench::iterations(60));

// A made scene of 2,000 renderers in view.
void BM_WindowedGameplaySizedScene(benchmark::State& state) {
  if (!haveDisplay()) {
    state.SkipWithError("skipped: no display");
    return;
  }
  Runtime runtime;
  buildScene(runtime, 2000, 100);
  runFrames(state, runtime);
}
BENCHMARK(BM_WindowedGameplaySizedScene)->Unit(benchmark::kMillisecond)->Iterations(bv::bench::iterations(60));

// The real gameplay scene: free mode's city (the busiest level, bench/gameplay) after its
// opening, with the sun's shadows and the sky (argument 1) and without them (0). The load
// counter is the seconds loading the scene took.
void BM_WindowedGameplayLevel(benchmark::State& state) {
  if (!haveDisplay()) {
    state.SkipWithError("skipped: no display");
    return;
  }
  auto dir = std::filesystem::temp_directory_path() / "bv_bench_frontend_level";
  std::filesystem::remove_all(dir);
  app::Options options;
  options.dataRoot = BV_DATA_ROOT;
  options.dataDir = dir;
  options.quiet = true;
  auto runtime = app::makeGameRuntime(options);
  GameManager& game = GameManager::Instance(*runtime);
  game.SessionStatus = 1;
  game.currentMode = 4;
  game.CurrentLevel = 1;
  auto start = std::chrono::steady_clock::now();
  if (!runtime->loadSceneNow(2)) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  double load = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  runtime->advance(2.0);
  runFrames(state, *runtime, state.range(0) != 0);
  state.counters["load_s"] = load;
  runtime->quit();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WindowedGameplayLevel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(bv::bench::iterations(60));

}  // namespace

BV_BENCH_MAIN()
