#ifdef __EMSCRIPTEN__
#include "platform/storage/browser_storage.h"

#include <emscripten/emscripten.h>

namespace bv::storage {

void flushBrowserStorage() {
  // Module.flushPersistentStorage is the page's (web/shell): it owns the mount and knows
  // whether a write is already running.
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module.flushPersistentStorage) Module.flushPersistentStorage();
  });
}

}  // namespace bv::storage
#endif
