/*
 * Exercises Device with its outside effects replaced: the fixture passes in a logger and a process
 * spawner that record their calls, and tests compare those records with what Device returns. An
 * opened address passes the URL check first, then is either just traced or handed to the spawner,
 * depending on the desktop setting. Other tests cover the clock, screen density, packages, memory
 * and reachability. The real spawner and the memory reading of the host are tried as well.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/device/device.h"
#include "platform/device/system_memory.h"

namespace bv::device {
namespace {

// Keeps the level beside the text, so a test can tell a refusal from an ordinary trace.
struct LogLine {
  LogLevel level;
  std::string text;
};

// Both callbacks capture the fixture, so a Device made here must not be used after the fixture is
// gone. Devices made within one test share the same records.
class DeviceTest : public ::testing::Test {
 protected:
  Device makeDevice(DeviceConfig config) {
    return Device(std::move(config),
                  [this](LogLevel level, const std::string& line) {
                    lines.push_back({level, line});
                  },
                  [this](const std::vector<std::string>& argv) {
                    spawned.push_back(argv);
                    // Read at the moment of the call, so a test picks the outcome by assigning
                    // spawnResult before it opens an address.
                    return spawnResult;
                  });
  }

  static DeviceConfig desktopConfig() {
    DeviceConfig config;
    config.desktop = DesktopMode::On;
    return config;
  }

  std::vector<LogLine> lines;
  std::vector<std::vector<std::string>> spawned;
  SpawnResult spawnResult{true, -1, {}};
};

TEST_F(DeviceTest, HeadlessOpenIsTracedAndRecordedWithoutStartingAnything) {
  DeviceConfig config;
  config.desktop = DesktopMode::Off;
  Device device = makeDevice(config);
  EXPECT_FALSE(device.hasDesktopSession());

  // Headless opening counts as success: the result is true and the address is recorded, although
  // the spawner was never called.
  EXPECT_TRUE(device.openUrl("market://details?id=com.example.game"));
  EXPECT_TRUE(spawned.empty());
  EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"market://details?id=com.example.game"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Device: open market://details?id=com.example.game");
  EXPECT_EQ(lines[0].level, LogLevel::Info);
}

TEST_F(DeviceTest, DesktopOpenPassesTheAddressVerbatimAsOneArgument) {
  // The first address contains a blank and is refused before spawning. The second is full of shell
  // syntax but has no blank, so it must come through as a single argument.
  const std::string url = "https://example.com/a b?x=1";
  const std::string safe = "https://example.com/p?x=$(touch${IFS}/tmp/x);y=`id`&z='q'|w>v\"";
  Device device = makeDevice(desktopConfig());
  ASSERT_TRUE(device.hasDesktopSession());

  EXPECT_FALSE(device.openUrl(url)) << "a blank makes it malformed";
  EXPECT_TRUE(spawned.empty());
  EXPECT_TRUE(device.openUrl(safe));
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", safe}));

  // The opener's own arguments come first and the address is appended last. The earlier device has
  // already added an entry to the shared record, hence back().
  DeviceConfig withArgs = desktopConfig();
  withArgs.urlOpener = {"gio", "open"};
  Device gio = makeDevice(withArgs);
  EXPECT_TRUE(gio.openUrl("mailto:someone@example.com"));
  EXPECT_EQ(spawned.back(), (std::vector<std::string>{"gio", "open", "mailto:someone@example.com"}));
}

TEST_F(DeviceTest, RefusedAddressIsLoggedAsAWarningWithItsReason) {
  Device device = makeDevice(desktopConfig());
  // Refusal happens before the spawner and before recording, so both lists stay empty. The second
  // address carries a line break that must not reach the log, where it would start a new line.
  EXPECT_FALSE(device.openUrl("file:///etc/passwd"));
  EXPECT_FALSE(device.openUrl("javascript:x\nforged line"));
  EXPECT_TRUE(spawned.empty());
  EXPECT_TRUE(device.openedUrls().empty());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_EQ(lines[0].text,
            "Device: refused to open 'file:///etc/passwd': the scheme 'file' is not allowed");
  EXPECT_EQ(lines[1].text.find('\n'), std::string::npos) << "no forged trace lines";
}

TEST_F(DeviceTest, OpenerThatCannotStartReportsFailure) {
  spawnResult = {false, -1, "xdg-open: No such file or directory"};
  Device device = makeDevice(desktopConfig());
  EXPECT_FALSE(device.openUrl("https://example.com"));
  // An address whose opener failed to start is not recorded, unlike one opened headlessly.
  EXPECT_TRUE(device.openedUrls().empty());
  EXPECT_EQ(lines.back().level, LogLevel::Warning);
  EXPECT_NE(lines.back().text.find("No such file"), std::string::npos);
}

TEST_F(DeviceTest, DesktopWithoutOpenerStaysHeadless) {
  DeviceConfig config = desktopConfig();
  // With no command to run, the desktop setting alone is not enough: the device reports no session
  // and openUrl takes the headless path, still returning true.
  config.urlOpener.clear();
  Device device = makeDevice(config);
  EXPECT_FALSE(device.hasDesktopSession());
  EXPECT_TRUE(device.openUrl("https://example.com"));
  EXPECT_TRUE(spawned.empty());
}

// The real spawner runs no shell: a file name full of shell syntax arrives as one name.
TEST(ProcessSpawnerTest, ArgumentsReachTheProgramUnchanged) {
  // The process id in the directory name keeps test runs going on at the same time apart.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("bv-spawn-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string name = "a;b $(echo x) `y` & | > 'q'";
  const SpawnResult result = spawnProcess({"touch", (dir / name).string()});
  ASSERT_TRUE(result.started) << result.error;
  int status = 0;
  // Waiting comes before the file check because touch runs in parallel with the test; it also
  // reaps the child.
  ASSERT_EQ(::waitpid(result.pid, &status, 0), result.pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(std::filesystem::exists(dir / name));
  // A single entry shows that the name was not split into several files, as a shell would do at
  // the semicolon or the blanks.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                          std::filesystem::directory_iterator()),
            1);
  std::filesystem::remove_all(dir);

  // A program that can't be found is reported in the result itself, so the caller need not wait
  // for a child to learn of it.
  const SpawnResult missing = spawnProcess({"bv-no-such-program-here"});
  EXPECT_FALSE(missing.started);
  EXPECT_FALSE(missing.error.empty());
}

TEST_F(DeviceTest, QuitIsARequestFlag) {
  Device device = makeDevice({});
  EXPECT_FALSE(device.quitRequested());
  device.quit();
  // Repeating the request changes nothing and adds no second log line. The flag is all that is
  // raised; the process keeps running.
  device.quit();
  EXPECT_TRUE(device.quitRequested());
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(DeviceTest, EffectiveDpiFallsBackWhenTheScreenReportsNone) {
  Device device = makeDevice({});
  // NaN needs its own case because every ordered comparison with it is false, so a test for dpi <=
  // 0 alone would let it through.
  const std::vector<std::pair<float, float>> cases{
      {480.0f, 480.0f},
      {0.0f, Device::kFallbackDpi},
      {-96.0f, Device::kFallbackDpi},
      {std::numeric_limits<float>::quiet_NaN(), Device::kFallbackDpi},
  };
  for (const auto& [reported, expected] : cases) {
    device.setScreen(1920, 1080, reported);
    EXPECT_EQ(device.effectiveDpi(), expected) << reported;
  }
  // Pins the number itself, since the table compares against the constant and would pass with
  // another value.
  EXPECT_EQ(Device::kFallbackDpi, 160.0f);
}

// Runs the clock tests in UTC, so the expected dates don't depend on the machine's time zone, and
// puts the previous setting back afterwards.
class DeviceClockTest : public DeviceTest {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer from getenv. An empty optional
    // means TZ was unset, which TearDown must restore by unsetting it, not by storing an empty
    // string.
    savedTz = tz ? std::optional<std::string>(tz) : std::nullopt;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  void TearDown() override {
    if (savedTz) {
      ::setenv("TZ", savedTz->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  std::optional<std::string> savedTz;
};

TEST_F(DeviceClockTest, LocalTimeIsTheWallClockPlusTheOffset) {
  Device device = makeDevice({});
  device.setWallClock([] { return std::time_t{1'700'000'000}; });  // Tue 2023-11-14 22:13:20
  // The last field is the weekday, counted from Sunday as 0, so Tuesday is 2.
  EXPECT_EQ(device.localNow(), (LocalDateTime{2023, 11, 14, 22, 13, 20, 2}));

  device.setClockOffsetSeconds(2 * 3600);  // across midnight and into Wednesday
  EXPECT_EQ(device.localNow(), (LocalDateTime{2023, 11, 15, 0, 13, 20, 3}));
  EXPECT_EQ(device.now(), 1'700'000'000 + 7200);

  // A new offset replaces the old one. Had it been added to the two hours, the result would be 1
  // November 00:13:20 instead of 31 October 22:13:20.
  device.setClockOffsetSeconds(-14 * 86400);
  EXPECT_EQ(device.localNow(), (LocalDateTime{2023, 10, 31, 22, 13, 20, 2}));

  device.setClockOffsetSeconds(INT64_MAX);  // clamped to 100 years, no overflow
  // The setter clamps and the clamped value reads back, whereas the JSON reader refuses an offset
  // outside the range.
  EXPECT_EQ(device.clockOffsetSeconds(), kMaxClockOffsetSeconds);
  EXPECT_EQ(device.now(), 1'700'000'000 + kMaxClockOffsetSeconds);
}

TEST_F(DeviceClockTest, LocalDateTimeRoundTripsAndNormalises) {
  const LocalDateTime leapDay{2024, 2, 29, 23, 59, 59, 4};
  EXPECT_EQ(LocalDateTime::fromTimeT(leapDay.toTimeT()), leapDay);
  // 30 February 2024 rolls over to 1 March. The weekday passed in, 0, is wrong and ignored; the
  // way back computes 5, a Friday.
  const LocalDateTime pastEnd{2024, 2, 30, 0, 0, 0, 0};
  EXPECT_EQ(LocalDateTime::fromTimeT(pastEnd.toTimeT()), (LocalDateTime{2024, 3, 1, 0, 0, 0, 5}));
}

TEST_F(DeviceTest, InstalledPackagesComeFromTheConfiguration) {
  DeviceConfig config;
  config.installedPackages = {"com.example.other", "com.example.third"};
  Device device = makeDevice(config);
  EXPECT_TRUE(device.isPackageInstalled("com.example.other"));
  EXPECT_FALSE(device.isPackageInstalled("com.example.Other")) << "names are exact";
  EXPECT_FALSE(device.isPackageInstalled(""));
  // Asking for a launch intent doubles as an installation check: the optional is empty for a
  // package that isn't installed.
  ASSERT_TRUE(device.launchIntentForPackage("com.example.third").has_value());
  EXPECT_EQ(device.launchIntentForPackage("com.example.third")->packageName, "com.example.third");
  EXPECT_FALSE(device.launchIntentForPackage("com.example.none").has_value());

  // Changes made at run time take effect on the next query, on top of the configured list.
  device.setPackageInstalled("com.example.other", false);
  device.setPackageInstalled("com.example.new", true);
  EXPECT_FALSE(device.isPackageInstalled("com.example.other"));
  EXPECT_TRUE(device.isPackageInstalled("com.example.new"));
}

TEST(SystemMemoryTest, ParsesMemTotal) {
  const std::string meminfo =
      "MemFree:         1234567 kB\n"
      "MemTotal:        3145728 kB\n"
      "Buffers:           10000 kB\n";
  EXPECT_EQ(parseMemTotalMb(meminfo), 3072);
  // 3146751 is 3072 * 1024 + 1023, the largest kB count that still gives 3072 MB.
  EXPECT_EQ(parseMemTotalMb("MemTotal: 3146751 kB"), 3072) << "rounds down";
  EXPECT_EQ(parseMemTotalMb("MemTotal:\t8000000 kB\r\n"), 7812);
  EXPECT_EQ(parseMemTotalMb("MemFree: 10 kB\n"), std::nullopt);
  EXPECT_EQ(parseMemTotalMb("MemTotal: lots kB\n"), std::nullopt);
  EXPECT_EQ(parseMemTotalMb("MemTotal: 100 MB\n"), std::nullopt);
  // The key has to match from its start, so a longer name that merely ends in MemTotal doesn't
  // count.
  EXPECT_EQ(parseMemTotalMb("SwapMemTotal: 100 kB\n"), std::nullopt);
  EXPECT_EQ(parseMemTotalMb(""), std::nullopt);
}

TEST(SystemMemoryTest, ConfiguredSizeOverridesTheOperatingSystem) {
  DeviceConfig config;
  // Built without callbacks, so the constructor's defaults apply. No size is configured either,
  // which makes the first reading come from the host.
  Device device(config);
  EXPECT_GT(device.systemMemoryMb(), 0) << "read from this machine";
  device.setSystemMemoryMb(2048);
  EXPECT_EQ(device.systemMemoryMb(), 2048);
}

TEST(DeviceReachabilityTest, ReachabilityIsConfigurable) {
  DeviceConfig config;
  config.reachability = NetworkReachability::NotReachable;
  Device device(config);
  EXPECT_FALSE(device.isReachable());
  device.setReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_TRUE(device.isReachable());
  // The numeric value is pinned because the configuration also accepts reachability as a number.
  EXPECT_EQ(static_cast<int>(device.reachability()), 1);
}

}  // namespace
}  // namespace bv::device
