#include "platform/storage/settings_service.h"

#include "platform/core/runtime.h"
#include "platform/storage/file_locations.h"

namespace bv::storage {

Settings::Settings(Runtime& runtime) : runtime_(runtime), store_(SettingsStore::inMemory()) {}

bool Settings::openFile(const std::filesystem::path& path) {
    if (!store_.isPersistent() && !store_.keys().empty()) {
        runtime_.log().warning("settings store: " + std::to_string(store_.keys().size()) +
                               " keys written before the store file was opened are dropped");
    }
    // The log outlives every service, so the sink may hold the runtime.
    Runtime& runtime = runtime_;
    store_ = SettingsStore(path, [&runtime](const std::string& message) { runtime.log().error(message); });
    // Frame commits go to the store's writer thread: a commit never stalls a frame.
    store_.startBackgroundWriter();
    return store_.isPersistent();
}

bool Settings::openDefaultFile() {
    return openFile(runtime_.service<FileLocations>().settingsStorePath());
}

}  // namespace bv::storage
