/*
 * Feeds invented frame times and clock readings to FrameCostReport and compares the text it
 * writes, so wording and rounding are checked too.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/frame_cost_report.h"

namespace bv::app {
namespace {

// 1,000 frames of 10..1009 us, two slow ones, and a scene load that would be the worst.
TEST(FrameCostReport, PercentilesAndTheWorstFramesLeaveSceneLoadsOut) {
  FrameCostReport report;
  // Sorted, the 1002 counted frames hold 10 + k us at index k up to 999, then 2500 and 3100. The
  // expected p50 is index 501 (511 us), p99 index 991 (1001 us) and p99.9 index 1000 (2500 us).
  for (int i = 0; i < 1000; ++i) report.add((10.0 + i) * 1e-6, false, i, "gameplay");
  report.add(0.0031, false, 1000, "menus");
  report.add(0.0025, false, 1001, "gameplay");
  report.add(0.080, true, 1002, "gameplay");
  std::ostringstream out;
  report.write(out);
  EXPECT_EQ(out.str(),
            "frame costs: 1002 frames, 1 scene loads left out; p50 511 us, p99 1001 us, p99.9 2500 us, "
            "max 3100 us; 2 frames over 2 ms\n"
            "frame costs: 3100 us in frame 1000 (menus)\n"
            "frame costs: 2500 us in frame 1001 (gameplay)\n"
            "frame costs: 1009 us in frame 999 (gameplay)\n"
            "frame costs: 1008 us in frame 998 (gameplay)\n"
            "frame costs: 1007 us in frame 997 (gameplay)\n"
            "frame costs: the costliest scene load 80000 us\n");
}

TEST(FrameCostReport, GameTimeAgainstWallTime) {
  FrameCostReport report;
  // Wall time comes first, then game time. 121 readings span 120 frames: 12.00 s against 11.88 s,
  // or 99%.
  for (int i = 0; i <= 120; ++i) report.clocks(100.0 + i * 0.1, 5.0 + i * 0.099);
  std::ostringstream out;
  report.write(out);
  EXPECT_NE(out.str().find("frame costs: game time 11.88 s in 12.00 s of wall time (99.00%), 120 frames at 10.0 a second\n"),
            std::string::npos)
      << out.str();
}

}  // namespace
}  // namespace bv::app
