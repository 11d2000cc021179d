/*
 * Tests what the data handler does at start-up with the settings and with a save file in the old
 * format. A test may place such a file in its temporary directory, then boots a runtime, starts a
 * handler and reads the settings back. The first start writes defaults, sets a marker key and
 * tries to migrate the file; later starts leave progress and file alone. Booting with a persistent
 * store lets settings pass from one runtime to the next and be read from outside. The last test
 * covers where the save file is looked for on each platform.
 */
#include "progress/data_handler.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <memory>

#include "legacy_file.h"
#include "platform/core/runtime.h"
#include "platform/storage/file_locations.h"
#include "platform/storage/settings_service.h"
#include "platform/storage/temp_dir.h"
#include "progress/game_constant.h"
#include "progress/register_progress_types.h"
#include "progress/save_load_manager.h"
#include "progress/shared_keys.h"

namespace bv::progress {
namespace {

using bv::test::LegacyFile;
using bv::test::TempDir;
using storage::FileLocations;
using storage::Settings;

// Keys are built by the game's own function, so the tests follow its key format.
std::string k(std::string_view prefix, int index) { return GameConstant::key(prefix, index); }

// What a second process would read from the store file right now.
std::optional<long long> onDisk(const std::filesystem::path& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<long long> result;
    // Opening read-only does not create a missing database; the result then stays empty, which
    // differs from every stored number.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) result = sqlite3_column_int64(stmt, 0);
        }
        // Finalizing a null statement does nothing, so this also holds after a failed prepare.
        sqlite3_finalize(stmt);
    }
    // SQLite usually hands out a handle even when opening fails, so the close belongs to both
    // paths.
    sqlite3_close(db);
    return result;
}

// One start of the game on one installation: the data directory outlives the runtimes.
class Installation : public ::testing::Test {
protected:
    // The directory has to be set before a handler starts, because the handler looks for the save
    // file there at once. The store file is opened only on request.
    std::unique_ptr<Runtime> boot(bool persistentStore = false) {
        auto runtime = std::make_unique<Runtime>();
        runtime->service<FileLocations>().setPersistentDataOverride(dir.path());
        if (persistentStore) {
            // EXPECT and not ASSERT: a fatal assertion needs a function that returns void.
            EXPECT_TRUE(runtime->service<Settings>().openFile(storeFile()));
        }
        return runtime;
    }
    // Adding the component is enough to run the start-up work: the tests read the results straight
    // after, without advancing a frame. Calling it again on the same runtime stands for another
    // start.
    DataHandler& start(Runtime& runtime) {
        return *runtime.createObject("DataHandler").addComponent<DataHandler>();
    }
    // Call this before start. The stream closes when the function returns, so the file is complete
    // by the time a handler reads it.
    void placeLegacyFile(const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(legacyFile(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path legacyFile() const { return dir / "GameData"; }
    std::filesystem::path storeFile() const { return dir / "settings.db"; }

    TempDir dir;
};

// Describes a store where nothing was migrated: the first item of each kind is open and each of
// the eight modes is at level 1.
void expectDefaults(const Settings& s) {
    EXPECT_EQ(s.getInt("IsValueSet"), 1);
    for (std::string_view prefix : {"Bikes", "Cars", "Boats", "Prados", "Heli", "Player", "Weapon"}) {
        EXPECT_EQ(s.getInt(k(prefix, 0)), 1) << prefix;
        // An item that was never unlocked has no key at all, whereas a locked item carried over
        // from a save file has an explicit 0.
        EXPECT_FALSE(s.hasKey(k(prefix, 1))) << prefix;
    }
    for (int mode = 0; mode < 8; ++mode) EXPECT_EQ(s.getInt(k("UnlockLevels", mode)), 1) << mode;
    EXPECT_TRUE(s.hasKey("Coins"));
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(s.getInt("Coins", -1), 0);
    EXPECT_EQ(s.getInt("IsConsentAccept", -1), 0);
}

TEST_F(Installation, FreshInstallWritesDefaultsAndMarksTheMigrationDone) {
    auto runtime = boot();
    progress::registerProgressTypes();
    // Goes through a scene instead of start(), so the component is also shown to load by its type
    // name, which needs the registration above.
    ASSERT_TRUE(runtime->loadSceneJson(
        Json::parse(R"({"objects": [{"name": "DataHandler", "components": [{"type": "DataHandler"}]}]})"),
        "startup.json"));
    const Settings& s = runtime->service<Settings>();
    expectDefaults(s);
    EXPECT_EQ(s.getInt("isdatahandlerValuesset"), 1);
    EXPECT_FALSE(runtime->find("DataHandler")->getComponent<DataHandler>()->Data.has_value());
    EXPECT_EQ(runtime->log().errorCount(), 0u);
}

TEST_F(Installation, LaterStartsKeepProgressAndNeverReadALateLegacyFile) {
    {
        // The inner block destroys this runtime before the second one opens the same store file.
        // No save is called, so the values must have reached the file by the end of the block.
        auto runtime = boot(true);
        start(*runtime);
        Settings& s = runtime->service<Settings>();
        s.setInt("Coins", 700);
        s.setInt(k("Bikes", 3), 1);
        s.setInt(k("UnlockLevels", 0), 9);
        runtime->advanceFrames(1);
    }
    // Reading this file would lock bike 3 again and move mode 0 from level 9 to 20, so the checks
    // below would notice it.
    LegacyFile legacy;
    legacy.bikes = {true, false, false, false, false};
    legacy.chapters = {20};
    placeLegacyFile(legacy.bytes());

    auto runtime = boot(true);
    start(*runtime);
    const Settings& s = runtime->service<Settings>();
    EXPECT_EQ(s.getInt("Coins"), 700);
    EXPECT_EQ(s.getInt(k("Bikes", 3)), 1);
    EXPECT_EQ(s.getInt(k("UnlockLevels", 0)), 9);
    EXPECT_TRUE(std::filesystem::exists(legacyFile()));
    EXPECT_EQ(runtime->log().errorCount(), 0u);
}

TEST_F(Installation, LegacyUnlocksAreCarriedOverAndTheFileDeleted) {
    LegacyFile legacy;
    legacy.library = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    legacy.isConsentAccept = true;
    // Coins are not carried into the settings: the key stays at 0, while the 9999 can still be
    // read from the handler's Data.
    legacy.coins = 9999;
    legacy.chapters = {20, 7, 1, 1, 1, 1, 1, 200};
    // The first bike and the first character are locked in this file, yet their keys are expected
    // to be 1: a migration must not close the first item of a kind.
    legacy.bikes = {false, false, true, false, true};
    legacy.cars = {true, true, false, false, false};
    legacy.boats = {true, false, false, false, true};
    legacy.trucks = {true, false, true, false, false};
    legacy.hele = {true, false, false, true, false};
    legacy.guns = {true, false, false, false, false, false, true};
    legacy.character = {false, true, false, false, true};
    placeLegacyFile(legacy.bytes());

    auto runtime = boot(true);
    DataHandler& handler = start(*runtime);
    const Settings& s = runtime->service<Settings>();

    // The file's names differ from the keys: trucks become Prados, hele becomes Heli, guns become
    // Weapon and character becomes Player. Locked entries are expected as a written 0, which the
    // -1 fallback below tells from a missing key.
    const struct {
        std::string key;
        int value;
    } expected[] = {
        {"IsConsentAccept", 1}, {"Coins", 0},
        {k("Bikes", 0), 1}, {k("Bikes", 1), 0}, {k("Bikes", 2), 1}, {k("Bikes", 3), 0}, {k("Bikes", 4), 1},
        {k("Cars", 1), 1}, {k("Cars", 2), 0},
        {k("Boats", 4), 1}, {k("Boats", 1), 0},
        {k("Prados", 2), 1}, {k("Prados", 3), 0},
        {k("Heli", 3), 1}, {k("Heli", 4), 0},
        {k("Weapon", 0), 1}, {k("Weapon", 6), 1}, {k("Weapon", 5), 0},
        {k("Player", 0), 1}, {k("Player", 1), 1}, {k("Player", 4), 1}, {k("Player", 2), 0},
        {k("UnlockLevels", 0), 20}, {k("UnlockLevels", 1), 7}, {k("UnlockLevels", 7), 200},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(s.getInt(e.key, -1), e.value) << e.key;
        // Committed before the file went, so a kill right now loses nothing.
        EXPECT_EQ(onDisk(storeFile(), e.key), e.value) << e.key;
    }
    EXPECT_FALSE(std::filesystem::exists(legacyFile()));
    ASSERT_TRUE(handler.Data.has_value());
    EXPECT_EQ(handler.Data->coins, 9999);
    EXPECT_EQ(handler.Data->oldDate.year, 2021);
    ASSERT_EQ(handler.Data->Guns.size(), 7u);
    // Every gun in the fixture is written with 30 rounds, so this checks that a nested record was
    // read to its last member.
    EXPECT_EQ(handler.Data->Guns[6]->Ammo, 30);
    EXPECT_EQ(runtime->log().errorCount(), 0u);
    EXPECT_TRUE(runtime->log().contains("DataHandler: legacy save file migrated"));
}

TEST_F(Installation, ShortMissingAndNullArraysChangeOnlyWhatTheyCover) {
    LegacyFile legacy;
    // One case for each mode. The null leaves mode 0 at its default of 1 and 20 passes as it is;
    // the smallest int and 0 rise to 1; 21 and the largest int drop to 20; 7 passes; 201 drops to
    // 200, the limit of the last mode.
    legacy.chapters = {std::nullopt, 20, INT32_MIN, 0, 21, INT32_MAX, 7, 201};
    legacy.bikes = {true, true};
    legacy.cars = {true, std::nullopt, true};  // a null element leaves its key alone
    legacy.guns = {true, false};
    legacy.omitted = {"Boats", "isConsentAccept"};
    legacy.nullArrays = {"character", "Hele"};
    placeLegacyFile(legacy.bytes());

    auto runtime = boot();
    // Starting from 1 shows that the 0 expected below was written by the migration and is not just
    // the default.
    runtime->service<Settings>().setInt("IsConsentAccept", 1);  // given on an earlier screen
    start(*runtime);
    const Settings& s = runtime->service<Settings>();
    EXPECT_EQ(s.getInt(k("UnlockLevels", 0)), 1);
    EXPECT_EQ(s.getInt(k("UnlockLevels", 1)), 20);
    // Level values are clamped to the levels the mode has.
    const int clamped[] = {1, 1, 20, 20, 7, 200};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.getInt(k("UnlockLevels", i + 2)), clamped[i]) << i + 2;
    EXPECT_EQ(s.getInt(k("Bikes", 1)), 1);
    // The file holds two bikes, so the third has no entry and its key is not created.
    EXPECT_FALSE(s.hasKey(k("Bikes", 2)));
    EXPECT_FALSE(s.hasKey(k("Cars", 1)));
    EXPECT_EQ(s.getInt(k("Cars", 2)), 1);
    EXPECT_EQ(s.getInt(k("Weapon", 1)), 0);
    EXPECT_FALSE(s.hasKey(k("Weapon", 2)));
    for (std::string_view prefix : {"Boats", "Heli", "Player", "Prados"}) EXPECT_FALSE(s.hasKey(k(prefix, 1))) << prefix;
    EXPECT_EQ(s.getInt("IsConsentAccept"), 0) << "isConsentAccept missing from the file reads as false";
    EXPECT_FALSE(std::filesystem::exists(legacyFile()));
}

TEST_F(Installation, ChapterRecordWithoutItsLevelMemberKeepsTheDefaultLevel) {
    LegacyFile legacy;
    // The numbers are not written to the file, because the next line leaves the member out. They
    // only set how many records there are.
    legacy.chapters = {7, 12};
    legacy.chaptersWithoutLevels = true;  // an older layout of the record
    placeLegacyFile(legacy.bytes());

    auto runtime = boot();
    start(*runtime);
    const Settings& s = runtime->service<Settings>();
    EXPECT_EQ(s.getInt(k("UnlockLevels", 0)), 1) << "a missing member must not close every level";
    EXPECT_EQ(s.getInt(k("UnlockLevels", 1)), 1);
    EXPECT_FALSE(std::filesystem::exists(legacyFile()));
}

TEST_F(Installation, UnreadableFileStopsTheMigrationOnceAndForAll) {
    LegacyFile legacy;
    legacy.bikes = {true, true, true, true, true};
    std::vector<std::uint8_t> bytes = legacy.bytes();
    // Half the stream is cut off, so reading fails partway. The defaults expected below show that
    // none of the five unlocked bikes got through.
    bytes.resize(bytes.size() / 2);
    placeLegacyFile(bytes);

    auto runtime = boot(true);
    start(*runtime);
    const Settings& s = runtime->service<Settings>();
    expectDefaults(s);
    EXPECT_EQ(s.getInt("isdatahandlerValuesset"), 1);
    EXPECT_EQ(onDisk(storeFile(), "isdatahandlerValuesset"), 1) << "the marker is durable before the file is read";
    EXPECT_TRUE(std::filesystem::exists(legacyFile()));
    EXPECT_TRUE(runtime->log().contains("SaveLoadManager: cannot read"));
    EXPECT_EQ(runtime->log().errorCount(), 1u);

    // A second handler on the same runtime finds the marker set, so the error count stays at 1
    // although the damaged file is still there.
    start(*runtime);  // another start-up: not tried again
    EXPECT_EQ(runtime->log().errorCount(), 1u);
    EXPECT_TRUE(std::filesystem::exists(legacyFile()));
}

TEST_F(Installation, RootOfAnotherClassIsNotAGameData) {
    using namespace bv::test::nrbf;
    // The stream itself is well formed and only its root class is wrong. The file must survive,
    // since it is deleted only after a migration that worked.
    placeLegacyFile(serialize(object("PlayerData", {{"coins", std::int32_t{5}}})));

    auto runtime = boot();
    DataHandler& handler = start(*runtime);
    expectDefaults(runtime->service<Settings>());
    EXPECT_FALSE(handler.Data.has_value());
    EXPECT_TRUE(runtime->log().contains("holds a PlayerData, not a GameData"));
    EXPECT_TRUE(std::filesystem::exists(legacyFile()));
}

TEST(SaveLoadManager, DirectoryFollowsThePlatform) {
    TempDir dir;
    const struct {
        const char* platform;
        bool persistent;
    } cases[] = {{"Android", true}, {"IPhonePlayer", true}, {"iOS", true}, {"WindowsPlayer", false}, {"LinuxPlayer", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        // A new runtime for each platform starts with an empty log, so the message count of 1
        // below belongs to this case alone.
        Runtime runtime;
        auto& locations = runtime.service<FileLocations>();
        locations.setPersistentDataOverride(dir / "persistent");
        locations.setDataPath(dir / "app");
        locations.setPlatformName(c.platform);
        const auto expected = c.persistent ? dir / "persistent" / "GameData" : dir / "app" / "Data" / "GameData";
        EXPECT_EQ(SaveLoadManager::saveFile(runtime), expected);

        // A missing directory is a missing file, and looking does not create it.
        EXPECT_FALSE(SaveLoadManager::IsFileExsist(runtime));
        // Checks the parent directory, since asking for the path or for the file must not create
        // it.
        EXPECT_FALSE(std::filesystem::exists(expected.parent_path()));
        EXPECT_FALSE(SaveLoadManager::LoadData(runtime).has_value());
        EXPECT_EQ(runtime.log().count("No Data File Saved"), 1u);

        std::filesystem::create_directories(expected);  // a directory of that name is no file
        EXPECT_FALSE(SaveLoadManager::IsFileExsist(runtime));
        SaveLoadManager::DeleteSaves(runtime);
        EXPECT_TRUE(std::filesystem::exists(expected));
        // Clears the directories made above, so that the next platform again starts without them.
        std::filesystem::remove_all(dir.path());
    }
}

}  // namespace
}  // namespace bv::progress
