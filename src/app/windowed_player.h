#pragma once
#include "app/command_line.h"

namespace bv::app {

// The player in a window: the headless loop with the front end drawing each frame and
// feeding the person's input. Exit status 2 when no window can be opened.
int runWindowed(const Options& options);

}  // namespace bv::app
