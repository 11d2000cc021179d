#ifdef __EMSCRIPTEN__
#include "platform/device/browser_tab.h"

#include <emscripten/emscripten.h>

namespace bv::device {

SpawnResult openInBrowserTab(const std::vector<std::string>& argv) {
  SpawnResult result;
  if (argv.empty()) {
    result.error = "no address";
    return result;
  }
  // The device lets only its allowed schemes through (web, store and mail addresses).
  MAIN_THREAD_ASYNC_EM_ASM({
    var address = UTF8ToString($0);
    if (Module.openInNewTab) {
      Module.openInNewTab(address);
    } else {
      window.open(address, '_blank', 'noopener');
    }
  }, argv.back().c_str());
  result.started = true;
  return result;
}

}  // namespace bv::device
#endif
