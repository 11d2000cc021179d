/*
 * Exercises the settings store against real SQLite files: typed reads, commits at frame end,
 * damaged or hostile files, read-only access and a writer killed in mid-commit. Changes go into
 * the store's memory first and reach the file through commitFrame(), save() or the destructor, so
 * most tests close one store and open another on the same path to see what was really kept. Raw
 * SQLite calls prepare odd files or hold a lock against the store. Many tests also collect the
 * error callback's messages, because a store that recovers by itself must still report what it
 * did.
 */
#include "platform/storage/settings_store.h"

#include "platform/storage/temp_dir.h"

#include <gtest/gtest.h>

#include <mutex>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bv::storage {
namespace {

using bv::test::TempDir;

std::string readAll(const std::filesystem::path& path) {
    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& path, const std::string& bytes) {
    // Replaces any earlier contents. The temporary stream closes at the end of this statement, so
    // the bytes are written out before a store opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string numbered(const char* prefix, int n) { return std::string(prefix).append(std::to_string(n)); }

void runSql(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // Creates the database if none is there. A failed ASSERT here leaves only this helper; the
    // calling test goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(SettingsStore, ReadsWithDefaultsAndKeepsTypesApart) {
    SettingsStore store = SettingsStore::inMemory();
    EXPECT_EQ(store.getInt("Coins", 7), 7);
    EXPECT_EQ(store.getString("name", "none"), "none");
    EXPECT_FALSE(store.hasKey("Coins"));

    // The smallest 32-bit int, -2147483648, written as a subtraction because 2147483648 by itself
    // does not fit an int.
    store.setInt("Coins", -2147483647 - 1);
    store.setString("name", "Ada");
    EXPECT_EQ(store.getInt("Coins", 7), -2147483647 - 1);
    EXPECT_EQ(store.getString("name"), "Ada");
    EXPECT_TRUE(store.hasKey("Coins"));

    // The other type reads as the caller's default, though the key exists.
    EXPECT_EQ(store.getInt("name", 99), 99);
    EXPECT_EQ(store.getString("Coins", "dflt"), "dflt");
    EXPECT_TRUE(store.hasKey("name"));

    // A key holds one value of one type: the text replaces the number, so getInt falls back to its
    // default 5.
    store.setString("Coins", "now text");
    EXPECT_EQ(store.getInt("Coins", 5), 5);

    store.deleteKey("name");
    EXPECT_FALSE(store.hasKey("name"));
    EXPECT_EQ(store.getString("name", "gone"), "gone");
    store.setInt("b", 1);
    store.setInt("a", 2);
    // Keys come back sorted by byte value, not in insertion order: uppercase "Coins" sorts before
    // "a", and "a" before "b" although "b" was set first.
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"Coins", "a", "b"}));
    store.deleteAll();
    EXPECT_TRUE(store.keys().empty());
    // With no file behind the store there is nothing to fail, so a commit counts as a success.
    EXPECT_TRUE(store.commitFrame());
    EXPECT_FALSE(store.isPersistent());
}

TEST(SettingsStore, CommitsOnlyAtFrameEndAndSurvivesReopen) {
    TempDir dir;
    // The "nested" folder does not exist yet; the store has to create it.
    const auto path = dir / "nested" / "settings.db";
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.isPersistent()) << store.lastOpenError();
        EXPECT_TRUE(store.lastOpenError().empty());
        store.setInt("Coins", 10);
        store.setString("player", "Kit");
        store.setInt("gone", 1);
        EXPECT_TRUE(store.hasPendingChanges());

        // Another reader of the file sees nothing until the frame commits.
        EXPECT_TRUE(SettingsStore(path).keys().empty());
        EXPECT_TRUE(store.commitFrame());
        EXPECT_FALSE(store.hasPendingChanges());
        // The first store is still open here, so this also shows that a second one can read beside
        // it.
        EXPECT_EQ(SettingsStore(path).getInt("Coins"), 10);

        store.setInt("Coins", 11);
        store.deleteKey("gone");
        // Deleting a key that was never stored must not make the save fail.
        store.deleteKey("never-there");
        EXPECT_TRUE(store.save());
        store.setInt("Coins", 12);  // pending at destruction: committed by the destructor
    }
    SettingsStore reopened(path);
    EXPECT_TRUE(reopened.lastOpenError().empty());
    // The destructor's 12 wins over the saved 11, and neither deleted key comes back.
    EXPECT_EQ(reopened.entries(), (std::vector<SettingEntry>{{"Coins", 12}, {"player", "Kit"}}));

    // Order within a frame matters: the clear must apply before the later set. The other way
    // round, "fresh" would be lost too.
    reopened.deleteAll();
    reopened.setInt("fresh", 1);
    EXPECT_TRUE(reopened.commitFrame());
    EXPECT_EQ(SettingsStore(path).keys(), (std::vector<std::string>{"fresh"}));
}

TEST(SettingsStore, KeysAndValuesAreNeverSql) {
    TempDir dir;
    const auto path = dir / "settings.db";
    // Each string serves both as a key and as a value. The one with an embedded zero byte passes
    // its length, 10, because the constructor would otherwise stop after "nul".
    const std::vector<std::string> awkward = {
        "'", "\"", "'; DROP TABLE prefs; --", "a' OR '1'='1", "%_*", "line\nbreak", "",
        std::string("nul\0inside", 10), "naïve ✓", "?1", "$x :y @z"};
    {
        SettingsStore store(path);
        for (std::size_t i = 0; i < awkward.size(); ++i) {
            // Pairs the list with its own mirror image: of the 11 strings, key 0 gets value 10 and
            // key 10 gets value 0. A mix-up between keys therefore shows as a wrong value.
            store.setString(awkward[i], awkward[awkward.size() - 1 - i]);
        }
        store.setInt("int", 5);
        EXPECT_TRUE(store.commitFrame());
    }
    SettingsStore reopened(path);
    EXPECT_TRUE(reopened.lastOpenError().empty());
    for (std::size_t i = 0; i < awkward.size(); ++i) {
        // The default is not in the list, so a lost key cannot pass for a stored value.
        EXPECT_EQ(reopened.getString(awkward[i], "<absent>"), awkward[awkward.size() - 1 - i])
            << "key #" << i;
    }
    EXPECT_EQ(reopened.getInt("int"), 5);
}

TEST(SettingsStore, CommitBlockedByAnotherWriterStaysPendingAndRetries) {
    TempDir dir;
    const auto path = dir / "settings.db";
    std::vector<std::string> errors;
    SettingsStore store(path, [&](const std::string& e) { errors.push_back(e); });
    store.setInt("Coins", 3);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing anything, so the store's
    // commit finds the database busy until the ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store.commitFrame());
    // A failed commit must lose nothing: the change stays pending and readable, and the next
    // commitFrame() writes it without another setInt.
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(store.getInt("Coins"), 3);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("commit"), std::string::npos) << errors[0];
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.commitFrame());
    EXPECT_EQ(SettingsStore(path).getInt("Coins"), 3);
}

// The same with the background writer: the frame is handed over at once, the failure shows
// in flush() and the error sink, and the next frame (even one without changes) retries it.
TEST(SettingsStore, BackgroundCommitBlockedByAnotherWriterIsRetried) {
    TempDir dir;
    const auto path = dir / "settings.db";
    std::vector<std::string> errors;
    // The callback may run on the writer thread, so the list needs a lock. Both are declared
    // before the store and so outlive it, including any report made while it is being destroyed.
    std::mutex errorsLock;
    SettingsStore store(path, [&](const std::string& e) {
        std::lock_guard lock(errorsLock);
        errors.push_back(e);
    });
    store.startBackgroundWriter();
    ASSERT_TRUE(store.hasBackgroundWriter());
    store.setInt("Coins", 3);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(store.commitFrame());  // handed over
    // commitFrame() only said that the frame was handed over; flush() waits for the writer and
    // gives the real outcome.
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.hasPendingChanges());  // not in the file yet
    EXPECT_NE(store.lastError().find("commit"), std::string::npos) << store.lastError();
    // Only frames that reached the file are counted, so the failed one is missing here and appears
    // after the retry.
    EXPECT_EQ(store.committedFrames(), 0u);
    EXPECT_EQ(store.getInt("Coins"), 3);
    {
        std::lock_guard lock(errorsLock);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("commit"), std::string::npos) << errors[0];
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store.commitFrame();  // nothing new: the failed frame goes again
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_EQ(store.committedFrames(), 1u);
    EXPECT_EQ(SettingsStore(path).getInt("Coins"), 3);
    // Later frames, a delete among them, and save() acknowledges them all.
    store.setInt("Gems", 7);
    store.commitFrame();
    store.deleteKey("Coins");
    store.setString("Name", "Ada");
    EXPECT_TRUE(store.save());
    // Three frames in all: the retried "Coins", then "Gems", then the delete and "Name" that
    // save() committed together.
    EXPECT_EQ(store.committedFrames(), 3u);
    SettingsStore reopened(path);
    EXPECT_EQ(reopened.keys(), (std::vector<std::string>{"Gems", "Name"}));
}

TEST(SettingsStore, ValuesOfOtherTypesInTheFileAreSkippedNotFatal) {
    TempDir dir;
    const auto path = dir / "settings.db";
    // Three rows cannot be held as an int or a text: a real, a blob, and 4294967296, which is 2^32
    // and too wide for a 32-bit int. The other two must still load.
    runSql(path,
           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
           "INSERT INTO prefs VALUES('ok', 4), ('real', 1.5), ('blob', x'00ff'),"
           "('wide', 4294967296), ('text', 'hi');");
    std::vector<std::string> errors;
    SettingsStore store(path, [&](const std::string& e) { errors.push_back(e); });
    EXPECT_TRUE(store.lastOpenError().empty());
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"ok", "text"}));
    // The skipped rows share one message with a count, not one message each.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ignored 3 entries"), std::string::npos) << errors[0];

    store.setInt("real", 2);  // overwrites the unreadable row
    store.deleteKey("blob");  // removes a row the cache never held
    EXPECT_TRUE(store.commitFrame());
    SettingsStore reopened(path);
    // "real" is now an int and can be read, "blob" is gone, and "wide", which nobody touched, is
    // still left out.
    EXPECT_EQ(reopened.keys(), (std::vector<std::string>{"ok", "real", "text"}));
}

// Makes the store file a copy of a fixture kept beside this test.
std::function<void(const std::filesystem::path&)> copyFixture(const char* name) {
    // The lambda keeps the bare pointer, so the name must outlive it, as a string literal does.
    // The environment variable is read only when the case runs, and must then name the source
    // root.
    return [name](const std::filesystem::path& p) {
        std::filesystem::copy_file(std::filesystem::path(std::getenv("BV_SOURCE_DIR")) / "tests/platform/storage" / name, p);
    };
}

// One way to spoil a store file. The name labels failures, and make() is called with a path in a
// fresh folder where nothing exists yet.
struct BadFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

// Whatever lies at the path, the store must move it aside, say so, and start an empty store there
// that really saves. Each case spoils the file in its own way and then goes through the same
// checks.
TEST(SettingsStore, UnusableFileIsSetAsideAndAFreshStoreStarts) {
    const std::vector<BadFile> cases = {
        {"garbage bytes",
         [](const std::filesystem::path& p) {
             // The fixed seed gives the same garbage on every run, so a failure can be repeated.
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             writeAll(p, bytes);
             // A bogus log lies beside the garbage as well; the fresh store must not trip over it.
             writeAll(p.string() + "-wal", "not a log");
         }},
        {"truncated database",
         [](const std::filesystem::path& p) {
             {
                 SettingsStore store(p);
                 // Enough rows to fill many pages, so cutting the file in half loses real data and
                 // not just unused space. The inner scope closes the store before its bytes are
                 // read.
                 for (int i = 0; i < 3000; ++i) store.setString(numbered("key", i), std::string(40, 'v'));
                 store.commitFrame();
             }
             const std::string bytes = readAll(p);
             writeAll(p, bytes.substr(0, bytes.size() / 2));
         }},
        {"prefs table of another layout",
         [](const std::filesystem::path& p) { runSql(p, "CREATE TABLE prefs(id INTEGER, data BLOB);"); }},
        {"another application's database",
         [](const std::filesystem::path& p) { runSql(p, "CREATE TABLE scores(name TEXT);"); }},
        {"a directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"a trigger that deletes rows",
         [](const std::filesystem::path& p) {
             // The table itself looks right, but every insert would empty it: commits would seem
             // to work and keep nothing.
             runSql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                       "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
         }},
        {"a view beside the table",
         [](const std::filesystem::path& p) {
             runSql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                       "CREATE VIEW everything AS SELECT * FROM prefs;");
         }},
        // Commits would fail for ever behind a schema that looks right.
        {"a CHECK constraint on the value",
         [](const std::filesystem::path& p) {
             // Only 0 could be stored, so the 42 written below would be refused on every commit.
             runSql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK(value = 0));");
         }},
        {"a unique index on the value",
         [](const std::filesystem::path& p) {
             // Two keys could not hold the same value, so whether a commit works would depend on
             // the data.
             runSql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                       "CREATE UNIQUE INDEX one_of_each ON prefs(value);");
         }},
        // Found by fuzz_settings, both passing the quick check: through a key index that does
        // not match the rows an upsert of one key overwrote another key's row; the other file
        // failed every commit as malformed.
        {"a key index that does not match the rows", copyFixture("damaged_index.db")},
        {"a file every commit finds malformed", copyFixture("damaged_past_checks.db")},
        {"a dangling link",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink(p.parent_path() / "nowhere", p); }},
        {"a link to a file outside the data directory",
         [](const std::filesystem::path& p) {
             // The target is a healthy store, so the link alone must be the reason for refusing
             // it.
             const auto outside = p.parent_path() / "outside.db";  // stands for any file elsewhere
             { SettingsStore victim(outside); victim.setInt("Victim", 1); }
             std::filesystem::create_symlink(outside, p);
         }},
    };
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.name);
        TempDir dir;
        const auto path = dir / "settings.db";
        bad.make(path);
        std::vector<std::string> errors;
        {
            SettingsStore store(path, [&](const std::string& e) { errors.push_back(e); });
            // Persistent although the file was bad: the new store has taken over the same path and
            // is not merely kept in memory.
            ASSERT_TRUE(store.isPersistent()) << store.lastOpenError();
            EXPECT_NE(store.lastOpenError().find("is unusable"), std::string::npos) << store.lastOpenError();
            EXPECT_NE(store.lastOpenError().find(path.string()), std::string::npos);
            ASSERT_FALSE(errors.empty());
            // The first message must be the one about the unusable file; others may follow it.
            EXPECT_EQ(errors.front(), store.lastOpenError());
            const auto aside = store.setAsidePath();
            ASSERT_FALSE(aside.empty());
            // symlink_status looks at the entry itself. A plain exists() follows links and would
            // report the moved dangling link as missing.
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(aside)));
            EXPECT_EQ(aside.parent_path(), path.parent_path());
            EXPECT_TRUE(aside.filename().string().starts_with("settings.db.corrupt-"));
            EXPECT_TRUE(store.keys().empty());
            store.setInt("Coins", 42);
            EXPECT_TRUE(store.commitFrame());
        }
        SettingsStore reopened(path);
        // The second open must be quiet: the replacement is a valid store and is not set aside
        // again.
        EXPECT_TRUE(reopened.lastOpenError().empty()) << reopened.lastOpenError();
        EXPECT_EQ(reopened.getInt("Coins"), 42);
    }
}

TEST(SettingsStore, SetAsideKeepsTheDamagedBytesAndNeverOverwritesEarlierCopies) {
    TempDir dir;
    const auto path = dir / "settings.db";
    const std::string first(8192, 'g');
    const std::string second(8192, 'h');
    std::filesystem::path firstAside;
    for (const std::string* garbage : {&first, &second}) {
        // In the second round this overwrites the healthy store that the first round left at the
        // same path.
        writeAll(path, *garbage);
        SettingsStore store(path);
        ASSERT_TRUE(store.isPersistent());
        // Comparing inside EXPECT_TRUE keeps 8192 bytes of garbage out of a failure message.
        EXPECT_TRUE(readAll(store.setAsidePath()) == *garbage);
        // In the first round firstAside is still empty, so this only asks that something was set
        // aside. In the second round it asks for a new name.
        EXPECT_NE(store.setAsidePath(), firstAside);  // both failures may fall in one second
        if (firstAside.empty()) firstAside = store.setAsidePath();
    }
    EXPECT_TRUE(readAll(firstAside) == first);
}

TEST(SettingsStore, SymlinkedStoreIsNeverWrittenThrough) {
    TempDir dir;
    const auto outside = dir / "outside.db";
    { SettingsStore victim(outside); victim.setInt("Victim", 1); }
    std::filesystem::create_symlink(outside, dir / "settings.db");
    { SettingsStore store(dir / "settings.db"); store.setInt("Coins", 5); }
    SettingsStore victim(outside);
    // "Coins" was committed by the destructor, but into a new file in place of the link. Had the
    // store followed the link, the key would show up here.
    EXPECT_EQ(victim.keys(), std::vector<std::string>{"Victim"});
}

// A data directory that cannot be written: the store is read (not set aside or replaced by
// defaults) and every commit fails with a clear error, the changes kept in memory.
TEST(SettingsStore, ReadOnlyStoreReadsAndRefusesWrites) {
    TempDir dir;
    const auto path = dir / "settings.db";
    { SettingsStore store(path); store.setInt("Coins", 7); }
    std::vector<std::string> errors;
    // The folder itself is writable here, so it is the requested access mode that turns writes
    // away.
    SettingsStore store(path, [&](const std::string& e) { errors.push_back(e); }, SettingsStore::Access::ReadOnly);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(store.isReadOnly());
    EXPECT_EQ(store.lastOpenError(), "settings store: " + path.string() + " is read-only: reading it, changes are not saved");
    EXPECT_EQ(store.getInt("Coins"), 7);
    EXPECT_TRUE(store.setAsidePath().empty());
    store.setInt("Coins", 8);
    EXPECT_EQ(store.getInt("Coins"), 8);
    EXPECT_FALSE(store.commitFrame());
    EXPECT_FALSE(store.save());
    EXPECT_EQ(store.lastError(), "settings store: " + path.string() + " is read-only; changes are not saved");
    // A separate store reads the file: the 8 exists only in the memory of the read-only one.
    EXPECT_EQ(SettingsStore(path).getInt("Coins"), 7);
}

// A companion that is not a regular file was planted beside a healthy store: it is moved
// aside, the store and its values stay.
TEST(SettingsStore, PlantedCompanionsAreMovedAsideAndTheStoreKept) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        for (const bool directory : {true, false}) {
            SCOPED_TRACE(std::string(suffix) + (directory ? " directory" : " link"));
            TempDir dir;
            const auto path = dir / "settings.db";
            { SettingsStore store(path); store.setInt("Coins", 7); store.save(); }
            // The link cases point here. The contents are compared at the end to show that nothing
            // was written through the link.
            writeAll(dir / "victim", "victim");
            const std::filesystem::path companion = path.string() + suffix;
            // Clears the name in case the store left a real companion behind; removing a missing
            // file is not an error.
            std::filesystem::remove(companion);
            if (directory) {
                std::filesystem::create_directory(companion);
            } else {
                std::filesystem::create_symlink(dir / "victim", companion);
            }
            std::vector<std::string> errors;
            {
                SettingsStore store(path, [&](const std::string& e) { errors.push_back(e); });
                EXPECT_TRUE(store.lastOpenError().empty()) << store.lastOpenError();
                EXPECT_TRUE(store.setAsidePath().empty());
                EXPECT_EQ(store.getInt("Coins"), 7);
                store.setInt("Coins", 8);
                EXPECT_TRUE(store.save());
            }
            ASSERT_EQ(errors.size(), 1u);
            // Only the start of the message is compared, because the name goes on after
            // ".planted-".
            EXPECT_TRUE(errors[0].starts_with("settings store: " + companion.string() + " was a " +
                                              (directory ? "directory" : "symbolic link") + "; moved it to " +
                                              companion.string() + ".planted-"))
                << errors[0];
            EXPECT_EQ(readAll(dir / "victim"), "victim");
            EXPECT_EQ(SettingsStore(path).getInt("Coins"), 8);
        }
    }
}

// A store in a folder the player may read but not write (as another user when the tests run
// as root): there is no way to make the WAL index, and the values are still read.
TEST(SettingsStore, StoreInAnUnwritableFolderIsStillRead) {
    TempDir dir;
    const auto path = dir / "settings.db";
    { SettingsStore store(path); store.setInt("Coins", 7); store.save(); }
    // A leftover index file would let the child read without having to make one, and the case
    // would go untested.
    ASSERT_FALSE(std::filesystem::exists(path.string() + "-shm"));
    ::chmod(dir.path().c_str(), 0555);
    ::chmod(path.c_str(), 0444);
    // The child gives up its rights for good, so that happens in a process of its own and the
    // parent can still clean up.
    const pid_t child = ::fork();
    if (child == 0) {
        // Root is not held back by permission bits, so a root run switches to an unprivileged user
        // first. Exit code 3 means the switch failed; 0 and 1 tell whether the value was read.
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(3);
        // The child ends with _exit, which runs no destructors. Its copy of `dir` would otherwise
        // try to delete the folder the parent still uses.
        SettingsStore store(path);
        ::_exit(store.isReadOnly() && store.getInt("Coins", -1) == 7 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(dir.path().c_str(), 0755);
    // The folder is made writable again before this line, since a failed ASSERT returns at once
    // and the cleanup could not delete files from a 0555 folder.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the read-only store was not read";
}

TEST(SettingsStore, UnwritableLocationFallsBackToMemory) {
    TempDir dir;
    writeAll(dir / "file", "x");
    const auto path = dir / "file" / "settings.db";  // parent is a regular file
    std::vector<std::string> errors;
    SettingsStore store(path, [&](const std::string& e) { errors.push_back(e); });
    EXPECT_FALSE(store.isPersistent());
    EXPECT_NE(store.lastOpenError().find("kept in memory"), std::string::npos) << store.lastOpenError();
    EXPECT_EQ(errors.size(), 1u);
    store.setInt("Coins", 1);
    EXPECT_EQ(store.getInt("Coins"), 1);
    // Once the store has fallen back to memory, commits succeed and do not repeat the open error
    // every frame.
    EXPECT_TRUE(store.commitFrame());
}

// A writer killed at random moments, often inside a commit: every acknowledged frame must be
// there on reopen, and every frame must be all-or-nothing. Committing on the main thread a
// frame is acknowledged when commitFrame() returns; with the background writer, when
// committedFrames() counts it. Checkpoints run now and then, on the writer thread with it.
TEST(SettingsStore, KilledWriterKeepsEveryCommittedFrame) {
    constexpr int kKeysPerFrame = 40;
    for (int run = 0; run < 10; ++run) {
        // Runs 0 to 4 commit on the main thread and runs 5 to 9 through the background writer,
        // each with rounds 0 to 4.
        const bool background = run >= 5;
        const int round = run % 5;
        SCOPED_TRACE(numbered(background ? "background writer, round " : "round ", round));
        TempDir dir;
        const auto path = dir / "settings.db";
        // The child sends the number of each acknowledged frame through this pipe, so the parent
        // knows what must have survived.
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With the read end closed here, a write fails once the parent is gone instead of
            // blocking on a full pipe.
            close(acks[0]);
            SettingsStore store(path);
            if (background) store.startBackgroundWriter();
            int reported = 0;
            for (int frame = 1; frame < 1000000; ++frame) {
                // Every key of a frame carries the frame's number, so a half-written frame shows
                // up as keys that disagree.
                for (int k = 0; k < kKeysPerFrame; ++k) store.setInt(numbered("k", k), frame);
                store.setString("text", std::string(static_cast<std::size_t>(frame % 300), 'x'));
                // Every third frame deletes the key, so deletes are tested for all-or-nothing as
                // well.
                if (frame % 3 == 0) store.deleteKey("odd"); else store.setInt("odd", frame);
                store.setInt("frame", frame);
                // Now and then a pause's save, its checkpoint on the writer thread if there is one.
                if (!(frame % 7 == 0 ? store.saveInBackground() : store.commitFrame())) _exit(3);
                // Every frame has changes, so the count of committed frames serves as the number
                // of the last one. The background count may stand still or jump by several between
                // two looks.
                const int acknowledged = background ? static_cast<int>(store.committedFrames()) : frame;
                if (acknowledged == reported) continue;
                reported = acknowledged;
                // Acknowledged only after the commit, never before. Writes this small to a pipe
                // are not split, so the parent reads whole numbers.
                if (write(acks[1], &acknowledged, sizeof acknowledged) != sizeof acknowledged) _exit(4);
            }
            _exit(0);
        }
        // Without this the parent would hold a write end itself, and its reads would never see the
        // end of the pipe after the child dies.
        close(acks[1]);
        int acked = 0;
        // Rounds 0 to 4 wait for frames 20, 50, 80, 110 and 140. The loop also ends if the child
        // exits early and the pipe closes.
        const int target = 20 + round * 30;
        while (acked < target && read(acks[0], &acked, sizeof acked) == sizeof acked) {
        }
        // Waits 0 to 548 microseconds depending on the round, so the kill lands at different
        // points of a frame.
        usleep(static_cast<useconds_t>(round * 137));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // A child that left with its own exit code was not killed, and the run would prove nothing
        // about crashes.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
        // Collects the acknowledgements sent between the target and the kill; the last one sets
        // the lower bound.
        for (int frame; read(acks[0], &frame, sizeof frame) == sizeof frame;) acked = frame;
        close(acks[0]);

        SettingsStore reopened(path);
        ASSERT_TRUE(reopened.lastOpenError().empty()) << reopened.lastOpenError();
        const int frame = reopened.getInt("frame");
        EXPECT_GE(frame, acked);
        // On the main thread at most one commit can be finished but not yet reported: after 57,
        // the file holds 57 or 58. The background writer may be further ahead, so it gets no upper
        // bound.
        if (!background) {
            EXPECT_LE(frame, acked + 1);  // the frame being acknowledged when killed
        }
        for (int k = 0; k < kKeysPerFrame; ++k) EXPECT_EQ(reopened.getInt(numbered("k", k)), frame);
        // The rest must belong to that same frame. For 310 the text has 10 characters and "odd"
        // exists, as 310 % 3 is 1; for 57 the text has 57 and "odd" is gone.
        EXPECT_EQ(reopened.getString("text").size(), static_cast<std::size_t>(frame % 300));
        EXPECT_EQ(reopened.hasKey("odd"), frame % 3 != 0);
    }
}

}  // namespace
}  // namespace bv::storage
