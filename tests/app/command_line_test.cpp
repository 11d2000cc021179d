#include "app/command_line.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace bv::app
