// The big banner: its box from the screen, the frame behind it, and how it trades places
// with the standard top banner.

#include "platform/services/remote_config.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"
#include "services/ads_utility.h"
#include "services/cloud_services.h"
#include "services/remort_config_constants.h"
#include "services/remote_values.h"
#include "ads_fixture.h"

namespace bv::test {
namespace {

// Puts a canvas, a frame and a label in the scene, so that a test can read what showing a big
// banner does to the UI as well as what reaches the SDK.
class BigBannerTest : public AdsTest {
 protected:
  BigBannerTest() {
    GameObject& canvas = runtime.createObject("BannerCanvas");
    scaler = canvas.addComponent<ui::CanvasScaler>();
    GameObject& area = runtime.createObject("BigBannerArea", &canvas.transform());
    frame = area.addComponent<ui::RectTransform>();
    GameObject& label = runtime.createObject("Label", &area.transform());
    labelRect = label.addComponent<ui::RectTransform>();
    // The frame starts inactive, so finding it active later proves that showing the banner
    // switched it on.
    area.setActive(false);
    manager->BigBannerArea = frame;
  }

  ui::CanvasScaler* scaler = nullptr;
  ui::RectTransform* frame = nullptr;
  ui::RectTransform* labelRect = nullptr;
};

// One screen and call, with the box expected from it. The box fields are in density-independent
// units: at 480 dpi three pixels make one unit, so 1920 x 1080 pixels count as 640 x 360.
struct BoxCase {
  const char* name;
  int position;  // BigBannerPosition, 2 being out of range
  bool isGamePlay;
  bool loadingScreen;
  float dpi;
  int width, height, x, y;
};

class BigBannerBoxTest : public BigBannerTest, public ::testing::WithParamInterface<BoxCase> {};

// Compares the box twice, as the SDK received it and as the manager keeps it in dimension and
// position. No frame is advanced, so both must be right as soon as the call returns.
TEST_P(BigBannerBoxTest, BoxFollowsTheScreenInDensityIndependentUnits) {
  const BoxCase& c = GetParam();
  // The screen has to be set before the show call, which works out the box from it.
  services.device().setScreen(1920, 1080, c.dpi);
  const auto position = static_cast<BigBannerPosition>(c.position);
  if (c.loadingScreen) {
    AdsUtility::StartLoadingshowBigBanner(runtime, position);
  } else {
    AdsUtility::showBigBanner(runtime, position, c.isGamePlay);
  }

  EXPECT_TRUE(manager->isBigBannerShow);
  const auto shown = banners("big-");
  // Stops the test here if there is no banner, because shown[0] is read next.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].sizeType, ads::AdSize::Type::Custom);
  EXPECT_EQ(shown[0].width, c.width);
  EXPECT_EQ(shown[0].height, c.height);
  EXPECT_EQ(shown[0].x, c.x);
  EXPECT_EQ(shown[0].y, c.y);
  EXPECT_EQ(manager->dimension, Vector2(c.width, c.height));
  EXPECT_EQ(manager->position, Vector2(c.x, c.y));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BigBannerBoxTest,
    ::testing::Values(BoxCase{"LeftOnMenus", 0, false, false, 480, 182, 150, 6, 120},
                      BoxCase{"RightInGameplay", 1, true, false, 480, 182, 150, 437, 80},
                      BoxCase{"OutOfRangePositionAtZero", 2, false, false, 480, 182, 150, 0, 120},
                      BoxCase{"LoadingScreen", 0, false, true, 480, 200, 163, 6, 247},
                      // No density: one unit per pixel; 1080 / 2.4f is just under 450.
                      BoxCase{"NoDpi", 0, false, false, 0, 548, 449, 19, 331}),
    [](const auto& info) { return std::string(info.param.name); });

// The banner is 182 x 150 at (6, 120). The frame reaches 5 units past it on each side, hence 192 x
// 160 at (1, -115), with y negated because UI coordinates grow upwards. The label is half the
// banner's width, 91, and an eighth of that high, 11.375.
TEST_F(BigBannerTest, FrameIsSizedAndPlacedBehindTheBanner) {
  AdsUtility::showBigBanner(runtime, BigBannerPosition::Left, false);

  EXPECT_EQ(scaler->referenceResolution, Vector2(640, 360));
  EXPECT_EQ(frame->sizeDelta, Vector2(192, 160));
  EXPECT_EQ(frame->anchoredPosition, Vector2(1, -115));
  EXPECT_EQ(labelRect->sizeDelta, Vector2(91, 11.375f));
  EXPECT_TRUE(frame->gameObject().activeSelf());

  AdsUtility::hideBigBanner(runtime);
  EXPECT_FALSE(manager->isBigBannerShow);
  EXPECT_FALSE(frame->gameObject().activeSelf());
  EXPECT_TRUE(banners("big-").empty());
}

TEST_F(BigBannerTest, BeforeRemoteConfigurationTheBigBannerReplacesTheTopBanner) {
  AdsUtility::showBanner(runtime);
  ASSERT_EQ(banners("banner-").size(), 1u);

  AdsUtility::showBigBanner(runtime, BigBannerPosition::Right, true);
  EXPECT_TRUE(banners("banner-").empty());
  EXPECT_FALSE(manager->TopBannerScreen->activeSelf());

  // Hiding the big banner always brings a freshly requested top banner back.
  AdsUtility::hideBigBanner(runtime);
  // Hiding again with no big banner up still requests a top banner. The previous one is replaced,
  // so one stays live although the request list grows.
  AdsUtility::hideBigBanner(runtime);
  EXPECT_EQ(banners("banner-").size(), 1u);
  EXPECT_TRUE(manager->TopBannerScreen->activeSelf());
  EXPECT_EQ(requested(ads::AdKind::Banner),
            (std::vector<std::string>{"banner-0", "big-0", "banner-0", "banner-0"}));
}

struct BothBannerCase {
  const char* name;
  bool remoteUp;  // remote configuration initialised
  bool bothOff;   // the fetched switch
  bool topBannerStays;
};

class BothBannerTest : public BigBannerTest,
                       public ::testing::WithParamInterface<BothBannerCase> {};

// The top banner survives only when the remote values are initialised and the fetched switch is
// off.
TEST_P(BothBannerTest, RemoteSwitchDecidesWhetherTheTopBannerMakesWay) {
  const BothBannerCase& c = GetParam();
  auto& remote = runtime.service<CloudServices>().useFakeRemoteConfig();
  remote.script({services::TaskOutcome::Completed, services::LastFetchStatus::Success,
                 services::FetchFailureReason::Invalid,
                 {{RemortConfigConstants::isBothBannerOFF, c.bothOff}}});
  auto* values = runtime.createObject("RemoteValues").addComponent<RemoteValues>();
  // The fake's answer is scripted first, so that it is there when Initialize fetches.
  if (c.remoteUp) values->Initialize();

  AdsUtility::showBanner(runtime);
  AdsUtility::showBigBanner(runtime, BigBannerPosition::Left, false);

  EXPECT_EQ(banners("banner-").size(), c.topBannerStays ? 1u : 0u);
  EXPECT_EQ(manager->TopBannerScreen->activeSelf(), c.topBannerStays);
  EXPECT_EQ(banners("big-").size(), 1u);
}

// RemoteNotUp also has the switch off, yet loses the top banner: without initialisation the
// default applies.
INSTANTIATE_TEST_SUITE_P(
    Switch, BothBannerTest,
    ::testing::Values(BothBannerCase{"RemoteNotUp", false, false, false},
                      BothBannerCase{"SwitchOff", true, false, true},
                      BothBannerCase{"SwitchOn", true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls the manager directly, so isBigBannerShow stays false. The banner exists from the request
// on and is dropped once its load arrives.
TEST_F(BigBannerTest, BannerThatIsNotWantedWhenItLoadsIsRemoved) {
  manager->ShowLargeBanner1(182, 150, 6, 120, 0);  // without marking it wanted
  EXPECT_EQ(banners("big-").size(), 1u);
  runtime.advanceFrames(2);
  EXPECT_TRUE(banners("big-").empty());
  EXPECT_FALSE(frame->gameObject().activeSelf());
}

TEST_F(BigBannerTest, EveryFailingIdentifierIsTriedOnceWithTheSameGeometry) {
  manager->BigBannerID = {"big-0", "big-1", "big-2"};
  sdk->setFailAll(ads::AdKind::Banner, true);
  AdsUtility::showBigBanner(runtime, BigBannerPosition::Left, false);
  // Ten frames leave room for a fourth request, which would show if the list were walked twice.
  runtime.advanceFrames(10);

  EXPECT_EQ(requested(ads::AdKind::Banner), (std::vector<std::string>{"big-0", "big-1", "big-2"}));
  for (const char* id : {"'big-0'", "'big-1'", "'big-2'"}) {
    // The quotes in the fragment make it match one whole identifier, and the count of 1 rules out
    // a repeat.
    EXPECT_EQ(logged(std::string("create banner ") + id + " custom 182x150 at (6, 120)"), 1u);
  }
  EXPECT_EQ(manager->lastBigBannerIndex, 2);
}

}  // namespace
}  // namespace bv::test
