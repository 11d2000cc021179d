// The paint panel of the vehicle screen: previews, purchases for coins, rewarded unlocks.
#include "menus/custmization_script.h"
#include "menus_fixture.h"

namespace bv::test {
namespace {

constexpr const char* kScreen = "Canvas/VehicleSelection";
constexpr const char* kPaint = "Canvas/VehicleSelection/Paint";

class CustomizationTest : public MenusTest {
 protected:
  // Coins and the ownership of bikes 1 to 5 (keys Bikes0 to Bikes4) are written before the menus
  // load. Each tap on Right moves one bike on, so a bikeSteps of 1 opens the paints of bike 2.
  void openPaint(int coins, int bikeSteps = 0) {
    settings().setInt("Coins", coins);
    for (int i = 0; i < 5; ++i) settings().setInt("Bikes" + std::to_string(i), 1);
    loadMenus();
    tapButton("Canvas/MainMenu/Vehicles");
    for (int i = 0; i < bikeSteps; ++i) tapButton(std::string(kScreen) + "/Right");
    tapButton(std::string(kScreen) + "/Customize");
  }
  std::string paint(int n, const std::string& rest = "") {
    return std::string(kPaint) + "/Paint" + std::to_string(n) + (rest.empty() ? "" : "/" + rest);
  }
  menus::CustmizationScript& script() { return component<menus::CustmizationScript>(kScreen); }
  // Bikes are numbered from 1 but stored from 0. A material without a texture gives an empty name,
  // which avoids reading through null.
  std::string appliedTexture(int bike) {
    const auto& data = script().items[0].items[static_cast<size_t>(bike - 1)];
    return data.itemMaterial->mainTexture ? data.itemMaterial->mainTexture->name : "";
  }
};

TEST_F(CustomizationTest, OpeningShowsALockOnEveryPaintButTheFirstAndAVehicleNeverPaintedShowsPaintOne) {
  openPaint(0);
  EXPECT_TRUE(shown(kPaint));
  EXPECT_FALSE(shown(std::string(kScreen) + "/Left"));  // the screen's own buttons hide
  EXPECT_FALSE(shown(paint(1, "Lock")));
  for (int n = 2; n <= 4; ++n) EXPECT_TRUE(shown(paint(n, "Lock"))) << n;
  EXPECT_EQ(appliedTexture(1), "bike1_paint1");
}

TEST_F(CustomizationTest, ExactlyTwoThousandCoinsBuyAPaintAndItIsNeverChargedTwice) {
  openPaint(2000);
  tapButton(paint(3));
  EXPECT_EQ(appliedTexture(1), "bike1_paint3") << "a locked paint can be previewed";
  EXPECT_TRUE(shown(std::string(kPaint) + "/Buy"));
  EXPECT_FALSE(shown(std::string(kPaint) + "/Select"));
  tapButton(std::string(kPaint) + "/Buy");
  EXPECT_EQ(settings().getInt("Coins", -1), 0);
  EXPECT_EQ(settings().getInt("Bike1_textureno3", 0), 1);
  EXPECT_FALSE(shown(paint(3, "Lock")));
  EXPECT_FALSE(shown(std::string(kPaint) + "/Buy"));

  // With 0 coins a second purchase might be refused for lack of money and prove nothing, so the
  // balance is raised first. BuyTexture is called directly because the Buy button is hidden by
  // now.
  settings().setInt("Coins", 5000);
  script().BuyTexture();  // the paint on show is owned now
  EXPECT_EQ(settings().getInt("Coins", -1), 5000);

  tapButton(std::string(kPaint) + "/Select");
  // Bike1 holds the number of the paint in use, while Bike1_textureno3 above only records that
  // paint 3 is owned.
  EXPECT_EQ(settings().getInt("Bike1", 0), 3);
  EXPECT_FALSE(shown(kPaint));
  EXPECT_TRUE(shown(std::string(kScreen) + "/Left"));
}

TEST_F(CustomizationTest, TooFewCoinsBuyNothing) {
  // One coin short of the price. The key must be absent afterwards, not merely 0.
  openPaint(1999);
  tapButton(paint(2));
  tapButton(std::string(kPaint) + "/Buy");
  EXPECT_EQ(settings().getInt("Coins", -1), 1999);
  EXPECT_FALSE(settings().hasKey("Bike1_textureno2"));
  EXPECT_TRUE(shown(paint(2, "Lock")));
}

TEST_F(CustomizationTest, RewardedUnlockHoldsForThatVehicleAlone) {
  openPaint(0, 1);  // bike 2
  tapButton(paint(3));
  // Called directly, with no ad played. The unlock goes to the paint being previewed, and its key
  // names both the kind of vehicle and its number.
  script().RewardedVideoComplete();
  EXPECT_EQ(settings().getInt("Bike2_textureno3", 0), 1);
  EXPECT_FALSE(settings().hasKey("Bike1_textureno3"));
  EXPECT_FALSE(settings().hasKey("Car2_textureno3"));
  EXPECT_TRUE(shown(std::string(kPaint) + "/Select"));
}

TEST_F(CustomizationTest, MorePaintButtonsThanPaintsReadNothingBeyondTheCatalogue) {
  openPaint(3000);
  // Textures and sprites are cut to the same length so that the two lists still match entry by
  // entry.
  script().items[0].items[0].itemTextures.resize(2);
  script().items[0].items[0].itemTextureSprite.resize(2);
  // Paint 1 is on show and owned, so Select is available and closes the panel; reopening it then
  // fits the buttons to the two paints left.
  tapButton(std::string(kScreen) + "/Paint/Select");
  tapButton(std::string(kScreen) + "/Customize");  // reopened with the shorter catalogue
  EXPECT_TRUE(shown(paint(2)));
  EXPECT_FALSE(shown(paint(3)));
  EXPECT_FALSE(shown(paint(4)));
  script().SetTexture(4);  // even when asked in code, nothing beyond the catalogue is applied
  EXPECT_EQ(appliedTexture(1), "bike1_paint1");
}

}  // namespace
}  // namespace bv::test
