#pragma once
#include <functional>
#include <memory>

#include "app/command_line.h"
#include "app/script_driver.h"
#include "platform/core/runtime.h"

namespace bv::app {

// Runs the game from scene 0 until quit, the time limit or the end of the script.
// Returns the process exit status.
int runHeadless(const Options& options);

// What shows the frames of a run (a window); the headless run has none.
class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  // Before each frame; false when the person closed the window.
  virtual bool beforeFrame() = 0;
  virtual void afterFrame() = 0;
  // When the run ends; a non-zero status fails it.
  virtual int finish() { return 0; }
};

// Attaches a presenter to the runtime once it exists (it may add script hooks). Null with a
// non-zero `status` ends the run with that status; null with status 0 runs on headless.
using AttachPresenter =
    std::function<std::unique_ptr<FramePresenter>(Runtime& runtime, ScriptHooks& hooks, int& status)>;

// The player's loop with an optional presenter.
int runPlayer(const Options& options, const AttachPresenter& attach);

// One run of the player taken a frame at a time, for a host that owns the loop (a web page
// hands the browser one frame per display refresh); runPlayer drives it with its own pacing.
class PlayerRun {
 public:
  // Loads the script, the runtime, the presenter and scene 0. Null when the run cannot
  // start, with `status` set (0: nothing to run).
  static std::unique_ptr<PlayerRun> start(const Options& options, const AttachPresenter& attach,
                                          int& status);
  ~PlayerRun();
  PlayerRun(const PlayerRun&) = delete;
  PlayerRun& operator=(const PlayerRun&) = delete;

  // One frame of the game; false once the run is over (quit, window closed, script or
  // autopilot done, time limit).
  bool frame();
  // Between frames of a paced run: waits until the next one is due (a host that owns the loop
  // leaves the waiting to its own clock).
  void waitForNextFrame();
  // Ends the run: the script's and autopilot's verdicts, the presenter's last duties, the
  // runtime's quit. Returns the exit status. Call once.
  int finish();
  // Whether frames follow the wall clock (a person's run), and the target interval.
  bool paced() const;
  double frameInterval() const;
  Runtime& runtime();

 private:
  struct State;
  PlayerRun();
  std::unique_ptr<State> state_;
};

}  // namespace bv::app
