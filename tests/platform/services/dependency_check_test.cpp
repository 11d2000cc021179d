/*
 * Runs the local dependency check over a table of folder states and compares the status passed to
 * its completion. Each case gets its own checker, and the completion must arrive on a thread other
 * than the caller's.
 */
#include "platform/services/dependency_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <thread>

#include "platform/services/services_test_support.h"

namespace bv::services {
namespace {

// Blocks until the completion has run, which keeps the captured promise alive. The thread id is
// taken inside the completion, since that is the thread under test.
std::pair<int, std::thread::id> check(DependencyCheck& dependencies) {
  std::promise<std::pair<int, std::thread::id>> done;
  dependencies.checkAndFixAsync([&](int status) { done.set_value({status, std::this_thread::get_id()}); });
  return done.get_future().get();
}

TEST(DependencyCheckTest, ReportsOnAWorkerThread) {
  bv::test::TempDir dir;
  struct Case {
    std::string name;
    DependencyCheckSettings settings;
    int status;
  };
  // A regular file where a parent folder would be needed, so a_file/data cannot be created.
  std::ofstream(dir / "a_file") << "x";
  const std::vector<Case> cases = {
      {"existing folder", {dir.path(), std::nullopt}, kDependenciesAvailable},
      {"missing folder is made", {dir / "new" / "data", std::nullopt}, kDependenciesAvailable},
      {"a file in the way", {dir / "a_file" / "data", std::nullopt}, kDependenciesUnavailableMissing},
      {"forced failure", {dir.path(), 2}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LocalDependencyCheck dependencies(c.settings);
    const auto [status, thread] = check(dependencies);
    EXPECT_EQ(status, c.status);
    EXPECT_NE(thread, std::this_thread::get_id());
  }
  // The status alone would not prove that both missing levels were created.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "new" / "data"));
}

}  // namespace
}  // namespace bv::services
