#pragma once
// The web page's lasting storage: the persistent data directory is a folder of the page's
// in-memory file system that is loaded from the browser's IndexedDB before the game starts
// and written back by flushBrowserStorage(). Web build only; the page's script mounts it.

namespace bv::storage {

// The folder the page mounts on its lasting storage.
inline constexpr const char* kBrowserStorageFolder = "/persistent";

// Writes the folder back to the browser's storage in the background. Calls made while a
// write is under way are folded into one more write after it.
void flushBrowserStorage();

}  // namespace bv::storage
