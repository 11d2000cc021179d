/*
 * Checks how FileLocations picks its data directory from an injected LocationEnvironment, when it
 * creates that directory, and which platform name it reports. Passing the environment in keeps the
 * results independent of the machine's real variables.
 */
#include "platform/storage/file_locations.h"

#include "platform/storage/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace bv::storage {
namespace {

TEST(FileLocations, PersistentDirectoryFollowsOverrideThenXdgThenHome) {
    struct Case {
        LocationEnvironment env;
        std::filesystem::path expected;
    };
    const std::vector<Case> cases = {
        {{"/xdg", "/home/u"}, "/xdg/brumvale"},
        {{std::nullopt, "/home/u"}, "/home/u/.local/share/brumvale"},
        {{"relative/xdg", "/home/u"}, "/home/u/.local/share/brumvale"},  // relative is ignored
        {{std::nullopt, std::nullopt}, "brumvale-data"},
    };
    // The override is set on the same object after the first check, so it is shown to win over
    // each environment, including the empty one.
    for (const Case& c : cases) {
        FileLocations locations(c.env);
        EXPECT_EQ(locations.persistentDataLocation(), c.expected);
        locations.setPersistentDataOverride("/explicit");
        EXPECT_EQ(locations.persistentDataLocation(), "/explicit");
    }
}

TEST(FileLocations, CreatesThePersistentDirectoryOnDemand) {
    bv::test::TempDir dir;
    FileLocations locations({(dir.path() / "xdg").string(), std::nullopt});
    // Construction alone must not touch the disk; the directory appears only once
    // persistentDataPath is called.
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg"));
    std::error_code error;
    EXPECT_EQ(locations.persistentDataPath(error), dir.path() / "xdg" / "brumvale");
    EXPECT_FALSE(error);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "xdg" / "brumvale"));
    EXPECT_EQ(locations.settingsStorePath(), dir.path() / "xdg" / "brumvale" / "settings.db");

    // A regular file stands where a parent directory is needed, so creating "data" beneath it has
    // to fail and set the error code.
    std::ofstream(dir / "blocker") << "x";
    locations.setPersistentDataOverride(dir.path() / "blocker" / "data");
    locations.persistentDataPath(error);
    EXPECT_TRUE(error);
}

TEST(FileLocations, PresentsItselfAsThePhonePlatformUnlessTold) {
    FileLocations locations(LocationEnvironment{});
    EXPECT_EQ(locations.platformName(), "Android");
    EXPECT_TRUE(locations.isPhonePlatform());
    EXPECT_EQ(locations.dataPath(), "data");
    for (const char* name : {"Android", "IPhonePlayer", "iOS"}) {
        EXPECT_TRUE(FileLocations::isPhonePlatformName(name)) << name;
    }
    // Matching is case-sensitive: "android" is refused although "Android" is accepted, and an
    // empty name is no phone either.
    for (const char* name : {"LinuxPlayer", "WindowsPlayer", "android", ""}) {
        EXPECT_FALSE(FileLocations::isPhonePlatformName(name)) << name;
    }
    locations.setPlatformName("LinuxPlayer");
    EXPECT_FALSE(locations.isPhonePlatform());
}

}  // namespace
}  // namespace bv::storage
