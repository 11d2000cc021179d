#include "app/headless_player.h"

#include <atomic>
#include <optional>
#include <csignal>
#include <iostream>

#include "app/autopilot/autopilot_run.h"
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

int runPlayer(const Options& options, const AttachPresenter& attach) {
  ScriptDriver driver;
  if (options.script) {
    std::string text;
    std::string error;
    if (!readScriptFile(*options.script, text, error) ||
        !driver.load(text, options.script->filename().string(), error)) {
      std::cerr << "brumvale: " << error << "\n";
      return 2;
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
    return 2;
  }
  std::string setupError;
  std::unique_ptr<Runtime> runtime = makeGameRuntime(options, &setupError);
  if (!runtime) {
    std::cerr << "brumvale: " << setupError << "\n";
    return 2;
  }
  if (const std::string& error = runtime->service<input::ProjectSettings>().loadError(); !error.empty()) {
    std::cerr << "brumvale: the project configuration could not be used: " << error << "\n";
    return 2;
  }
  ScriptHooks hooks = makeScriptHooks(*runtime);
  addPlayerHooks(*runtime, hooks);
  // A presenter may replace hooks (a window takes real screenshots).
  std::unique_ptr<FramePresenter> presenter;
  if (attach) {
    int status = 0;
    presenter = attach(*runtime, hooks, status);
    if (!presenter && status != 0) return status;
  }
  // The autopilot plays the game by itself, through the same hooks as a script.
  std::optional<autopilot::AutopilotRun> autopilotRun;
  if (options.autopilot) autopilotRun.emplace(*options.autopilot, std::cout);
  // Without a limit the player runs paced in real time until it is stopped.
  bool paced = options.realtime || (!options.seconds && !options.script && !options.autopilot);
  // Fast runs wait for background work each frame, so they repeat exactly.
  std::optional<BackgroundWorkSync> backgroundWork;
  if (!paced) backgroundWork.emplace(runtime->log());
  if (runtime->sceneCountInBuildSettings() == 0 || !runtime->loadSceneNow(0)) {
    std::cerr << "brumvale: scene 0 could not be loaded from " << options.dataRoot.string() << ": "
              << lastErrorLine(runtime->log()) << "\n";
    return 2;
  }
  if (backgroundWork) backgroundWork->afterFrame();
  // A window paced in real time follows the wall clock; every other run steps fixed frames.
  FramePacer pacer(!paced      ? FramePacer::Mode::Fast
                   : presenter ? FramePacer::Mode::WallClock
                               : FramePacer::Mode::FixedPaced,
                   runtime->frameInterval());
  while (!runtime->quitRequested() && !interrupted) {
    if (presenter && !presenter->beforeFrame()) break;
    runtime->tick(pacer.beginFrame());
    if (presenter) presenter->afterFrame();
    if (backgroundWork) backgroundWork->afterFrame();
    if (options.script) {
      driver.step(*runtime, hooks);
      if (driver.finished()) break;
    }
    if (autopilotRun) {
      autopilotRun->step(*runtime, hooks);
      if (autopilotRun->finished()) break;
    }
    if (options.seconds && runtime->time().realSeconds() + 1e-9 >= *options.seconds) break;
    pacer.endFrame();
  }
  int status = 0;
  if (options.script && driver.failed()) {
    std::cerr << "brumvale: " << driver.failure() << "\n";
    status = 1;
  } else if (options.script && !driver.finished()) {
    std::cerr << "brumvale: the run ended before the script did\n";
    status = 1;
  }
  if (autopilotRun) {
    autopilotRun->stopped();
    status = autopilotRun->exitStatus();
  }
  if (presenter) {
    int shown = presenter->finish();
    if (status == 0) status = shown;
    presenter.reset();
  }
  runtime->quit();
  // The quit saved the store; changes still pending mean the progress of this run is lost.
  const storage::SettingsStore& store = runtime->service<storage::Settings>().store();
  if (store.isPersistent() && !store.isReadOnly() && store.hasPendingChanges()) {
    std::cerr << "brumvale: the progress of this run was not saved: " << store.lastError() << "\n";
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace bv::app
