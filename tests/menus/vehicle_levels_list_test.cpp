// The list of the vehicle modes' levels (the menu scene of the vehicle-levels build list): its
// locks follow each mode's progress key, and Play starts the level chosen.
#include <fstream>
#include <sstream>

#include "menus/vehicle_levels_list.h"
#include "menus_fixture.h"

namespace bv::test {
namespace {

constexpr const char* kList = "Canvas/VehicleLevels";

class VehicleLevelsListTest : public MenusTest {
 protected:
  void openList() {
    std::ifstream file(sourceRoot() / "data" / "scenes" / "vehicle_levels.json");
    std::stringstream text;
    text << file.rdbuf();
    ASSERT_TRUE(rt().loadSceneJson(Json::parse(text.str()), "vehicle_levels.json")) << lastLine();
    rt().advanceFrames(1);
  }
  std::string level(int n) { return std::string(kList) + "/Levels/List/Level" + std::to_string(n); }
  std::string selection() { return textOf(std::string(kList) + "/Selection"); }
};

TEST_F(VehicleLevelsListTest, EachModesProgressKeyOpensItsLevelsAndSelectsTheHighest) {
  settings().setInt("UnlockLevels2", 4);  // mode 3: three levels won
  openList();
  EXPECT_EQ(selection(), "MODE 3 BOAT, LEVEL 4");
  EXPECT_TRUE(canTap(level(4)));
  EXPECT_FALSE(canTap(level(5)));
  EXPECT_FALSE(shown(level(4) + "/Lock"));
  EXPECT_TRUE(shown(level(5) + "/Lock"));
  tapButton(level(2));
  EXPECT_EQ(selection(), "MODE 3 BOAT, LEVEL 2");

  // Mode 5 has no key yet: only its first level is open.
  tapButton(std::string(kList) + "/Modes/Mode5");
  EXPECT_EQ(selection(), "MODE 5 TRUCK, LEVEL 1");
  EXPECT_TRUE(canTap(level(1)));
  EXPECT_FALSE(canTap(level(2)));
  EXPECT_TRUE(shown(level(2) + "/Lock"));
  component<VehicleLevelsList>(kList).SelectLevel(3);  // a locked level is not taken
  EXPECT_EQ(selection(), "MODE 5 TRUCK, LEVEL 1");

  tapButton(std::string(kList) + "/Levels/Play");
  EXPECT_EQ(game().currentMode, 5);
  EXPECT_EQ(game().CurrentLevel, 1);
}

TEST_F(VehicleLevelsListTest, AKeyOutsideTheLevelsIsClampedAndAnUnlockedListOpensAll) {
  settings().setInt("UnlockLevels5", 99);  // mode 6
  settings().setInt("UnlockLevels6", -3);  // mode 7
  openList();
  tapButton(std::string(kList) + "/Modes/Mode6");
  EXPECT_EQ(selection(), "MODE 6 HELICOPTER, LEVEL 20");
  EXPECT_TRUE(canTap(level(20)));
  tapButton(std::string(kList) + "/Modes/Mode7");
  EXPECT_EQ(selection(), "MODE 7 BIKE, LEVEL 1");
  EXPECT_FALSE(canTap(level(2)));

  auto& list = component<VehicleLevelsList>(kList);
  list.Locked = false;
  list.SelectMode(7);
  EXPECT_TRUE(canTap(level(20)));
  EXPECT_FALSE(shown(level(20) + "/Lock"));
}

}  // namespace
}  // namespace bv::test
