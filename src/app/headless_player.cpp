#include "app/headless_player.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/game_setup.h"

namespace bv::app {

namespace {
std::atomic<bool> interrupted{false};
void onSignal(int) { interrupted = true; }
}  // namespace

int runHeadless(const Options& options) { return runPlayer(options, {}); }

int runPlayer(const Options& options, const AttachPresenter& attach) {
  ScriptDriver driver;
  if (options.script) {
    std::ifstream in(*options.script);
    if (!in) {
      std::cerr << "brumvale: cannot read script " << options.script->string() << "\n";
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!driver.load(text.str(), options.script->filename().string(), error)) {
      std::cerr << "brumvale: " << error << "\n";
      return 2;
    }
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  std::unique_ptr<Runtime> runtime = makeGameRuntime(options);
  if (!runtime) {
    std::cerr << "brumvale: the deployment configuration could not be installed\n";
    return 1;
  }
  ScriptHooks hooks = makeScriptHooks(*runtime);
  std::unique_ptr<FramePresenter> presenter;
  if (attach) {
    int status = 0;
    presenter = attach(*runtime, hooks, status);
    if (!presenter) return status;
  }
  if (runtime->sceneCountInBuildSettings() == 0 || !runtime->loadSceneNow(0)) {
    std::cerr << "brumvale: scene 0 could not be loaded from " << options.dataRoot.string() << "\n";
    return 1;
  }
  // Without a limit the player runs paced in real time until it is stopped.
  bool paced = options.realtime || (!options.seconds && !options.script);
  const double step = runtime->frameInterval();
  auto next = std::chrono::steady_clock::now();
  while (!runtime->quitRequested() && !interrupted) {
    if (presenter && !presenter->beforeFrame()) break;
    runtime->tick(step);
    if (presenter) presenter->afterFrame();
    if (options.script) {
      driver.step(*runtime, hooks);
      if (driver.finished()) break;
    }
    if (options.seconds && runtime->time().realSeconds() + 1e-9 >= *options.seconds) break;
    if (paced) {
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(step));
      std::this_thread::sleep_until(next);
    }
  }
  int status = 0;
  if (options.script && driver.failed()) {
    std::cerr << "brumvale: " << driver.failure() << "\n";
    status = 1;
  } else if (options.script && !driver.finished()) {
    std::cerr << "brumvale: the run ended before the script did\n";
    status = 1;
  }
  if (presenter) {
    int shown = presenter->finish();
    if (status == 0) status = shown;
    presenter.reset();
  }
  runtime->quit();
  return status;
}

}  // namespace bv::app
