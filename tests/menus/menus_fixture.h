#pragma once
// A runtime on the shipped data folder with the game's types, the menu scene loaded, the
// simulated ads SDK (no latency), a recording analytics service and a device on a fixed
// clock that tests move by hand. Screens are driven through their buttons where a person
// would, through the event system.

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "level/game_manager.h"
#include "menus/menu_links.h"
#include "platform/core/runtime.h"
#include "platform/device/device.h"
#include "platform/services/ads/simulated_ads_sdk.h"
#include "platform/services/analytics.h"
#include "platform/storage/settings_service.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "progress/game_constant.h"
#include "services/custom_analytics.h"
#include "services/game_services.h"

namespace bv::test {

inline std::filesystem::path sourceRoot() {
  const char* dir = std::getenv("BV_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path(".");
}

class MenusTest : public ::testing::Test {
 protected:
  // 2026-03-10 12:00:00 local time.
  static std::time_t startTime() {
    device::LocalDateTime t;
    t.year = 2026;
    t.month = 3;
    t.day = 10;
    t.hour = 12;
    return t.toTimeT();
  }

  MenusTest() {
    app::registerAllTypes();
    RuntimeOptions options;
    options.dataRoot = sourceRoot() / "data";
    runtime_ = std::make_unique<Runtime>(options);
    device::DeviceConfig config;
    config.productName = "Brum Vale";
    config.applicationId = "com.example.brum";
    config.platformName = "Android";
    // Opened addresses are recorded, never handed to the desktop, whatever the environment.
    config.desktop = device::DesktopMode::Off;
    auto& device = services().useDevice(config);
    device.setWallClock([this] { return now_; });
    ads::SimulatedAdsConfig ads;
    ads.initDelaySeconds = 0.0;
    ads.loadLatencySeconds = 0.0;
    sdk = &services().useSimulatedAds(ads);
    auto recorder = std::make_unique<services::RecordingAnalytics>();
    analytics = recorder.get();
    services().setAnalytics(std::move(recorder));
    CustomAnalytics::setFireBaseOkToUse(rt());
    menus::MenuLinks links;
    links.storePage = "market://details?id=com.example.brum";
    links.moreGames = "market://dev?id=Example";
    links.feedbackMail = "feedback@example.com";
    rt().setService(std::make_unique<menus::MenuLinks>(links));
    progress::GameConstant::SetDefaultValues(settings());  // written by the start-up scene
  }

  Runtime& rt() { return *runtime_; }
  GameServices& services() { return rt().service<GameServices>(); }
  storage::Settings& settings() { return rt().service<storage::Settings>(); }
  GameManager& game() { return GameManager::Instance(rt()); }
  ui::EventSystem& events() { return rt().service<ui::EventSystem>(); }

  // Loads the menu scene and runs its first frame.
  void loadMenus() {
    ASSERT_TRUE(rt().loadSceneNow(1)) << lastLine();
    rt().advanceFrames(1);
  }

  std::string errors() {
    std::string out;
    for (const LogLine& line : rt().log().captured()) {
      if (line.level == LogLevel::Error) out += line.text + "\n";
    }
    return out;
  }
  std::string lastLine() { return rt().log().captured().empty() ? "" : rt().log().captured().back().text; }

  // Taps a button as a person would; fails the test when a person could not.
  void tapButton(const std::string& path) {
    auto result = events().click(path);
    ASSERT_TRUE(result) << path << ": " << result.reason;
  }
  bool canTap(const std::string& path) {
    GameObject* object = rt().find(path);
    auto* button = object ? object->getComponent<ui::Button>() : nullptr;
    return button && events().canUse(*button);
  }
  bool shown(const std::string& path) { return rt().find(path) != nullptr; }
  std::string textOf(const std::string& path) {
    GameObject* object = rt().findIncludingInactive(path);
    auto* label = object ? object->getComponent<ui::Text>() : nullptr;
    return label ? label->text : "<no text at " + path + ">";
  }
  template <class T>
  T& component(const std::string& path) {
    GameObject* object = rt().findIncludingInactive(path);
    if (!object) throw std::runtime_error("no object " + path);
    T* found = object->getComponent<T>();
    if (!found) throw std::runtime_error("no component at " + path);
    return *found;
  }

  void moveClock(std::time_t seconds) { now_ += seconds; }

  std::time_t now_ = startTime();
  std::unique_ptr<Runtime> runtime_;
  ads::SimulatedAdsSdk* sdk = nullptr;
  services::RecordingAnalytics* analytics = nullptr;
};

// The fixture as a plain object, for tests that need two runs one after the other.
class MenusTestRun : public MenusTest {
 public:
  using MenusTest::events;
  using MenusTest::loadMenus;
  using MenusTest::rt;
  using MenusTest::settings;
  using MenusTest::shown;
  using MenusTest::tapButton;
  using MenusTest::textOf;

 private:
  void TestBody() override {}
};

}  // namespace bv::test
