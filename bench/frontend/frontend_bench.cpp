// The front end's costs: preparing one frame's draw lists on the CPU (no GL), and whole
// frames per second in a window at 1280 x 720 (software GL under Xvfb in CI; skipped without
// a display). Reported, not asserted. The effects benchmarks set a fight's worth of the
// shipped effects going (a grenade's blast, impacts on every surface, muzzle flashes, coin
// sparkles, gate glows, exhaust, a road full of skid marks) and hold them at their fullest.
#include <benchmark/benchmark.h>

#include "support/bench_main.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/game_setup.h"
#include "frontend/draw_list.h"
#include "frontend/frontend.h"
#include "frontend/particle_geometry.h"
#include "platform/kits/skidmarks_manager.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "frontend/ui_layout.h"
#include "level/game_manager.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/math/vector4.h"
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
  // Looks down on the middle of the grid, which for 2,000 renderers spans x from -25 to 24 and z
  // from 0 to 39.
  eye.transform().lookAt(Vector3{0, 0, 20});
  eye.addComponent<render::Camera>();
  GameObject& sun = runtime.createObject("Sun");
  sun.transform().setEulerAngles({50, 30, 0});
  sun.addComponent<render::Light>()->type = render::LightType::Directional;
  // Cube is listed twice, so half of the renderers draw cubes.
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
    // Rows of 50: renderer 1234 has column 34 and row 24, so it stands at x = 9, z = 24.
    o.transform().setPosition({static_cast<float>(i % 50) - 25.0f, 0, static_cast<float>(i / 50)});
    // The mesh changes with every renderer and the material with every seventh, so each run of
    // seven holds all four meshes and all 20 pairs occur. Renderer 1234 gets mesh 2 and material
    // 176 % 5 = 1.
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
    // Equal anchors pin the button to one point, so sizeDelta is its full size. Button 37 lands at
    // (0.75, 0.35); the tens grid holds 100 buttons, and number 100 would already sit at y = 1.05,
    // outside the canvas.
    rt->anchorMin = rt->anchorMax = {static_cast<float>(i % 10) / 10.0f + 0.05f, static_cast<float>(i / 10) / 10.0f + 0.05f};
    rt->sizeDelta = {60, 30};
    b.addComponent<ui::Image>()->color = Color{0.2f, 0.4f, 0.8f, 0.8f};
    b.addComponent<ui::Button>();
    GameObject& label = runtime.createObject("Text", &b.transform());
    auto* lrt = label.addComponent<ui::RectTransform>();
    // Anchors at opposite corners with a zero sizeDelta stretch the label over its whole button.
    lrt->anchorMin = {0, 0};
    lrt->anchorMax = {1, 1};
    lrt->sizeDelta = {0, 0};
    auto* text = label.addComponent<ui::Text>();
    // The bold tags put markup in every label, and the number makes each string different.
    text->text = "<b>" + std::to_string(i) + "</b>";
    text->alignment = ui::TextAnchor::MiddleCenter;
  }
}

// The effects of a busy moment of a fight in front of `eye` (a camera at a person's eye
// height), frozen at their fullest (every burst out, the smoke at its thickest) so each frame
// draws the same.
void startEffectStorm(Runtime& runtime, const Transform& eye) {
  Vector3 forward = Vector3::projectOnPlane(eye.forward(), Vector3::up());
  forward = forward.sqrMagnitude() > 1e-6f ? forward.normalized() : Vector3::forward();
  const Vector3 right = Vector3::cross(Vector3::up(), forward);
  const Vector3 feet = eye.position() - Vector3::up() * 1.75f;
  // x to the right, y up from the feet, z ahead.
  auto at = [&](float x, float y, float z) { return feet + right * x + Vector3::up() * y + forward * z; };
  // A road full of old skid marks, and a car sliding into view now: four wheels' worth of
  // fresh, smoking marks (a second of sliding at 30 km/h).
  auto& marks = kits::SkidmarksManager::ensure(runtime);
  for (int i = 0; i < marks.maxMarks - 160; ++i) {
    marks.addMark(at(static_cast<float>(i % 4) * 1.5f - 2.0f, 0.01f, 3.0f + static_cast<float>(i / 4) * 0.25f),
                  Vector3::up());
  }
  runtime.advance(3.0);
  for (int i = 0; i < 160; ++i) {
    marks.addMark(at(static_cast<float>(i % 4) * 1.5f + 4.0f, 0.01f, 6.0f + static_cast<float>(i / 4) * 0.25f),
                  Vector3::up());
  }
  auto place = [&](const char* prefab, Vector3 where, Quaternion turn = Quaternion::identity()) {
    if (GameObject* effect = runtime.prefab(prefab)) runtime.instantiate(*effect, where, turn);
  };
  place("prefabs/player_explosion.json", at(0, 0, 12));
  // A machine gun's burst on a wall facing the player: the puffs of a shot live 0.4 s, so at
  // ten shots a second about four are out at once; one of each surface makes nine.
  const Quaternion facing = Quaternion::fromToRotation(Vector3::up(), -forward);
  const char* surfaces[] = {"normal", "concrete", "wood", "blood", "water", "metal", "glass", "melee", "nodecal"};
  for (int i = 0; i < 9; ++i) {
    std::string file = std::string("prefabs/player_impact_") + surfaces[i] + ".json";
    place(file.c_str(), at(static_cast<float>(i) * 1.0f - 4.0f, 1.2f, 9.0f), facing);
  }
  const Vector3 muzzle = eye.position() + forward * 0.7f - Vector3::up() * 0.2f + right * 0.18f;
  place("prefabs/effects/muzzle_shotgun.json", muzzle);
  place("prefabs/effects/muzzle_smoke.json", muzzle);
  for (int i = 0; i < 12; ++i) place("prefabs/effects/coin_sparkle.json", at(static_cast<float>(i) * 1.5f - 9.0f, 1, 16));
  for (int i = 0; i < 3; ++i) place("prefabs/effects/gate_glow.json", at(0, 0, 20.0f + 10.0f * static_cast<float>(i)));
  for (int i = 0; i < 4; ++i) place("prefabs/effects/exhaust.json", at(static_cast<float>(i) * 3.0f - 5.0f, 0.4f, 10));
  place("prefabs/effects/boat_wake.json", at(6, 0, 14));
  runtime.advance(0.15);
  // Emitters that were put down while running start again each loop; holding the clock
  // keeps this moment on screen.
  runtime.service<render::RenderSystem>().forEachParticleSystem(
      [](render::ParticleSystem& system) { system.simulationSpeed = 0.0f; });
}

std::unique_ptr<Runtime> gameRuntime(const char* folder) {
  auto dir = std::filesystem::temp_directory_path() / folder;
  std::filesystem::remove_all(dir);
  app::Options options;
  options.dataRoot = BV_DATA_ROOT;
  options.dataDir = dir;
  options.quiet = true;
  return app::makeGameRuntime(options);
}

// The screen area the sprites cover, in screens (1 = every pixel once): what software GL fills
// and blends, before the clear texels are discarded. Each triangle is clipped to the view in
// clip space (one through the near plane counts its visible part).
double screensFilled(const frontend::ParticleGeometry& geometry, const Matrix4x4& viewProjection) {
  double total = 0.0;
  for (std::size_t q = 0; q + 2 < geometry.vertices.size(); q += 3) {
    const Vector3 corners[3] = {geometry.vertices[q].position, geometry.vertices[q + 1].position,
                                geometry.vertices[q + 2].position};
    std::vector<Vector4> polygon, clipped;
    for (const Vector3& c : corners) polygon.push_back(viewProjection * Vector4{c.x, c.y, c.z, 1.0f});
    // Sutherland-Hodgman against w > 0.01 and |x|, |y| <= w.
    auto clip = [&](auto distance) {
      clipped.clear();
      for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector4& a = polygon[i];
        const Vector4& b = polygon[(i + 1) % polygon.size()];
        float da = distance(a), db = distance(b);
        if (da >= 0) clipped.push_back(a);
        if ((da >= 0) != (db >= 0)) {
          float t = da / (da - db);
          clipped.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
        }
      }
      polygon.swap(clipped);
    };
    clip([](const Vector4& v) { return v.w - 0.01f; });
    clip([](const Vector4& v) { return v.w - v.x; });
    clip([](const Vector4& v) { return v.w + v.x; });
    clip([](const Vector4& v) { return v.w - v.y; });
    clip([](const Vector4& v) { return v.w + v.y; });
    double area = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Vector4& a = polygon[i];
      const Vector4& b = polygon[(i + 1) % polygon.size()];
      area += static_cast<double>(a.x / a.w) * (b.y / b.w) - static_cast<double>(b.x / b.w) * (a.y / a.w);
    }
    total += std::fabs(area) * 0.5 / 4.0;  // the view is 2 x 2 in normalised coordinates
  }
  return total;
}

// One camera's particle quads for the storm: placing, sorting and batching them on the CPU.
// `screens_filled` is the area the quads cover at a person's eye with a 60 degree view.
void BM_PrepareEffectStorm(benchmark::State& state) {
  auto runtime = gameRuntime("bv_bench_effects");
  GameObject& eye = runtime->createObject("Eye");
  eye.transform().setPosition({0, 1.75f, 0});
  auto* lens = eye.addComponent<render::Camera>();
  lens->setAspect(1280.0f / 720.0f);
  startEffectStorm(*runtime, eye.transform());
  std::vector<frontend::ParticleEmitterItem> emitters;
  frontend::ParticleGeometryBuilder builder;
  frontend::ParticleGeometry geometry;
  const Transform& t = eye.transform();
  frontend::ParticleCamera camera{t.position(), t.forward(), t.right(), t.up()};
  for (auto _ : state) {
    frontend::collectParticleEmitters(*runtime, emitters);
    builder.build(emitters, frontend::collectSkidmarks(*runtime), camera, geometry);
    benchmark::DoNotOptimize(geometry.vertices.data());
  }
  state.counters["emitters"] = static_cast<double>(emitters.size());
  state.counters["quads"] = static_cast<double>(geometry.quadCount());
  state.counters["draws"] = static_cast<double>(geometry.runs.size());
  state.counters["screens_filled"] = screensFilled(geometry, lens->projectionMatrix() * lens->worldToCameraMatrix());
}
BENCHMARK(BM_PrepareEffectStorm)->Unit(benchmark::kMicrosecond);

// The scene is built once and never ticked, so each iteration prepares the same frame. The
// builder, the layout and both output lists live outside the loop and are reused from pass to
// pass, as they would be in a running game.
void BM_PrepareFrameDrawLists(benchmark::State& state) {
  Runtime runtime;
  buildScene(runtime, 2000, 100);
  // No window exists here to supply a size, so it is set by hand; keep it equal to the size given
  // to layout.build below.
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
  // Read from the last pass, after timing. Renderers against batches shows how far the draw list
  // merged the 20 mesh and material pairs.
  state.counters["renderers"] = static_cast<double>(list.meshRendererCount);
  state.counters["batches"] = static_cast<double>(list.batches.size());
  state.counters["ui_elements"] = static_cast<double>(ui.size());
}
BENCHMARK(BM_PrepareFrameDrawLists)->Unit(benchmark::kMicrosecond);

// A scene of the shipped game as the player loads it: scene 0, or the gameplay scene (the
// city and every level's objects) at mode 1 level 1 past its opening.
std::unique_ptr<Runtime> launchScene(const std::filesystem::path& dataDir, int scene) {
  app::Options options;
  options.dataRoot = BV_DATA_ROOT;
  options.dataDir = dataDir;
  options.quiet = true;
  auto runtime = app::makeGameRuntime(options);
  if (!runtime) return nullptr;
  if (scene == 2) app::selectLevel(*runtime, 1, 1);
  if (!runtime->loadSceneNow(scene)) return nullptr;
  if (scene == 2) runtime->advance(2.0);
  return runtime;
}

std::unique_ptr<Runtime> launchGameplay(const std::filesystem::path& dataDir) { return launchScene(dataDir, 2); }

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
  // An unset and an empty DISPLAY both count as no display.
  const char* x = std::getenv("DISPLAY");
  return x && *x;
}

double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Whole frames: input, tick, draw and show. Timing the particle pass on its own adds its
// mean time and the processor time all threads spent on it to the counters (`particle_ms`,
// `particle_cpu_ms`) and slows the frames it is part of.
void runFrames(benchmark::State& state, Runtime& runtime, bool shadowsAndSky = true, bool timeParticles = false) {
  std::string error;
  frontend::FrontendOptions options;
  options.audio = false;
  options.shadowsAndSky = shadowsAndSky;
  options.timeParticles = timeParticles;
  auto window = frontend::Frontend::open(runtime, options, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  int frames = 0;
  double particleMs = 0.0, particleCpuMs = 0.0;
  auto start = std::chrono::steady_clock::now();
  double cpuStart = processSeconds();
  for (auto _ : state) {
    window->pumpEvents();
    runtime.tick(runtime.frameInterval());
    window->drawFrame();
    particleMs += window->particleMilliseconds();
    particleCpuMs += window->particleCpuMilliseconds();
    ++frames;
  }
  if (timeParticles && frames > 0) {
    state.counters["particle_ms"] = particleMs / frames;
    state.counters["particle_cpu_ms"] = particleCpuMs / frames;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Processor time of every thread (the software renderer's too): on a shared machine the
  // steadier figure, and divided by the cores it is what a frame takes on an idle one.
  double cpu = processSeconds() - cpuStart;
  state.counters["cpu_ms_per_frame"] = frames > 0 ? 1000.0 * cpu / frames : 0.0;
  state.counters["fps"] = seconds > 0 ? frames / seconds : 0.0;
  state.counters["ms_per_frame"] = frames > 0 ? 1000.0 * seconds / frames : 0.0;
}

// Whole frames of a shipped scene in a window.
void runShippedScene(benchmark::State& state, int scene, const char* folder) {
  if (!haveDisplay()) {
    state.SkipWithError("skipped: no display");
    return;
  }
  auto dir = std::filesystem::temp_directory_path() / folder;
  std::filesystem::remove_all(dir);
  auto runtime = launchScene(dir, scene);
  if (!runtime) {
    state.SkipWithError("the scene did not load");
    return;
  }
  runFrames(state, *runtime);
  runtime->quit();
  runtime.reset();
  std::filesystem::remove_all(dir);
}

void BM_WindowedStartupScene(benchmark::State& state) { runShippedScene(state, 0, "bv_bench_frontend"); }
BENCHMARK(BM_WindowedStartupScene)->Unit(benchmark::kMillisecond)->Iterations(bv::bench::iterations(120));

// The shipped gameplay scene (mode 1 level 1); the draw-list preparation above is a part of
// each frame.
void BM_WindowedGameplayScene(benchmark::State& state) {
  runShippedScene(state, 2, "bv_bench_frontend_window");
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

// The shipped gameplay scene (mode 1 level 1) without (0) and with (1) the effect storm in
// front of the player: the difference is what the effects add to its frames. With 2 the
// storm's particle pass is timed on its own (particle_ms), apart from the rest of the frame.
void BM_WindowedGameplayWithEffects(benchmark::State& state) {
  if (!haveDisplay()) {
    state.SkipWithError("skipped: no display");
    return;
  }
  auto dir = std::filesystem::temp_directory_path() / "bv_bench_frontend_effects";
  std::filesystem::remove_all(dir);
  auto runtime = launchGameplay(dir);
  render::Camera* eye = runtime ? render::Camera::main(*runtime) : nullptr;
  if (!eye) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  if (state.range(0) != 0) startEffectStorm(*runtime, eye->transform());
  runFrames(state, *runtime, true, state.range(0) == 2);
  runtime->quit();
  runtime.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WindowedGameplayWithEffects)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)
    ->Iterations(bv::bench::iterations(120));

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
