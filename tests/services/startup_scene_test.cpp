// The start-up scene as shipped (data/scenes/startup.json), driven through its buttons.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/register_game_audio_types.h"
#include "platform/audio/register_audio_types.h"
#include "platform/storage/settings_service.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_types.h"
#include "progress/register_progress_types.h"
#include "services/admob_mediation_manager.h"
#include "services/ads_utility.h"
#include "services/assets_loading_script.h"
#include "services/custom_analytics.h"
#include "services/register_ads_types.h"
#include "services/register_startup_types.h"
#include "services/remote_values.h"
#include "services/services_deployment.h"
#include "startup_fixture.h"

namespace bv::test {
namespace {

constexpr const char* kDialog = "Canvas/ConsentHandler/Dialog";
constexpr const char* kDefaultPrivacy = "https://example.test/privacy-default";
constexpr const char* kTerms = "https://example.test/terms";

RuntimeOptions scratchRoot(const ScratchDir& dir) {
  ui::registerUiTypes();
  audio::registerAudioTypes();
  sound::registerGameAudioTypes();
  progress::registerProgressTypes();
  registerAdsTypes();
  registerStartupTypes();
  dir.write("build.json", R"({"scenes": ["scenes/startup.json", "scenes/menu.json"]})");
  dir.write("scenes/startup.json", readFile(sourceDir() / "data/scenes/startup.json"));
  dir.write("scenes/menu.json", R"({"objects": [{"name": "Menu"}]})");
  // The scene's sprites.
  std::filesystem::copy(sourceDir() / "data/ui", dir.path() / "ui", std::filesystem::copy_options::recursive);
  RuntimeOptions options;
  options.dataRoot = dir.path();
  return options;
}

// Constructed before the runtime that reads it.
struct ScratchRoot {
  ScratchDir dir_;
};

class StartupSceneTest : private ScratchRoot, public ServicesRuntimeTest {
 protected:
  StartupSceneTest() : ServicesRuntimeTest(scratchRoot(dir_)) {
    ServicesDeployment deployment;
    deployment.privacyPolicyLink = "";
    deployment.defaultPrivacyPolicyLink = kDefaultPrivacy;
    deployment.termsLink = kTerms;
    runtime().setService(std::make_unique<ServicesDeployment>(deployment));
  }

  // A later run on the same installation: defaults written, the answer stored.
  void storeConsent() {
    settings().setInt("IsValueSet", 1);
    settings().setInt("IsConsentAccept", 1);
  }

  void load() {
    ASSERT_TRUE(runtime().loadSceneNow(0)) << runtime().log().captured().back().text;
    runtime().advanceFrames(1);  // start
  }

  storage::Settings& settings() { return runtime().service<storage::Settings>(); }
  bool dialogShown() { return runtime().find(kDialog) != nullptr; }
  float bar() { return runtime().find("Canvas/LoadingBar")->getComponent<ui::Image>()->fillAmount(); }
  void click(const std::string& button) {
    ASSERT_TRUE(runtime().service<ui::EventSystem>().click(std::string(kDialog) + "/" + button));
  }
  RemoteValues& remoteValues() { return *RemoteValues::Instance(runtime()); }
  AdmobMediationManager& manager() { return *AdmobMediationManager::Instance(runtime()); }
  bool sceneIs(int index) { return runtime().activeScene().buildIndex == index; }
};

TEST_F(StartupSceneTest, FirstRunWaitsForTheAnswerThenDisclaimerAndBar) {
  load();
  EXPECT_TRUE(dialogShown());
  EXPECT_EQ(settings().getInt("IsConsentAccept", -1), 0);  // first-run default

  runtime().advance(10.0);
  EXPECT_EQ(bar(), 0.0f);
  EXPECT_EQ(remote->fetchCount(), 0);
  EXPECT_FALSE(manager().is_initialized);

  // The disclaimer stays hidden behind the dialog until the answer starts it.
  EXPECT_FALSE(runtime().findIncludingInactive("Canvas/Disclaimer")->activeSelf());
  click("Yes");
  EXPECT_FALSE(dialogShown());
  EXPECT_TRUE(runtime().findIncludingInactive("Canvas/Disclaimer")->activeSelf());
  EXPECT_EQ(settings().getInt("IsConsentAccept", 0), 1);
  ASSERT_TRUE(waitFor([&] { return CustomAnalytics::IsFireBaseOkToUse(runtime()); }));
  EXPECT_EQ(remote->fetchCount(), 1);

  runtime().advance(3.9);
  EXPECT_EQ(bar(), 0.0f);
  EXPECT_TRUE(manager().is_initialized);
  runtime().advance(0.2);
  EXPECT_GT(bar(), 0.0f);

  // 201 steps of 0.005 s fill the bar: about one second after the disclaimer.
  runtime().advance(0.7);
  EXPECT_TRUE(sceneIs(0));
  runtime().advance(0.3);
  EXPECT_TRUE(sceneIs(1));
  EXPECT_EQ(runtime().log().count("Main_Menu_scene_Loading_from_TapToPlay"), 1u);
  // The services survive the scene change.
  EXPECT_NE(runtime().find("AdmobMediationManager"), nullptr);
  EXPECT_NE(runtime().find("RemoteValues"), nullptr);
  EXPECT_NE(runtime().find("ZelmixStaticCp"), nullptr);
}

TEST_F(StartupSceneTest, StoredConsentSkipsTheDialogAndStartsAtOnce) {
  storeConsent();
  load();
  EXPECT_FALSE(dialogShown());
  ASSERT_TRUE(waitFor([&] { return CustomAnalytics::IsFireBaseOkToUse(runtime()); }));
  EXPECT_EQ(remote->fetchCount(), 1);
  EXPECT_TRUE(manager().m_consent);

  runtime().advance(3.9);
  EXPECT_EQ(bar(), 0.0f);
  runtime().advance(0.2);
  EXPECT_GT(bar(), 0.0f);
}

TEST_F(StartupSceneTest, StoredAnswerNeitherDialogWroteAsksAgainAndThenLoads) {
  // One rule for the dialog and the loader: a value that is not an acceptance shows the
  // dialog, and answering it starts the loading; nothing hangs in between.
  settings().setInt("IsValueSet", 1);
  settings().setInt("IsConsentAccept", 2);
  load();
  EXPECT_TRUE(dialogShown());
  runtime().advance(5.0);
  EXPECT_EQ(bar(), 0.0f);

  click("Yes");
  runtime().advance(5.5);
  EXPECT_TRUE(sceneIs(1));
}

TEST_F(StartupSceneTest, NoVideoPanelIsDismissedByItsCloseButton) {
  load();
  // While the consent dialog is up the ads have not started: a rewarded request is refused
  // with the panel.
  EXPECT_FALSE(AdsUtility::showRewardedInterstatial(runtime(), nullptr));
  const char* panel = "AdmobMediationManager/AdsCanvas/NoRewardedCanves";
  ASSERT_NE(runtime().find(panel), nullptr);
  ASSERT_TRUE(runtime().service<ui::EventSystem>().click(std::string(panel) + "/Close"));
  EXPECT_EQ(runtime().find(panel), nullptr);
}

TEST_F(StartupSceneTest, RefusalKeepsAnalyticsOffButRemoteConfigFetches) {
  load();
  click("No");
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(settings().getInt("IsConsentAccept", -1), 0);  // never stored
  // Initialisation runs on the dependency check's worker and starts the fetch there.
  ASSERT_TRUE(waitFor([&] { return remote->fetchCount() == 1; }));
  EXPECT_TRUE(remoteValues().is_initialized.load());
  EXPECT_FALSE(manager().m_consent);

  runtime().advance(1.0);
  CustomAnalytics::logDesignEvent(runtime(), "MainMenu");
  EXPECT_TRUE(analytics->events().empty());
  EXPECT_TRUE(runtime().log().contains("Fire Base Not Ok To Use"));

  // The bar starts after the refusal too.
  runtime().advance(3.2);
  EXPECT_GT(bar(), 0.0f);
}

TEST_F(StartupSceneTest, UnavailableDependenciesLeaveRemoteAndAnalyticsOffButStartAds) {
  cloud().forceDependencyStatus(2);
  storeConsent();
  load();
  ASSERT_TRUE(waitFor([&] {
    return runtime().log().contains("Could not resolve all Firebase dependencies: 2");
  }));
  runtime().advanceFrames(2);
  EXPECT_EQ(remote->fetchCount(), 0);
  EXPECT_TRUE(remoteValues().GetRemoteValueAsBool("is_Brumvale_Android_BothBanner_off"));
  EXPECT_FALSE(CustomAnalytics::IsFireBaseOkToUse(runtime()));
  EXPECT_TRUE(manager().is_initialized);
}

TEST_F(StartupSceneTest, EmptyPrivacyLinkOpensTheDefaultAddress) {
  load();
  click("PrivacyPolicy");
  click("Terms");
  EXPECT_EQ(game().device().openedUrls(), (std::vector<std::string>{kDefaultPrivacy, kTerms}));
  EXPECT_TRUE(dialogShown());  // the address buttons do not answer
}

}  // namespace
}  // namespace bv::test
