#include "app/headless_player.h"

#include <atomic>
#include <optional>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "app/autopilot/autopilot_run.h"
#include "app/background_work_sync.h"
#include "app/game_setup.h"
#include "app/tap_point.h"
#include "platform/core/runtime.h"
#include "platform/device/device.h"
#include "platform/input/project_config.h"
#include "services/game_services.h"

namespace bv::app {

namespace {
std::atomic<bool> interrupted{false};
void onSignal(int) { interrupted = true; }

// The hooks of the commands the headless player serves itself, besides the game's.
void addPlayerHooks(Runtime& runtime, ScriptHooks& hooks) {
  hooks.tap = [&runtime](const std::string& path) { return tapObject(runtime, path); };
  hooks.clock = [&runtime](std::int64_t seconds) {
    device::Device& device = runtime.service<GameServices>().device();
    std::int64_t offset = 0;
    if (__builtin_add_overflow(device.clockOffsetSeconds(), seconds, &offset) ||
        offset > ScriptLimits::kMaxClockSeconds || offset < -ScriptLimits::kMaxClockSeconds) {
      return std::string("the device clock would be more than 100 years off");
    }
    device.setClockOffsetSeconds(offset);
    runtime.log().info("Script: device clock offset " + std::to_string(offset) + " s");
    return std::string();
  };
  // Nothing is drawn headless: the script goes on and the trace says what was skipped.
  hooks.screenshot = [&runtime](const std::string& file) {
    runtime.log().info("Script: screenshot " + file + " skipped: the headless player draws nothing");
    return std::string();
  };
}
}  // namespace

int runHeadless(const Options& options) { return runPlayer(options, {}); }

struct PlayerRun::State {
  ScriptDriver driver;
  std::unique_ptr<Runtime> runtime;
  ScriptHooks hooks;
  std::unique_ptr<FramePresenter> presenter;
  std::optional<autopilot::AutopilotRun> autopilotRun;
  std::optional<BackgroundWorkSync> backgroundWork;
  bool paced = false;
  double step = 0;  // the frame interval as the run started
  bool hasScript = false;
  std::optional<double> seconds;
};

PlayerRun::PlayerRun() : state_(std::make_unique<State>()) {}
PlayerRun::~PlayerRun() = default;

std::unique_ptr<PlayerRun> PlayerRun::start(const Options& options, const AttachPresenter& attach,
                                            int& status) {
  status = 0;
  std::unique_ptr<PlayerRun> run(new PlayerRun());
  State& s = *run->state_;
  s.hasScript = options.script.has_value();
  s.seconds = options.seconds;
  if (options.script) {
    std::string text;
    std::string error;
    if (!readScriptFile(*options.script, text, error) ||
        !s.driver.load(text, options.script->filename().string(), error)) {
      std::cerr << "brumvale: " << error << "\n";
      status = 2;
      return nullptr;
    }
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  // The files the game needs to start: a fault in any of them is exit status 2.
  s.runtime = makeGameRuntime(options);
  if (!s.runtime) {
    std::cerr << "brumvale: the deployment configuration could not be installed\n";
    status = 2;
    return nullptr;
  }
  if (const std::string& error = s.runtime->service<input::ProjectSettings>().loadError(); !error.empty()) {
    std::cerr << "brumvale: the project configuration could not be used: " << error << "\n";
    status = 2;
    return nullptr;
  }
  s.hooks = makeScriptHooks(*s.runtime);
  addPlayerHooks(*s.runtime, s.hooks);
  // A presenter may replace hooks (a window takes real screenshots).
  if (attach) {
    s.presenter = attach(*s.runtime, s.hooks, status);
    if (!s.presenter && status != 0) return nullptr;
  }
  // The autopilot plays the game by itself, through the same hooks as a script.
  if (options.autopilot) s.autopilotRun.emplace(*options.autopilot, std::cout);
  // Without a limit the player runs paced in real time until it is stopped.
  s.paced = options.realtime || (!options.seconds && !options.script && !options.autopilot);
  // Fast runs wait for background work each frame, so they repeat exactly.
  if (!s.paced) s.backgroundWork.emplace(s.runtime->log());
  if (s.runtime->sceneCountInBuildSettings() == 0 || !s.runtime->loadSceneNow(0)) {
    std::cerr << "brumvale: scene 0 could not be loaded from " << options.dataRoot.string() << "\n";
    status = 2;
    return nullptr;
  }
  if (s.backgroundWork) s.backgroundWork->afterFrame();
  s.step = s.runtime->frameInterval();
  return run;
}

bool PlayerRun::paced() const { return state_->paced; }
double PlayerRun::frameInterval() const { return state_->step; }
Runtime& PlayerRun::runtime() { return *state_->runtime; }

bool PlayerRun::frame() {
  State& s = *state_;
  Runtime& runtime = *s.runtime;
  if (runtime.quitRequested() || interrupted) return false;
  if (s.presenter && !s.presenter->beforeFrame()) return false;
  runtime.tick(s.step);
  if (s.presenter) s.presenter->afterFrame();
  if (s.backgroundWork) s.backgroundWork->afterFrame();
  if (s.hasScript) {
    s.driver.step(runtime, s.hooks);
    if (s.driver.finished()) return false;
  }
  if (s.autopilotRun) {
    s.autopilotRun->step(runtime, s.hooks);
    if (s.autopilotRun->finished()) return false;
  }
  if (s.seconds && runtime.time().realSeconds() + 1e-9 >= *s.seconds) return false;
  return !runtime.quitRequested() && !interrupted;
}

int PlayerRun::finish() {
  State& s = *state_;
  int status = 0;
  if (s.hasScript && s.driver.failed()) {
    std::cerr << "brumvale: " << s.driver.failure() << "\n";
    status = 1;
  } else if (s.hasScript && !s.driver.finished()) {
    std::cerr << "brumvale: the run ended before the script did\n";
    status = 1;
  }
  if (s.autopilotRun) {
    s.autopilotRun->stopped();
    status = s.autopilotRun->exitStatus();
  }
  if (s.presenter) {
    int shown = s.presenter->finish();
    if (status == 0) status = shown;
    s.presenter.reset();
  }
  s.runtime->quit();
  return status;
}

int runPlayer(const Options& options, const AttachPresenter& attach) {
  int status = 0;
  std::unique_ptr<PlayerRun> run = PlayerRun::start(options, attach, status);
  if (!run) return status;
  const double step = run->frameInterval();
  auto next = std::chrono::steady_clock::now();
  while (run->frame()) {
    if (run->paced()) {
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(step));
      std::this_thread::sleep_until(next);
    }
  }
  return run->finish();
}

}  // namespace bv::app
