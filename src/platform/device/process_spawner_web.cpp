#ifdef __EMSCRIPTEN__
// A web page has no programs to start: the device opens addresses through the page instead
// (browser_tab.h), so this is only reached when a caller asks for a program by name.
#include "platform/device/process_spawner.h"

namespace bv::device {

SpawnResult spawnProcess(const std::vector<std::string>& argv) {
  SpawnResult result;
  result.error = "a web page cannot start programs" + (argv.empty() ? std::string() : " ('" + argv[0] + "')");
  return result;
}

void reapChildren(std::vector<int>& pids) { pids.clear(); }

}  // namespace bv::device
#endif
