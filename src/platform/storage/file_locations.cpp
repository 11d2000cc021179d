/*
 * Chooses the persistent data directory from the override, the captured environment or a relative
 * fallback, and creates it only when persistentDataPath() is called.
 */
#include "platform/storage/file_locations.h"

#include <cstdlib>

namespace bv::storage {

namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so XDG_DATA_HOME="" falls through to HOME.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

}  // namespace

LocationEnvironment FileLocations::processEnvironment() {
    return {variable("XDG_DATA_HOME"), variable("HOME")};
}

FileLocations::FileLocations(LocationEnvironment environment)
    : environment_(std::move(environment)) {}

void FileLocations::setPersistentDataOverride(std::filesystem::path path) {
    persistentOverride_ = std::move(path);
}

std::filesystem::path FileLocations::persistentDataLocation() const {
    if (persistentOverride_) return *persistentOverride_;
    // The base directory convention ignores relative values of XDG_DATA_HOME.
    if (environment_.xdgDataHome && std::filesystem::path(*environment_.xdgDataHome).is_absolute()) {
        return std::filesystem::path(*environment_.xdgDataHome) / "brumvale";
    }
    // A caller can pass its own LocationEnvironment, which has not been through variable(), so an
    // empty home is tested here too.
    if (environment_.home && !environment_.home->empty()) {
        return std::filesystem::path(*environment_.home) / ".local" / "share" / "brumvale";
    }
    return "brumvale-data";
}

std::filesystem::path FileLocations::persistentDataPath(std::error_code& error) const {
    std::filesystem::path path = persistentDataLocation();
    error.clear();
    // A directory that already exists is no error. The path is returned even when creation fails,
    // so the caller must look at `error` to tell.
    std::filesystem::create_directories(path, error);
    return path;
}

std::filesystem::path FileLocations::persistentDataPath() const {
    std::error_code ignored;
    return persistentDataPath(ignored);
}

bool FileLocations::isPhonePlatformName(std::string_view name) {
    // The match is exact and case-sensitive: "ios" is not a phone platform.
    return name == kPlatformAndroid || name == kPlatformIPhone || name == kPlatformIos;
}

}  // namespace bv::storage
