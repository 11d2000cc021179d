/*
 * Checks the in-house advertising: a catalogue of other games, given to a keeper that downloads
 * the pictures and hands entries to icon and interstitial slots. The tests go through the same
 * path: set picture results on the fake downloader, hand the catalogue over, switch a slot on,
 * then advance runtime time and look at what the slot shows. The order matters, because a result
 * set after the hand-over would come too late for its download. A derived fixture adds the ad
 * network, so that in-house and network interstitials can be told apart. The self-contained
 * two-picture banner is tested last.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/ui/raw_image.h"
#include "services/admob_mediation_manager.h"
#include "services/static_cp.h"
#include "services/zelmix_icon_ad.h"
#include "services/zelmix_interstatial_ad.h"
#include "services/zelmix_static_cp.h"
#include "startup_fixture.h"

namespace bv::test {
namespace {

// The running game and the one installed game; a catalogue entry that points to either is not
// eligible to be shown.
constexpr const char* kSelf = "com.brumvale.game";
constexpr const char* kInstalled = "com.other.installed";

// The package comes after the last "=", which is where the keeper looks for it.
std::string store(const std::string& package) { return "market://details?id=" + package; }
std::string picture(const std::string& name) { return "https://img.test/" + name + ".png"; }

// The smallest successful download: a 1 x 1 picture with four channel bytes. A picture address
// without a set result fails, which is how the tests produce missing pictures.
services::TextureResult onePixel() {
  services::TextureResult result;
  result.kind = services::TextureResultKind::Ok;
  result.image = {1, 1, {255, 0, 0, 255}};
  return result;
}

// The image stays null here; the download for the entry's picture link fills it in, and it remains
// null when that download fails.
CpAdsData entry(const std::string& name, const std::string& package) {
  CpAdsData d;
  d.ImageLink = picture(name);
  d.AppUrl = store(package);
  return d;
}

class CrossPromotionTest : public ServicesRuntimeTest {
 protected:
  CrossPromotionTest() {
    device::DeviceConfig config;
    config.applicationId = kSelf;
    config.installedPackages = {kInstalled};
    config.desktop = device::DesktopMode::Off;
    game().useDevice(config);
    textures = &cloud().useFakeTextures();
    keeper = runtime().createObject("ZelmixStaticCp").addComponent<ZelmixStaticCp>();
  }

  // Hands the catalogue over and lets the per-frame check start the downloads.
  void handOver(Data catalogue) {
    // The hand-over only stores work for later; the frames that follow let the keeper notice the
    // catalogue and request pictures. Results must be set on the downloader before this call.
    keeper->AfterStaticCpJsonRead(std::move(catalogue));
    runtime().advanceFrames(3);
  }

  // A slot object, switched off, with its image child (which has a child of its own).
  template <class Slot>
  Slot& makeSlot(const std::string& name, Ref<ui::RawImage> Slot::*image, bool imageActive) {
    GameObject& object = runtime().createObject(name);
    // Off before the component is added, so the slot's enabling work cannot run until its image is
    // wired and the test switches the object on.
    object.setActive(false);
    Slot& slot = *object.addComponent<Slot>();
    GameObject& picture = runtime().createObject("Image", &object.transform());
    picture.setActive(imageActive);
    slot.*image = picture.addComponent<ui::RawImage>();
    runtime().createObject("Frame", &picture.transform());
    return slot;
  }
  ZelmixIconAd& makeIcon() { return makeSlot<ZelmixIconAd>("Icon", &ZelmixIconAd::IconAd, true); }
  // The image object starts inactive, so the tests can read its active state as "an in-house ad is
  // on screen".
  ZelmixInterstatialAd& makeInterstitial() {
    return makeSlot<ZelmixInterstatialAd>("Slot", &ZelmixInterstatialAd::InterstatialAd, false);
  }

  // Looks at what was asked for, not at what succeeded, so a failed download still counts and only
  // a picture that was never tried gives false.
  bool requested(const std::string& url) const {
    const auto& all = textures->requested();
    return std::find(all.begin(), all.end(), url) != all.end();
  }

  services::FakeTextureDownloader* textures = nullptr;
  ZelmixStaticCp* keeper = nullptr;
};

TEST_F(CrossPromotionTest, IconRotationSkipsInstalledGamesAndWaitsForPictures) {
  textures->setResult(picture("a"), onePixel());
  textures->setResult(picture("b"), onePixel());  // "c" fails: its icon stays hidden
  // The entry that fails stands last: a chain stops at its first failure, so anything after "c"
  // would get no picture either.
  handOver({{entry("a", "pkg.a"), entry("b", kInstalled), entry("c", "pkg.c")}, {}});

  ZelmixIconAd& icon = makeIcon();
  // The frame is a child of the image object, so hiding the icon has to cover both the image
  // component and this child; the visibility check below needs both.
  GameObject& frame = icon.IconAd->transform().getChild(0)->gameObject();
  auto* animator = icon.gameObject().addComponent<animation::Animator>();
  icon.animationType = 7;  // anything but 1 plays animation 2
  icon.gameObject().setActive(true);

  // About every 16 s the next eligible entry: a, c, a, c.
  std::vector<std::string> shown;
  std::vector<bool> visible;
  // Moves the samples away from the moment of change: they fall 1.5, 17.5, 33.5 and 49.5 s after
  // enabling, each within a different turn of the rotation.
  runtime().advance(1.5);
  for (int cycle = 0; cycle < 4; ++cycle) {
    shown.push_back(icon.AppUrl);
    visible.push_back(icon.IconAd->enabled() && frame.activeSelf());
    runtime().advance(16.0);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{store("pkg.a"), store("pkg.c"), store("pkg.a"),
                                             store("pkg.c")}));
  EXPECT_EQ(visible, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(animator->getInteger("animationType"), 2);
  EXPECT_TRUE(runtime().log().contains("Could not resolve host: " + picture("c")));
}

TEST_F(CrossPromotionTest, InterstitialWithoutItsPictureIsPassedOverAndNeverShownBlank) {
  // "b" comes first in the catalogue because the chain ends at the failing "a"; in the other order
  // "b" would have no picture.
  textures->setResult(picture("b"), onePixel());  // "a" fails, so it has no picture
  handOver({{}, {entry("b", "pkg.b"), entry("a", "pkg.a")}});
  ZelmixInterstatialAd& slot = makeInterstitial();
  for (int turn = 0; turn < 2; ++turn) {  // the rotation's turn of "a" goes to "b" again
    keeper->SetInterstatialAd(slot);
    EXPECT_EQ(slot.AppUrl, store("pkg.b")) << turn;
    ASSERT_TRUE(slot.InterstatialAd->gameObject().activeSelf());
    EXPECT_NE(slot.InterstatialAd->texture, nullptr);
    // Closing takes the image down before the next request, so the second turn's active image
    // comes from that request and not from this one.
    slot.CloseAd();
  }
  // With no picture at all, the slot stays closed and play is not frozen.
  keeper->data.InterstatialAdsdata[0].image = nullptr;
  // The entry for "b" has just lost its image and "a" never had one, so the search finds nothing
  // to show.
  keeper->SetInterstatialAd(slot);
  EXPECT_FALSE(slot.InterstatialAd->gameObject().activeSelf());
  EXPECT_EQ(runtime().time().timeScale(), 1.0f);
}

TEST_F(CrossPromotionTest, AllIneligibleListEndsTheSearchAndLeavesSlotsUnfilled) {
  // The game's own entry uses another host than the store links, so it can only be recognised by
  // the package name at its end.
  const std::string self = "https://play.test/store/apps/details?id=" + std::string(kSelf);
  handOver({{entry("i", kInstalled), {picture("s"), self, nullptr}},
            {entry("i", kInstalled), {picture("s"), self, nullptr}}});

  ZelmixIconAd& icon = makeIcon();
  auto* animator = icon.gameObject().addComponent<animation::Animator>();
  icon.animationType = 1;
  icon.gameObject().setActive(true);
  ZelmixInterstatialAd& slot = makeInterstitial();
  slot.gameObject().setActive(true);
  runtime().advance(1.5);

  EXPECT_EQ(icon.AppUrl, "");
  EXPECT_FALSE(icon.IconAd->enabled());
  EXPECT_EQ(animator->getInteger("animationType"), 1);
  EXPECT_EQ(slot.AppUrl, "");
  EXPECT_FALSE(slot.InterstatialAd->gameObject().activeSelf());
  EXPECT_EQ(runtime().time().timeScale(), 1.0f);
  // One pass per request, whatever the list: the indexes are back where they started.
  EXPECT_EQ(keeper->currentIconAddIndex % 2, 0);
  // Each list has two entries, so one full pass moves an index by 2 and leaves the remainder at 0.
  // A search that stopped after one entry would leave 1.
  EXPECT_EQ(keeper->currentInterstatialAddIndex % 2, 0);
}

// In the third case the text after the first "=" would be "promo&id=..." and match nothing; only
// the last "=" gives the installed package.
TEST_F(CrossPromotionTest, PackageNameIsTheTextAfterTheLastEquals) {
  const struct {
    std::string link;
    bool installed;
  } cases[] = {
      {std::string(kInstalled), true},  // no "=": the whole text
      {store(kInstalled), true},
      {"https://x.test/app?ref=promo&id=" + std::string(kInstalled), true},
      {store(kInstalled) + "=", false},  // empty package name
      {"pkg.unknown", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(keeper->IsAppInstalled(c.link), c.installed) << c.link;
}

// Icons and interstitials download in separate chains. The icon picture has no result and fails,
// yet "x" is still fetched; "y" then answers 404, so "z" is never requested.
TEST_F(CrossPromotionTest, DownloadChainsStopAtTheFirstFailure) {
  textures->setResult(picture("x"), onePixel());
  services::TextureResult notFound;
  notFound.kind = services::TextureResultKind::HttpError;
  notFound.error = "HTTP/1.1 404 Not Found";
  textures->setResult(picture("y"), notFound);
  handOver({{entry("icon", "pkg.icon")}, {entry("x", "pkg.x"), entry("y", "pkg.y"), entry("z", "pkg.z")}});
  runtime().advanceFrames(5);

  EXPECT_TRUE(requested(picture("icon")));
  EXPECT_TRUE(requested(picture("x")));
  EXPECT_TRUE(requested(picture("y")));
  EXPECT_FALSE(requested(picture("z")));
  EXPECT_TRUE(runtime().log().contains("HTTP/1.1 404 Not Found"));
  EXPECT_NE(keeper->data.InterstatialAdsdata[0].image, nullptr);
  EXPECT_EQ(keeper->data.InterstatialAdsdata[1].image, nullptr);
}

// The flag for a started download is set even without a network, so the return of the connection
// and five more frames lead to no request.
TEST_F(CrossPromotionTest, NoNetworkWhenTheCatalogueArrivesMeansNoPicturesForTheRun) {
  game().device().setReachability(device::NetworkReachability::NotReachable);
  handOver({{entry("a", "pkg.a")}, {entry("b", "pkg.b")}});
  game().device().setReachability(device::NetworkReachability::ReachableViaLocalAreaNetwork);
  runtime().advanceFrames(5);
  EXPECT_TRUE(keeper->isDownloadstart);
  EXPECT_TRUE(textures->requested().empty());
}

class InterstitialSlotTest : public CrossPromotionTest {
 protected:
  InterstitialSlotTest() {
    manager = runtime().createObject("Ads").addComponent<AdmobMediationManager>();
    manager->BannerID = {"banner"};
    manager->InterestitialID = {"inter"};
    manager->RewardedID = {"video"};
    manager->RewardedInterstatialID = {"rewinter"};
    manager->AppOpenID = {"open"};
    // Started before the hand-over, whose frames also give the network interstitial time to load;
    // the first network turn needs one ready.
    manager->InitilaizeAds(true);
    textures->setResult(picture("p"), onePixel());
    handOver({{}, {entry("p", "pkg.p"), entry("q", "pkg.q")}});
    slot = &makeInterstitial();
  }

  // Enables the slot and reports what it showed.
  std::string enable() {
    // The log keeps growing over the test, so a network show is recognised by a higher count than
    // before this enabling, not by the text being present.
    const size_t networkShows = runtime().log().count("Ads SDK: show interstitial 'inter' viewer");
    slot->gameObject().setActive(true);
    runtime().advance(1.2);
    std::string what = "nothing";
    if (slot->InterstatialAd->gameObject().activeSelf()) {
      what = "in-house " + slot->AppUrl;
      // The in-house ad holds the time scale at 0, so it has to be closed before the 3 s below can
      // pass for the game.
      slot->CloseAd();
    } else if (runtime().log().count("Ads SDK: show interstitial 'inter' viewer") > networkShows) {
      what = "network";
    }
    runtime().advance(3.0);  // a network ad closes meanwhile and the next one loads
    // Switching off makes the next call a real enabling; the slot takes its turn only when it is
    // switched on.
    slot->gameObject().setActive(false);
    return what;
  }

  AdmobMediationManager* manager = nullptr;
  ZelmixInterstatialAd* slot = nullptr;
};

TEST_F(InterstitialSlotTest, EnablingsAlternateInHouseFirstThenNetwork) {
  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) shown.push_back(enable());
  // The in-house turns go through the catalogue in rotation; "q", whose picture never
  // arrived, is passed over rather than shown as a blank screen.
  EXPECT_EQ(shown, (std::vector<std::string>{"in-house " + store("pkg.p"), "network",
                                             "in-house " + store("pkg.p"), "network",
                                             "in-house " + store("pkg.p")}));
}

TEST_F(InterstitialSlotTest, InHouseInterstitialFreezesAndMutesUntilClosed) {
  auto& listener = runtime().service<audio::AudioListener>();
  // A volume between silent and full shows that closing brings back the earlier value and does not
  // simply set full volume.
  listener.setVolume(0.7f);
  // A banner has to be up first, otherwise its removal during the ad and its return after closing
  // would prove nothing.
  manager->ShowBanner(0);
  runtime().advanceFrames(2);
  ASSERT_EQ(sdk->banners().size(), 1u);

  slot->gameObject().setActive(true);
  runtime().advance(1.2);
  ASSERT_TRUE(slot->InterstatialAd->gameObject().activeSelf());
  EXPECT_EQ(slot->AppUrl, store("pkg.p"));
  ASSERT_NE(slot->InterstatialAd->texture, nullptr);
  EXPECT_EQ(runtime().time().timeScale(), 0.0f);
  EXPECT_EQ(listener.volume(), 0.0f);
  EXPECT_TRUE(sdk->banners().empty());

  runtime().advance(5.0);  // frozen: still up
  EXPECT_TRUE(slot->InterstatialAd->gameObject().activeSelf());
  slot->CloseAd();
  runtime().advanceFrames(2);
  EXPECT_FALSE(slot->InterstatialAd->gameObject().activeSelf());
  EXPECT_EQ(runtime().time().timeScale(), 1.0f);
  EXPECT_EQ(listener.volume(), 0.7f);
  EXPECT_EQ(sdk->banners().size(), 1u);

  // The slot keeps its link after closing, so a click still opens the entry that was last shown.
  slot->ClickOnInterStatialAd();
  EXPECT_EQ(game().device().openedUrls().back(), store("pkg.p"));
}

TEST_F(CrossPromotionTest, StaticBannerFlipsEvery15SecondsAndItsLinkFollows) {
  GameObject& banner = runtime().createObject("StaticCP");
  // Kept off until the four parts and both links are set, so the banner's first enabling finds
  // them in place.
  banner.setActive(false);
  StaticCP& cp = *banner.addComponent<StaticCP>();
  GameObject* parts[4];
  const char* names[] = {"Front1", "back1", "front2", "Back2"};
  for (int i = 0; i < 4; ++i) {
    parts[i] = &runtime().createObject(names[i], &banner.transform());
    parts[i]->setActive(i < 2);  // picture 1 as set in the scene
  }
  cp.Front1 = parts[0];
  cp.back1 = parts[1];
  cp.front2 = parts[2];
  cp.Back2 = parts[3];
  cp.Link1 = store("pkg.one");
  cp.Link2 = store("pkg.two");
  banner.setActive(true);

  auto picture = [&] { return parts[0]->activeSelf() && parts[1]->activeSelf() ? 1 : 2; };
  // Both parts of a picture switch together, and exactly one picture is up at a time; without this
  // check, the 1-or-2 reading above could hide a half-finished flip.
  auto consistent = [&] {
    return parts[0]->activeSelf() == parts[1]->activeSelf() &&
           parts[2]->activeSelf() == parts[3]->activeSelf() &&
           parts[0]->activeSelf() != parts[2]->activeSelf();
  };
  std::vector<int> pictures;
  std::vector<std::string> links;
  // Samples lie on both sides of the flips at 15 and 30 s and just after 45 s: 14.8 gives picture
  // 1, 15.2 and 29.9 give 2, 30.3 gives 1, 45.3 gives 2.
  for (double at : {14.8, 15.2, 29.9, 30.3, 45.3}) {
    // The listed times are absolute while advance takes a duration, so the time already passed is
    // subtracted and step errors do not add up.
    runtime().advance(at - runtime().time().time());
    ASSERT_TRUE(consistent()) << at;
    pictures.push_back(picture());
    cp.OpenLink();
    links.push_back(game().device().openedUrls().back());
  }
  EXPECT_EQ(pictures, (std::vector<int>{1, 2, 2, 1, 2}));
  EXPECT_EQ(links, (std::vector<std::string>{store("pkg.one"), store("pkg.two"), store("pkg.two"),
                                             store("pkg.one"), store("pkg.two")}));
}

}  // namespace
}  // namespace bv::test
