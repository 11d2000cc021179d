/*
 * Holds the gate in front of the analytics service to its contract: a design event is recorded
 * only once the consent flag of its runtime is set. Blanks in the name are replaced on the way,
 * and a service error ends in the log and not at the caller. The tests compare the fixture's
 * recording analytics with the captured log.
 */
#include <gtest/gtest.h>

#include "services/custom_analytics.h"
#include "startup_fixture.h"

namespace bv::test {
namespace {

using CustomAnalyticsTest = ServicesRuntimeTest;

TEST_F(CustomAnalyticsTest, EventsBeforeConsentAreDroppedWithTheErrorLine) {
  CustomAnalytics::logDesignEvent(runtime(), "MainMenu");
  EXPECT_TRUE(analytics->events().empty());
  EXPECT_EQ(runtime().log().count("Fire Base Not Ok To Use"), 1u);
  EXPECT_EQ(runtime().log().errorCount(), 1u);

  // Not queued: switching on later sends only what comes after.
  CustomAnalytics::setFireBaseOkToUse(runtime());
  CustomAnalytics::logDesignEvent(runtime(), "Game_Paused");
  EXPECT_EQ(analytics->events(), std::vector<std::string>{"Game_Paused"});
}

TEST_F(CustomAnalyticsTest, BlanksBecomeUnderscores) {
  CustomAnalytics::setFireBaseOkToUse(runtime());
  CustomAnalytics::logDesignEvent(runtime(), "Level Up Now");
  CustomAnalytics::logDesignEvent(runtime(), " Mode 1 ");
  // Blanks at the ends are replaced and not trimmed, so " Mode 1 " keeps its length as "_Mode_1_".
  EXPECT_EQ(analytics->events(), (std::vector<std::string>{"Level_Up_Now", "_Mode_1_"}));
  EXPECT_TRUE(runtime().log().contains("Analytics: Level_Up_Now"));
}

TEST_F(CustomAnalyticsTest, ServiceErrorIsTracedAndNotRaised) {
  CustomAnalytics::setFireBaseOkToUse(runtime());
  analytics->failWith("disk full");
  EXPECT_NO_THROW(CustomAnalytics::logDesignEvent(runtime(), "MainMenu"));
  EXPECT_TRUE(runtime().log().contains("Analytics: Error in Analytics: disk full"));
  EXPECT_FALSE(runtime().log().contains("Analytics: MainMenu"));
}

TEST_F(CustomAnalyticsTest, FlagBelongsToOneRuntime) {
  CustomAnalytics::setFireBaseOkToUse(runtime());
  // Starts with its own flag off, so the flag cannot be shared process-wide.
  Runtime other;
  EXPECT_TRUE(CustomAnalytics::IsFireBaseOkToUse(runtime()));
  EXPECT_FALSE(CustomAnalytics::IsFireBaseOkToUse(other));
}

}  // namespace
}  // namespace bv::test
