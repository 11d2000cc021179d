#pragma once
#include "app/command_line.h"
#include "app/headless_player.h"

namespace bv::app {

// The player in a window: the headless loop with the front end drawing each frame and
// feeding the person's input. Exit status 2 when no window can be opened.
int runWindowed(const Options& options);

// What runWindowed attaches to the player: the front end in a window (on a web page, the
// page's canvas).
AttachPresenter windowPresenter(const Options& options);

}  // namespace bv::app
