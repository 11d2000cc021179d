// Files planted in the player's data folder before a start: links, FIFOs and directories at
// the names the game writes. The run must end on its own, write through no link and keep the
// progress; each planted entry is moved aside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

struct PlayerRun {
  int status = -1;
  std::string output;
};

// The consent run of a first start (analytics events, a remote-values fetch and its cache),
// ended by `timeout` if it ever blocks.
PlayerRun playFirstStart(const fs::path& dir) {
  const std::string command = "timeout 60 " + std::string(BV_BRUMVALE) + " --quiet --data-root '" + BV_DATA_ROOT +
                              "' --data-dir '" + dir.string() + "' --script '" + BV_E2E_DIR +
                              "/first_start_consent.script' 2>&1";
  PlayerRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool plantedEntryMoved(const fs::path& dir, const std::string& name) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with(name + ".planted-")) return true;
  }
  return false;
}

class PlantedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bv_e2e_planted_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "victim") << "victim\n";
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(PlantedFiles, LinksAndFifosAtTheServicesFilesAreMovedAsideAndNeverWrittenThrough) {
  struct Case {
    const char* name;  // the entry planted in the data folder
    bool fifo;         // else a link to the victim file
  };
  for (const Case& c : {Case{"analytics.jsonl", true}, Case{"analytics.jsonl", false},
                        Case{"remote_config.json.tmp", true}, Case{"remote_config.json.tmp", false},
                        Case{"remote_config.json", false}}) {
    SCOPED_TRACE(std::string(c.name) + (c.fifo ? " FIFO" : " link"));
    SetUp();
    if (c.fifo) {
      ASSERT_EQ(::mkfifo((dir / c.name).c_str(), 0644), 0);
    } else {
      fs::create_symlink(dir / "victim", dir / c.name);
    }
    const PlayerRun run = playFirstStart(dir);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(fileText(dir / "victim"), "victim\n");
    EXPECT_TRUE(plantedEntryMoved(dir, c.name));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "analytics.jsonl")));
  }
}

// The store itself: a dangling link is set aside like a damaged file and the run saves into a
// fresh store; a planted companion goes and the store with its progress stays.
TEST_F(PlantedFiles, TheStoresLinkAndCompanionsAreSetAsideAndProgressIsSaved) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;
    bool keepsCoins;
  };
  const Case cases[] = {
      {"dangling link at settings.db", [](const fs::path& d) { fs::create_symlink(d / "nowhere.db", d / "settings.db"); },
       false},
      {"directory at settings.db-wal", [](const fs::path& d) { fs::create_directory(d / "settings.db-wal"); }, true},
      {"link at settings.db-wal", [](const fs::path& d) { fs::create_symlink(d / "victim", d / "settings.db-wal"); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.keepsCoins) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
      sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                       "INSERT INTO prefs VALUES('Coins', 1234), ('IsValueSet', 1), ('IsConsentAccept', 0);", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
    c.plant(dir);
    const PlayerRun run = playFirstStart(dir);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(fileText(dir / "victim"), "victim\n");
    EXPECT_FALSE(fs::exists(dir / "nowhere.db"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE key IN ('Coins', 'IsConsentAccept') ORDER BY key",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    std::string rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      rows += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      rows += "=" + std::to_string(sqlite3_column_int(stmt, 1)) + " ";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_EQ(rows, c.keepsCoins ? "Coins=1234 IsConsentAccept=1 " : "Coins=0 IsConsentAccept=1 ");
  }
}

// Another process holds the store's write lock for the whole run: no commit succeeds, and the
// run says so instead of ending as if the progress were saved.
TEST_F(PlantedFiles, ARunWhoseProgressCannotBeSavedFails) {
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder,
                         "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                         "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('Lock', 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const std::string command = "timeout 60 " + std::string(BV_BRUMVALE) + " --quiet --data-root '" + BV_DATA_ROOT +
                              "' --data-dir '" + dir.string() + "' --seconds 0.05 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = ::pclose(pipe);
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
  EXPECT_NE(output.find("brumvale: the progress of this run was not saved: settings store: commit to"), std::string::npos)
      << output;
}

}  // namespace
