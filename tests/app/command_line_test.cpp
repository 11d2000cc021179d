#include "app/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace bv::app {
namespace {

TEST(CommandLine, SeedIsAWholeNumberInRange) {
  struct Case {
    const char* text;
    bool ok;
    std::uint64_t seed;
  };
  const Case cases[] = {{"0", true, 0},
                        {"42", true, 42},
                        {"18446744073709551615", true, 18446744073709551615ull},
                        {"18446744073709551616", false, 0},
                        {"-1", false, 0},
                        {"1.5", false, 0},
                        {"0x10", false, 0},
                        {" 3", false, 0},
                        {"", false, 0}};
  for (const Case& c : cases) {
    std::string error;
    auto options = parseCommandLine({"--seed", c.text}, error);
    EXPECT_EQ(options.has_value(), c.ok) << c.text;
    if (options && c.ok) {
      EXPECT_EQ(options->seed, c.seed) << c.text;
    }
    if (!c.ok) {
      EXPECT_NE(error.find("--seed"), std::string::npos) << c.text;
    }
  }
  std::string error;
  EXPECT_EQ(parseCommandLine({}, error)->seed, Options{}.seed);
}

TEST(CommandLine, DataIsFoundBesideAboveOrWhereInstalled) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("bv_data_root_" + std::to_string(::getpid()));
  fs::remove_all(root);
  auto makeData = [](const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "build.json") << "{}";
  };
  makeData(root / "checkout" / "data");
  makeData(root / "prefix" / "share" / "brumvale" / "data");
  fs::create_directories(root / "nowhere" / "bin");
  EXPECT_EQ(findDataRoot(root / "checkout" / "build" / "release" / "brumvale"), root / "checkout" / "data");
  EXPECT_EQ(findDataRoot(root / "prefix" / "bin" / "brumvale"), root / "prefix" / "share" / "brumvale" / "data");
  EXPECT_EQ(findDataRoot(root / "nowhere" / "bin" / "brumvale"), std::nullopt);
  const auto looked = dataRootCandidates(root / "nowhere" / "bin" / "brumvale");
  EXPECT_NE(std::find(looked.begin(), looked.end(), root / "nowhere" / "share" / "brumvale" / "data"),
            looked.end());
  fs::remove_all(root);
}

}  // namespace
}  // namespace bv::app
