// The player migrates a legacy save on its first start: the keys land in settings.db, readable
// with the sqlite3 tool, and the legacy file is gone.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "progress/legacy_file.h"

namespace {

namespace fs = std::filesystem;

// A legacy save is written into an empty data folder, the real player runs on it for one second,
// and the resulting database is then read from outside with the sqlite3 tool, whose printed lines
// run() gathers into one string.
std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  ::pclose(pipe);
  return output;
}

TEST(Player, MigratesALegacySaveOnFirstStart) {
  fs::path dir = fs::temp_directory_path() / ("bv_e2e_migration_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  bv::test::LegacyFile legacy;
  legacy.isConsentAccept = true;
  legacy.bikes = {true, false, true, false, true};
  legacy.chapters = {20, 3};
  auto bytes = legacy.bytes();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the player opens it.
  std::ofstream(dir / "GameData", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  std::string command = std::string(BV_BRUMVALE) + " --quiet --data-root '" + BV_DATA_ROOT +
                        "' --data-dir '" + dir.string() + "' --seconds 1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  EXPECT_FALSE(fs::exists(dir / "GameData"));
  std::string query = "sqlite3 '" + (dir / "settings.db").string() +
                      "' \"SELECT key || '=' || value FROM prefs WHERE key IN "
                      "('Bikes0','Bikes1','Bikes2','Bikes4','UnlockLevels0','UnlockLevels1',"
                      "'IsConsentAccept','isdatahandlerValuesset') ORDER BY key\"";
  // The uneven values show that positions are kept: chapters {20, 3} must give UnlockLevels0=20
  // and UnlockLevels1=3. ORDER BY fixes the line order, with the lower-case key last because it
  // sorts after the capitals.
  EXPECT_EQ(run(query),
            "Bikes0=1\nBikes1=0\nBikes2=1\nBikes4=1\nIsConsentAccept=1\nUnlockLevels0=20\n"
            "UnlockLevels1=3\nisdatahandlerValuesset=1\n");
  fs::remove_all(dir);
}

}  // namespace
