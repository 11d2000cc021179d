// The vehicle, character and gun screens of the shipped menu scene, driven through their
// buttons.
#include "menus/bike_selection_handler.h"
#include "menus/character_selection_handler.h"
#include "menus/gun_selection_handler.h"
#include "menus_fixture.h"

namespace bv::test {
namespace {

constexpr const char* kVehicles = "Canvas/VehicleSelection";
constexpr const char* kCharacters = "Canvas/CharacterSelection";
constexpr const char* kGuns = "Canvas/GunSelection";

class SelectionScreensTest : public MenusTest {
 protected:
  // The mode is set before the screen opens because it decides the set of models: mode 1 shows
  // Bikes, mode 2 shows Cars.
  void openVehicles(int mode) {
    game().currentMode = mode;
    loadMenus();
    tapButton("Canvas/MainMenu/Vehicles");
  }
  std::string path(const char* screen, const std::string& rest) { return std::string(screen) + "/" + rest; }
  bool modelShown(const std::string& path) { return rt().find(path) != nullptr; }
  // Switches the panels by hand and so skips the mode and level screens. Activating the gun screen
  // can start a level at once, so stored guns, mode and level must be set before this call.
  void openGuns() {
    loadMenus();
    rt().findIncludingInactive("Canvas/MainMenu")->setActive(false);
    rt().findIncludingInactive(kGuns)->setActive(true);
  }
};

TEST_F(SelectionScreensTest, VehicleCarouselWrapsAroundAndShowsLocksWithTheirHint) {
  openVehicles(1);
  EXPECT_TRUE(modelShown("Models/Bikes/Bike1"));
  EXPECT_TRUE(canTap(path(kVehicles, "Select")));  // bike 1 is owned from the start

  tapButton(path(kVehicles, "Left"));  // from the first to the last
  EXPECT_EQ(menus::BikeSelectionHandler::vehcileNumber(rt()), 5);
  EXPECT_TRUE(modelShown("Models/Bikes/Bike5"));
  EXPECT_FALSE(modelShown("Models/Bikes/Bike1"));
  EXPECT_TRUE(shown(path(kVehicles, "LockPanel/WatchVideo")));
  EXPECT_FALSE(shown(path(kVehicles, "Select")));
  EXPECT_FALSE(shown(path(kVehicles, "Customize")));
  EXPECT_EQ(textOf(path(kVehicles, "LockPanel/Price")), "Win level 20 in the mode, or watch a video");

  tapButton(path(kVehicles, "Right"));  // from the last to the first
  EXPECT_EQ(menus::BikeSelectionHandler::vehcileNumber(rt()), 1);
  EXPECT_TRUE(shown(path(kVehicles, "Select")));
  EXPECT_TRUE(shown(path(kVehicles, "Specs/Spec1")));
}

TEST_F(SelectionScreensTest, CompletedRewardedAdUnlocksExactlyTheVehicleOnShowAndCelebrates) {
  openVehicles(2);
  EXPECT_TRUE(modelShown("Models/Cars/Car1"));
  tapButton(path(kVehicles, "Right"));  // car 2, locked
  auto& screen = component<menus::BikeSelectionHandler>(kVehicles);
  screen.RewardedInterstatiaSkip();  // an abandoned ad changes nothing
  EXPECT_EQ(settings().getInt("Cars1", 0), 0);

  screen.RewardedInterstatialComplete();
  // Unlock keys count from zero, so car 2 is Cars1. The next two checks catch an unlock of the
  // neighbour, Cars2, or of the same position among the bikes.
  EXPECT_EQ(settings().getInt("Cars1", 0), 1);
  EXPECT_EQ(settings().getInt("Cars2", 0), 0);
  EXPECT_EQ(settings().getInt("Bikes1", 0), 0);
  EXPECT_TRUE(shown(path(kVehicles, "Select")));
  EXPECT_TRUE(shown(path(kVehicles, "Confetti")));
  rt().advance(7.0);
  EXPECT_FALSE(shown(path(kVehicles, "Confetti")));

  tapButton(path(kVehicles, "Select"));
  // Unlike the unlock key, the stored choice counts from one: car 2 is saved as 2.
  EXPECT_EQ(settings().getInt("lastCar", 0), 2);
  EXPECT_EQ(game().CurrentBike, 2);
  EXPECT_TRUE(shown("Canvas/MainMenu"));
}

TEST_F(SelectionScreensTest, FreeModeHasNoLocksAndStoresNoChoice) {
  openVehicles(4);
  // Checks the vehicle on show before each step to the right; the one reached by the fifth step is
  // the one selected below.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(canTap(path(kVehicles, "Select"))) << "vehicle " << i + 1;
    tapButton(path(kVehicles, "Right"));
  }
  tapButton(path(kVehicles, "Select"));
  // hasKey() is used because the default of getInt() could hide whether something was written.
  EXPECT_FALSE(settings().hasKey("lastBike"));
}

TEST_F(SelectionScreensTest, HelicopterModeNeverOffersPaint) {
  openVehicles(6);
  EXPECT_FALSE(shown(path(kVehicles, "Customize")));
}

TEST_F(SelectionScreensTest, StoredChoicesOutsideTheItemsFallBackToTheFirst) {
  struct Case {
    const char* key;
    int stored;
  };
  // Values outside the items go to the first one, not to the nearest: lastBike 9 gives bike 1,
  // although the carousel has five, while level progress of 99 is held at the last level.
  for (const Case& c : {Case{"lastBike", 0}, Case{"lastBike", 9}, Case{"lastCop", 0}, Case{"lastCop", -2},
                        Case{"lastCop", 6}, Case{"lastGun", 0}, Case{"lastGun", 8}}) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    settings().setInt(c.key, c.stored);
    loadMenus();
    const std::string key = c.key;
    if (key == "lastBike") {
      tapButton("Canvas/MainMenu/Vehicles");
      EXPECT_EQ(menus::BikeSelectionHandler::vehcileNumber(rt()), 1);
      EXPECT_TRUE(modelShown("Models/Bikes/Bike1"));
    } else if (key == "lastCop") {
      tapButton("Canvas/MainMenu/Characters");
      EXPECT_EQ(menus::CharacterSelectionHandler::characterNumber(rt()), 1);
      EXPECT_TRUE(modelShown("CharacterStage/Characters/Character1"));
    } else {
      openGuns();
      EXPECT_EQ(component<menus::GunSelectionHandler>(kGuns).GunNumber, 1);
      EXPECT_TRUE(modelShown("GunStage/Guns/Gun1"));
    }
    // Removes the bad value so that the next case meets just its own.
    settings().deleteKey(c.key);
  }
}

TEST_F(SelectionScreensTest, CharacterSelectionStoresTheChoiceAndTheCameraGlidesToIt) {
  settings().setInt("Player1", 1);  // character 2
  loadMenus();
  tapButton("Canvas/MainMenu/Characters");
  tapButton(path(kCharacters, "Right"));
  tapButton(path(kCharacters, "Right"));  // character 3: locked
  EXPECT_FALSE(shown(path(kCharacters, "Select")));
  tapButton(path(kCharacters, "Left"));  // character 2
  // Gives the camera time to finish its glide; the position is then compared on x alone, within
  // 0.01.
  rt().advance(3.0);
  auto& camera = component<Transform>("CharacterStage/CharacterCamera");
  const Vector3 target = component<Transform>("CharacterStage/CamPoints/Point2").position();
  EXPECT_NEAR(camera.position().x, target.x, 0.01f);

  tapButton(path(kCharacters, "Select"));
  EXPECT_EQ(settings().getInt("lastCop", 0), 2);
  EXPECT_EQ(game().CurrentChracter, 2);
  EXPECT_TRUE(rt().log().contains("CharacterSelectionHandler_Play"));
}

TEST_F(SelectionScreensTest, GunSelectStartsOneLevelLoadAfterOneAndAHalfSecondsOfRealTime) {
  settings().setInt("lastGun", 1);
  openGuns();
  tapButton(path(kGuns, "Select"));
  // tapButton() fails the test when a button cannot be used, so the button stays usable here and
  // the handler itself has to ignore the second press. The counts of 1 below prove it.
  tapButton(path(kGuns, "Select"));  // a second press while the level starts
  EXPECT_TRUE(shown(path(kGuns, "Loading")));
  EXPECT_EQ(settings().getInt("lastGun", 0), 1);
  EXPECT_EQ(game().CurrentGun, 1);
  EXPECT_EQ(rt().log().count("Gun_Select_btn_Pressed"), 1u);

  // 1.4 seconds is just short of the delay and 1.7 in total is just past it, so the scene must
  // change between the two.
  rt().advance(1.4);
  EXPECT_EQ(rt().activeScene().buildIndex, 1);
  rt().advance(0.3);
  EXPECT_EQ(rt().activeScene().buildIndex, 2);
  EXPECT_EQ(rt().log().count("GamePlay_Scene_Loading"), 1u);
}

TEST_F(SelectionScreensTest, LevelWithoutGunChoiceStartsAtOnceWithThePresetGun) {
  // Gun 5 is a stored choice with its Weapon4 key set (keys count from zero), so getting gun 1
  // cannot be put down to a choice that is out of range or locked.
  settings().setInt("lastGun", 5);
  settings().setInt("Weapon4", 1);
  game().currentMode = 2;
  game().CurrentLevel = 4;
  openGuns();
  EXPECT_EQ(settings().getInt("lastGun", 0), 1) << "the component's preset, not the stored choice";
  EXPECT_EQ(game().CurrentGun, 1);
  // No Select is pressed: in mode 2, level 4, activating the screen is enough to start the load.
  rt().advance(1.6);
  EXPECT_EQ(rt().activeScene().buildIndex, 2);
}

}  // namespace
}  // namespace bv::test
