#pragma once

// Where the application keeps its files, and which platform it presents itself as. One value
// per runtime; nothing here reads the process environment except processEnvironment().
//
// - Persistent data directory: the explicit override, else $XDG_DATA_HOME/brumvale (only when
//   that is an absolute path), else $HOME/.local/share/brumvale, else ./brumvale-data.
//   persistentDataPath() creates it on first use.
// - Application data directory: the root of the game's own files; "data" (relative to the
//   working directory) until the application sets it.
// - Platform name: "Android" by default, since the headless player stands in for the phone.
//   Phone platforms are "Android" and the iOS names "IPhonePlayer" and "iOS".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace bv::storage {

inline constexpr std::string_view kPlatformAndroid = "Android";
inline constexpr std::string_view kPlatformIPhone = "IPhonePlayer";
inline constexpr std::string_view kPlatformIos = "iOS";

struct LocationEnvironment {
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
};

class FileLocations {
public:
    static LocationEnvironment processEnvironment();

    explicit FileLocations(LocationEnvironment environment = processEnvironment());

    void setPersistentDataOverride(std::filesystem::path path);
    // The directory, created if missing; a creation failure is left for the caller's first
    // file operation to report, or read it from the overload below.
    std::filesystem::path persistentDataPath() const;
    std::filesystem::path persistentDataPath(std::error_code& error) const;
    // The directory without touching the file system.
    std::filesystem::path persistentDataLocation() const;
    std::filesystem::path settingsStorePath() const { return persistentDataPath() / "settings.db"; }

    void setDataPath(std::filesystem::path path) { dataPath_ = std::move(path); }
    const std::filesystem::path& dataPath() const { return dataPath_; }

    void setPlatformName(std::string name) { platformName_ = std::move(name); }
    const std::string& platformName() const { return platformName_; }
    bool isPhonePlatform() const { return isPhonePlatformName(platformName_); }
    static bool isPhonePlatformName(std::string_view name);

private:
    LocationEnvironment environment_;
    std::optional<std::filesystem::path> persistentOverride_;
    std::filesystem::path dataPath_ = "data";
    std::string platformName_{kPlatformAndroid};
};

}  // namespace bv::storage
