#pragma once
#include "app/command_line.h"

namespace bv::app {

// Runs the game from scene 0 until quit, the time limit or the end of the script.
// Returns the process exit status.
int runHeadless(const Options& options);

}  // namespace bv::app
