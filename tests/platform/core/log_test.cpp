/*
 * Checks that a log told to defer other threads holds their lines back until a flush or until
 * deferring ends, while the main thread's lines are captured at once.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <thread>

namespace bv {
namespace {

std::vector<std::string> texts(const Log& log) {
  std::vector<std::string> out;
  for (const LogLine& line : log.captured()) out.push_back(line.text);
  return out;
}

TEST(Log, LinesFromOtherThreadsWaitForTheFlushWhileDeferred) {
  Log log;
  log.deferOtherThreads(true);
  log.info("main 1");
  // Joined before the next line is logged, so the order is certain: "worker" is second in time but
  // must come last in the log.
  std::thread([&] { log.info("worker"); }).join();
  log.info("main 2");
  EXPECT_EQ(texts(log), (std::vector<std::string>{"main 1", "main 2"}));
  log.flushDeferred();
  EXPECT_EQ(texts(log), (std::vector<std::string>{"main 1", "main 2", "worker"}));

  // Switching it off lets the waiting lines out and writes later ones at once.
  std::thread([&] { log.info("worker 2"); }).join();
  log.deferOtherThreads(false);
  std::thread([&] { log.info("worker 3"); }).join();
  EXPECT_EQ(texts(log).back(), "worker 3");
  EXPECT_EQ(log.count("worker 2"), 1u);
}

}  // namespace
}  // namespace bv
