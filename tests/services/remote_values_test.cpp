/*
 * Drives remote configuration from Initialize to the cross-promotion keeper, with a scripted fake
 * in place of the network. A test scripts how the fetch ends and what it brings, calls Initialize,
 * then reads the switch, the log and the keeper's flags. The fake normally completes the fetch
 * inside the call; with auto-completion off the test ends it itself, from a worker thread or after
 * the component is gone. The keeper takes the parsed catalogue over in a frame, so its data is
 * read after one has run.
 */
#include <gtest/gtest.h>

#include <thread>

#include "services/cp_ads_data.h"
#include "services/remort_config_constants.h"
#include "services/remote_values.h"
#include "services/zelmix_static_cp.h"
#include "startup_fixture.h"

namespace bv::test {
namespace {

using services::FetchFailureReason;
using services::LastFetchStatus;
using services::TaskOutcome;

constexpr const char* kCatalogueKey = "cp_catalogue";
// Two entries are irregular: "extra" is a member the tests expect to be ignored, and the
// interstitial entry lacks ImageLink. Neither may stop the catalogue from being read.
constexpr const char* kCatalogue =
    R"({"iconAdsdata": [{"ImageLink": "https://img/1.png", "AppUrl": "market://details?id=a.b", "extra": 1}],
        "InterstatialAdsdata": [{"AppUrl": "market://details?id=c.d"}]})";

class RemoteValuesTest : public ServicesRuntimeTest {
 protected:
  RemoteValuesTest() {
    values = runtime().createObject("RemoteValues").addComponent<RemoteValues>();
    values->CP_String = kCatalogueKey;
    keeper = runtime().createObject("ZelmixStaticCp").addComponent<ZelmixStaticCp>();
  }

  RemoteValues* values = nullptr;
  ZelmixStaticCp* keeper = nullptr;
};

TEST_F(RemoteValuesTest, SwitchReadsTrueUntilInitialisedThenTheFetchedValueOrDefault) {
  EXPECT_TRUE(values->GetRemoteValueAsBool(RemortConfigConstants::isBothBannerOFF));
  EXPECT_TRUE(values->GetRemoteValueAsBool("no_such_key"));

  // The fetch succeeds but brings just an unrelated key, which separates "fetched without a value"
  // from "not fetched yet".
  remote->script({TaskOutcome::Completed, LastFetchStatus::Success, FetchFailureReason::Invalid,
                  {{"unrelated", true}}});
  values->Initialize();

  // Fetched without the key: the registered default (false) holds.
  EXPECT_FALSE(values->GetRemoteValueAsBool(RemortConfigConstants::isBothBannerOFF));
  EXPECT_EQ(remote->lastCacheExpiry(), std::chrono::seconds(60));
  EXPECT_TRUE(runtime().log().contains("RemoteConfig::Fetching data..."));
  EXPECT_TRUE(runtime().log().contains("RemoteConfig::Fetch completed successfully!"));
  EXPECT_TRUE(runtime().log().contains(
      "RemoteConfig::Remote data loaded and ready (last fetch time 1970-01-01T00:00:00.000Z)."));

  values->Initialize();  // ignored: still one fetch
  EXPECT_EQ(remote->fetchCount(), 1);
}

TEST_F(RemoteValuesTest, FetchedSwitchValueIsActivated) {
  remote->script({TaskOutcome::Completed, LastFetchStatus::Success, FetchFailureReason::Invalid,
                  {{RemortConfigConstants::isBothBannerOFF, true}}});
  values->Initialize();
  EXPECT_TRUE(values->GetRemoteValueAsBool(RemortConfigConstants::isBothBannerOFF));
}

// One way for a fetch to end and the lines it must trace, given without their "RemoteConfig::"
// prefix.
struct FetchCase {
  TaskOutcome outcome;
  LastFetchStatus status;
  FetchFailureReason reason;
  const char* outcomeLine;
  const char* statusLine;  // null: no status line
};

class FetchOutcomeTest : public RemoteValuesTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(FetchOutcomeTest, TracesOutcomeAndStatusAndLeavesCatalogueEmpty) {
  const FetchCase& c = GetParam();
  services::FakeRemoteConfig::FetchScript script;
  script.outcome = c.outcome;
  script.status = c.status;
  script.reason = c.reason;
  // The catalogue is delivered in each row, so an empty keeper is due to the outcome and status
  // and not to missing data. The row with Completed and Pending shows that a completed task alone
  // is not enough.
  script.values = {{kCatalogueKey, std::string(kCatalogue)}};
  script.throttleEnd = services::fromUnixMillis(1'714'564'920'000);
  remote->script(script);
  values->Initialize();

  EXPECT_TRUE(runtime().log().contains(std::string("RemoteConfig::") + c.outcomeLine));
  if (c.statusLine) {
    EXPECT_TRUE(runtime().log().contains(std::string("RemoteConfig::") + c.statusLine));
  }
  EXPECT_FALSE(runtime().log().contains("Remote data loaded"));
  EXPECT_FALSE(keeper->isIntitilize.load());
  // Defaults stay in force.
  EXPECT_FALSE(values->GetRemoteValueAsBool(RemortConfigConstants::isBothBannerOFF));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FetchOutcomeTest,
    ::testing::Values(
        FetchCase{TaskOutcome::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled,
                  "Fetch encountered an error.", "Fetch throttled until 2024-05-01T12:02:00.000Z"},
        FetchCase{TaskOutcome::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error,
                  "Fetch encountered an error.", "Fetch failed for unknown reason"},
        FetchCase{TaskOutcome::Cancelled, LastFetchStatus::Failure, FetchFailureReason::Invalid,
                  "Fetch canceled.", nullptr},
        FetchCase{TaskOutcome::Completed, LastFetchStatus::Pending, FetchFailureReason::Invalid,
                  "Fetch completed successfully!", "Latest Fetch call still pending."}));

TEST_F(RemoteValuesTest, CatalogueFromAWorkerThreadReachesTheKeeper) {
  // Holds the fetch open, so that the worker below ends it and its continuation runs there.
  remote->setAutoComplete(false);
  remote->script({TaskOutcome::Completed, LastFetchStatus::Success, FetchFailureReason::Invalid,
                  {{kCatalogueKey, std::string(kCatalogue)}}});
  values->Initialize();
  std::thread worker([this] { remote->completeFetch(); });
  worker.join();

  // The flag is set without a frame having run, and join has returned, so no wait is needed here.
  ASSERT_TRUE(keeper->isJsonRead.load(std::memory_order_acquire));
  runtime().advanceFrames(1);  // the keeper takes the record on the main thread
  ASSERT_EQ(keeper->data.iconAdsdata.size(), 1u);
  EXPECT_EQ(keeper->data.iconAdsdata[0].ImageLink, "https://img/1.png");
  EXPECT_EQ(keeper->data.iconAdsdata[0].AppUrl, "market://details?id=a.b");
  ASSERT_EQ(keeper->data.InterstatialAdsdata.size(), 1u);
  EXPECT_EQ(keeper->data.InterstatialAdsdata[0].ImageLink, "");  // missing member stays empty
}

TEST_F(RemoteValuesTest, MalformedOrEmptyCatalogueHandsNothingOver) {
  for (const char* text : {"{\"iconAdsdata\": [", "{\"iconAdsdata\": [{\"AppUrl\": 5}]}", ""}) {
    remote->script({TaskOutcome::Completed, LastFetchStatus::Success, FetchFailureReason::Invalid,
                    {{kCatalogueKey, std::string(text)}}});
    remote->fetchAsync(std::chrono::seconds(0), {});  // stores the values as fetched
    // A second Initialize is ignored, so the loop sets the flag and calls FetchComplete itself to
    // take each text through the same step.
    values->is_initialized = true;
    values->FetchComplete(TaskOutcome::Completed);
    EXPECT_FALSE(keeper->isIntitilize.load()) << text;
  }
  EXPECT_TRUE(runtime().log().contains("iconAdsdata[0].AppUrl: expected string, found number"));
}

TEST_F(RemoteValuesTest, FetchEndingAfterTheComponentIsGoneDoesNothing) {
  remote->setAutoComplete(false);
  values->Initialize();
  runtime().destroy(&values->gameObject());
  runtime().advanceFrames(1);
  // Initialize has already traced its own lines; dropping them makes the last check see just what
  // the late completion writes.
  runtime().log().clearCapture();
  // True confirms that a fetch was still pending, so the silence below is not for lack of a
  // completion.
  EXPECT_TRUE(remote->completeFetch());
  EXPECT_FALSE(runtime().log().contains("RemoteConfig::"));
}

TEST_F(RemoteValuesTest, LaterInstanceDestroysItsOwnObject) {
  GameObject& second = runtime().createObject("RemoteValues2");
  second.addComponent<RemoteValues>();
  runtime().advanceFrames(1);
  // Inactive objects are searched too, so an object merely switched off would fail here.
  EXPECT_EQ(runtime().findIncludingInactive("RemoteValues2"), nullptr);
  EXPECT_EQ(RemoteValues::Instance(runtime()), values);
}

}  // namespace
}  // namespace bv::test
