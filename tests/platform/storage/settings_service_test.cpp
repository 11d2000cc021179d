/*
 * Checks that the settings service ties a settings store to a Runtime's life cycle. Values set
 * through the service can be read back at once, while the file changes only when a frame ends, the
 * application pauses or the runtime quits. The tests look at the file through their own SQLite
 * connection, so a value counts as saved only once it has been committed. The service starts in
 * memory, and a failed open leaves it there with the problem written to the runtime's log.
 */
#include "platform/storage/settings_service.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <optional>

#include "platform/core/runtime.h"
#include "platform/storage/file_locations.h"
#include "platform/storage/temp_dir.h"

namespace bv::storage {
namespace {

using bv::test::TempDir;

// What another process would read from the file right now.
std::optional<long long> onDisk(const std::filesystem::path& path, const char* key) {
    sqlite3* db = nullptr;
    std::optional<long long> result;
    // Read-only mode cannot create the file, so the probe never alters what it measures. A missing
    // file, table or key gives nullopt.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW) result = sqlite3_column_int64(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    // SQLite normally hands back a handle even when the open fails, so the close stands outside
    // the success branch.
    sqlite3_close(db);
    return result;
}

TEST(SettingsService, StartsInMemoryAndFreshPerRuntime) {
    {
        Runtime runtime;
        Settings& settings = runtime.service<Settings>();
        EXPECT_FALSE(settings.store().isPersistent());
        settings.setInt("Coins", 40);
        runtime.advanceFrames(1);
        EXPECT_EQ(settings.getInt("Coins"), 40);
    }
    Runtime other;
    EXPECT_FALSE(other.service<Settings>().hasKey("Coins"));
}

TEST(SettingsService, CommitsAtFrameEndAndSavesOnPauseAndQuit) {
    TempDir dir;
    Runtime runtime;
    auto& locations = runtime.service<FileLocations>();
    locations.setPersistentDataOverride(dir.path());
    Settings& settings = runtime.service<Settings>();
    // The override has to be in place by now: the default file is expected inside the temp folder.
    ASSERT_TRUE(settings.openDefaultFile());
    const auto file = dir / "settings.db";

    settings.setInt("Coins", 10);
    EXPECT_EQ(settings.getInt("Coins"), 10);
    EXPECT_EQ(onDisk(file, "Coins"), std::nullopt);
    runtime.advanceFrames(1);
    // The frame's commit runs on the store's writer thread; flush waits for it.
    ASSERT_TRUE(settings.store().hasBackgroundWriter());
    EXPECT_TRUE(settings.store().flush());
    EXPECT_EQ(settings.store().committedFrames(), 1u);
    EXPECT_EQ(onDisk(file, "Coins"), 10);

    settings.setInt("Coins", 20);
    runtime.setApplicationPaused(true);
    // No flush comes first: the pause itself must have finished the write when it returns.
    EXPECT_EQ(onDisk(file, "Coins"), 20);

    settings.setInt("Coins", 30);
    runtime.quit();
    EXPECT_EQ(onDisk(file, "Coins"), 30);
    EXPECT_EQ(runtime.log().errorCount(), 0u);
}

TEST(SettingsService, OpenProblemsGoToTheLog) {
    TempDir dir;
    std::ofstream(dir / "file") << "not a directory";
    Runtime runtime;
    Settings& settings = runtime.service<Settings>();
    settings.setInt("Early", 1);
    // A regular file stands where the folder should be, so the store cannot be created there.
    EXPECT_FALSE(settings.openFile(dir / "file" / "settings.db"));
    EXPECT_TRUE(runtime.log().contains("keys written before the store file was opened are dropped"));
    EXPECT_GE(runtime.log().errorCount(), 1u);
    EXPECT_TRUE(runtime.log().contains("settings store:"));
    // Still usable, in memory.
    settings.setInt("Coins", 5);
    EXPECT_EQ(settings.getInt("Coins"), 5);
}

}  // namespace
}  // namespace bv::storage
