#include "app/headless_player.h"

#include <atomic>
#include <optional>
#include <chrono>
#include <csignal>
#include <iostream>

#include "app/autopilot/autopilot_run.h"
#include "app/frame_cost_report.h"
#include "app/background_work_sync.h"
#include "app/frame_pacer.h"
#include "app/game_setup.h"
#include "app/tap_point.h"
#include "platform/core/runtime.h"
#include "platform/device/device.h"
#include "platform/input/project_config.h"
#include "platform/storage/settings_service.h"
#include "services/game_services.h"

namespace bv::app {

namespace {
std::atomic<bool> interrupted{false};
void onSignal(int) { interrupted = true; }

// The cause of a failed start, for standard error: the trace may be off (--quiet).
std::string lastErrorLine(const Log& log) {
  const std::vector<LogLine> lines = log.captured();
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->level == LogLevel::Error) return line->text;
  }
  return "no cause was traced";
}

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
  hooks.audit = [&runtime](const std::string& name) {
    runtime.log().info("Script: audit " + name + " skipped: the headless player draws nothing");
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
  std::optional<FramePacer> pacer;
  bool paced = false;
  double step = 0;  // the target frame interval as the run started
  bool hasScript = false;
  std::optional<double> seconds;
  std::optional<FrameCostReport> frameCosts;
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
  if (options.frameCosts) s.frameCosts.emplace();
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

  // The files the game needs to start: a fault in any of them is exit status 2, with the file
  // and the cause on standard error (the trace may be off).
  const std::filesystem::path projectFile = input::ProjectConfig::defaultPath(options.dataRoot);
  if (std::error_code ec; !std::filesystem::is_regular_file(projectFile, ec)) {
    std::cerr << "brumvale: the project configuration " << projectFile.string()
              << " is missing (it names the input axes and buttons the game reads)\n";
    status = 2;
    return nullptr;
  }
  std::string setupError;
  s.runtime = makeGameRuntime(options, &setupError);
  if (!s.runtime) {
    std::cerr << "brumvale: " << setupError << "\n";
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
    std::cerr << "brumvale: scene 0 could not be loaded from " << options.dataRoot.string() << ": "
              << lastErrorLine(s.runtime->log()) << "\n";
    status = 2;
    return nullptr;
  }
  if (s.backgroundWork) s.backgroundWork->afterFrame();
  s.step = s.runtime->frameInterval();
  // A window paced in real time follows the wall clock; every other run steps fixed frames.
  s.pacer.emplace(!s.paced      ? FramePacer::Mode::Fast
                  : s.presenter ? FramePacer::Mode::WallClock
                                : FramePacer::Mode::FixedPaced,
                  s.step);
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
  if (s.frameCosts) {
    const int scene = runtime.activeScene().handle;
    const bool loading = runtime.sceneLoadPending();
    const double started = FrameCostReport::threadSeconds();
    runtime.tick(s.pacer->beginFrame());
    s.frameCosts->add(FrameCostReport::threadSeconds() - started, loading || runtime.sceneLoadPending() || runtime.activeScene().handle != scene,
                      runtime.time().frameCount(), runtime.activeScene().name);
    s.frameCosts->clocks(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(),
                         runtime.time().realSeconds());
  } else {
    runtime.tick(s.pacer->beginFrame());
  }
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

void PlayerRun::waitForNextFrame() { state_->pacer->endFrame(); }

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
  if (s.frameCosts) s.frameCosts->write(std::cout);
  if (s.presenter) {
    int shown = s.presenter->finish();
    if (status == 0) status = shown;
    s.presenter.reset();
  }
  s.runtime->quit();
  // The quit saved the store; changes still pending mean the progress of this run is lost.
  const storage::SettingsStore& store = s.runtime->service<storage::Settings>().store();
  if (store.isPersistent() && !store.isReadOnly() && store.hasPendingChanges()) {
    std::cerr << "brumvale: the progress of this run was not saved: " << store.lastError() << "\n";
    if (status == 0) status = 1;
  }
  return status;
}

int runPlayer(const Options& options, const AttachPresenter& attach) {
  int status = 0;
  std::unique_ptr<PlayerRun> run = PlayerRun::start(options, attach, status);
  if (!run) return status;
  while (run->frame()) run->waitForNextFrame();
  return run->finish();
}

}  // namespace bv::app
