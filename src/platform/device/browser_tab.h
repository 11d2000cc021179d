#pragma once
// Opening an address on a web page: in a new tab of the browser. Web build only.

#include <string>
#include <vector>

#include "platform/device/process_spawner.h"

namespace bv::device {

// A Spawner for the device: the address is the last argument (the configured opener's name
// before it means nothing here). A browser that blocks the new tab because no touch or click
// is under way gets it at the person's next one.
[[nodiscard]] SpawnResult openInBrowserTab(const std::vector<std::string>& argv);

}  // namespace bv::device
