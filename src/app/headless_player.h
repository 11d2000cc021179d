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

}  // namespace bv::app
