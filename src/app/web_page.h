#pragma once
// The player on a web page: the browser owns the loop and calls one frame per display
// refresh. Web build only.

#include "app/command_line.h"

namespace bv::app {

// Starts the run and hands its frames to the browser; returns at once (the page goes on
// running after main returns). A run that cannot start returns its status.
int runInPage(Options options);

}  // namespace bv::app
