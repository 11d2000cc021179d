/*
 * Covers the aids to aiming: the crosshair that colours itself and requests automatic fire, the
 * assist that turns the view to an enemy, and the scope with its zoom. The crosshair follows a
 * line from the camera and passes its request on through the shared game().isFire, which the gun
 * then obeys without a button. The assist picks from the enemies that have come into range and
 * disables the pitch control while it holds the view. Tests mostly move objects and run a frame or
 * two, since these components react as frames pass.
 */
#include <gtest/gtest.h>

#include "combat/auto_aim.h"
#include "combat/check_enemy.h"
#include "combat/scope_items.h"
#include "combat/scope_slider.h"
#include "combat/set_auto_aim.h"
#include "combat_fixture.h"
#include "platform/kits/fps_camera_pitch.h"
#include "platform/ui/slider.h"
#include "progress/shared_keys.h"

namespace bv::combat::testing {
namespace {

// Builds an armed player with a crosshair whose line runs 50 units forward from the camera, and a
// wall 10 units ahead. Objects moved to 100 or 500 are therefore beyond the line's reach.
class CrosshairTest : public CombatTest {
 protected:
  void SetUp() override {
    ground();
    own(0);
    player = makePlayer({0, 0.1f, 0});
    gun = &addGun(player, "Gun");
    GameObject& hud = runtime.createObject("Crosshair");
    check = hud.addComponent<CheckEnemy>();
    check->crossHire = Ref<ui::Image>(hud.addComponent<ui::Image>());
    GameObject& scope = runtime.createObject("Scope");
    check->zoomImage = Ref<ui::Image>(scope.addComponent<ui::Image>());
    check->lineStart = Ref<Transform>(&player.camera->transform());
    GameObject& far = runtime.createObject("LineEnd", &player.camera->transform());
    far.transform().setLocalPosition({0, 0, 50});
    check->lineEnd = Ref<Transform>(&far.transform());
    target = &wall(10.0f);
    // Comes after the wiring, so the player starts with the camera line and the target in place.
    activate(player);
    seconds(0.7);
  }
  Player player;
  genericShooter* gun = nullptr;
  CheckEnemy* check = nullptr;
  DamageProbe* target = nullptr;
};

TEST_F(CrosshairTest, AutomaticFireFollowsTheLine) {
  settings().setInt(progress::kIsAutoFire, 1);
  GameObject& enemy = box("Enemy", {0, 1.85f, 100}, {2, 2, 0.5f});
  auto* agent = enemy.addComponent<EnemyAIAgent>();
  enemy.addComponent<DamageProbe>();
  frames(1);

  // On scenery: normal colours, no fire.
  frames(2);
  EXPECT_FALSE(game().isFire);
  EXPECT_EQ(check->crossHire->color, check->normalColor);

  // On the enemy: enemy colours and the gun fires by itself.
  target->gameObject().transform().setPosition({0, 1.85f, 100});
  enemy.transform().setPosition({0, 1.85f, 10});
  frames(2);
  EXPECT_TRUE(game().isFire);
  EXPECT_EQ(check->crossHire->color, check->onEnemyColor);
  EXPECT_EQ(check->zoomImage->color, check->onEnemyColor);
  seconds(0.5);
  // No button is held in this test, so a hit can only come from the automatic request.
  EXPECT_FALSE(enemy.getComponent<DamageProbe>()->damage.empty());

  // On nothing: the request stays; a dead creature counts as scenery.
  enemy.transform().setPosition({0, 1.85f, 500});
  frames(2);
  // An empty line resets the colour but leaves the request standing; only something on the line
  // that is not a living enemy withdraws it here.
  EXPECT_TRUE(game().isFire);
  EXPECT_EQ(check->crossHire->color, check->normalColor);
  agent->alive = false;
  enemy.transform().setPosition({0, 1.85f, 10});
  frames(2);
  EXPECT_FALSE(game().isFire);
  EXPECT_EQ(check->zoomImage->color, Color::white());
}

TEST_F(CrosshairTest, SwitchingAutomaticFireOffEndsTheRequest) {
  settings().setInt(progress::kIsAutoFire, 1);
  GameObject& enemy = box("Enemy", {0, 1.85f, 10}, {2, 2, 0.5f});
  // A hit box alone is enough to count as an enemy, without the agent used in the test above.
  enemy.addComponent<EnemyHitBox>();
  target->gameObject().transform().setPosition({0, 1.85f, 100});
  frames(2);
  ASSERT_TRUE(game().isFire);
  // The line leaves for the sky, then the player switches automatic fire off.
  enemy.transform().setPosition({0, 1.85f, 500});
  frames(2);
  ASSERT_TRUE(game().isFire);
  // The line is still empty, which by itself leaves the request standing, so only the setting can
  // end it.
  settings().setInt(progress::kIsAutoFire, 0);
  frames(1);
  EXPECT_FALSE(game().isFire);
  // Counted once the request is gone. A whole second would be ample time for further shots if the
  // gun were still firing.
  int rounds = gun->currentammo;
  seconds(1.0);
  EXPECT_EQ(gun->currentammo, rounds);
}

TEST_F(CrosshairTest, ALeftOverRequestIsClearedWhenTheLevelStarts) {
  game().isFire = true;
  GameObject& hud = runtime.createObject("Crosshair2");
  // None of its images or line ends are set, so it also has to start without them.
  hud.addComponent<CheckEnemy>();
  frames(1);
  EXPECT_FALSE(game().isFire);
}

// Puts the assist and the pitch control on one object under the camera. The assist is given that
// pitch control because the two would otherwise both turn the same view.
class AutoAimTest : public CombatTest {
 protected:
  void SetUp() override {
    ground();
    level = &levelManager(3);
    player = makePlayer({0, 0.1f, 0});
    level->PlayerMain = Ref<GameObject>(player.root);
    view = &runtime.createObject("View", &player.camera->transform());
    pitch = view->addComponent<kits::FpsCameraPitch>();
    assist = view->addComponent<AutoAim>();
    assist->c_r = Ref<kits::FpsCameraPitch>(pitch);
    activate(player);
    frames(2);
  }
  // The object gets no collider, so an enemy made here cannot itself block the line of sight to
  // another.
  SetAutoAim& enemy(const std::string& name, Vector3 at) {
    GameObject& e = runtime.createObject(name);
    e.transform().setPosition(at);
    return *e.addComponent<SetAutoAim>();
  }

  LevelManager* level = nullptr;
  Player player;
  GameObject* view = nullptr;
  kits::FpsCameraPitch* pitch = nullptr;
  AutoAim* assist = nullptr;
};

TEST_F(AutoAimTest, TurnsToTheNearestEnemyInRangeAndLetsGoWhenItLeaves) {
  SetAutoAim& far = enemy("Far", {0, 0, 25});
  // Exactly at the engagement distance of the body (the root stays at the origin).
  const Vector3 feet = player.body->transform().position();
  // Being listed at exactly 20 shows that the limit is inclusive, while Far at 25 stays out.
  SetAutoAim& edge = enemy("Edge", feet + Vector3{20, 0, 0});
  frames(2);
  EXPECT_FALSE(far.isadd);
  EXPECT_TRUE(edge.isadd);
  EXPECT_EQ(assist->ObjectEnemy.get(), &edge.gameObject());
  EXPECT_FALSE(pitch->enabled());
  // The assist looks 0.7 above the enemy's position and not at its feet.
  Vector3 toward = (edge.transform().position() + Vector3{0, 0.7f, 0} - view->transform().position()).normalized();
  EXPECT_NEAR(Vector3::dot(view->transform().forward(), toward), 1.0f, 1e-3f);

  // Behind the player but only 8 away: the choice goes by distance, not by where the view points,
  // and a new arrival makes the assist choose again.
  SetAutoAim& near = enemy("Near", {0, 0, -8});
  frames(2);
  EXPECT_EQ(assist->ObjectEnemy.get(), &near.gameObject());

  // A listed enemy that walks closer is not picked until the list changes.
  edge.transform().setPosition({3, 0, 0});
  frames(2);
  EXPECT_EQ(assist->ObjectEnemy.get(), &near.gameObject());

  // Switching an enemy off takes it off the list, which triggers a new choice; Edge is now the
  // only one left in range.
  near.gameObject().setActive(false);
  frames(1);
  EXPECT_EQ(assist->ObjectEnemy.get(), &edge.gameObject());
  // Out of range again, which empties the list, so the view must go back to the pitch control.
  edge.transform().setPosition({40, 0, 0});
  frames(2);
  EXPECT_EQ(assist->ObjectEnemy.get(), nullptr);
  EXPECT_TRUE(pitch->enabled());
}

TEST_F(AutoAimTest, AmongEqualDistancesTheFirstToEnterWinsAndModeThreeReachesFurther) {
  SetAutoAim& first = enemy("First", {0, 0, 10});
  // Lets First be listed before Second exists; with both 10 units away, the order of entry
  // decides.
  frames(1);
  SetAutoAim& second = enemy("Second", {0, 0, -10});
  frames(2);
  EXPECT_TRUE(second.isadd);
  EXPECT_EQ(assist->ObjectEnemy.get(), &first.gameObject());

  game().currentMode = 3;
  // 40 is beyond the usual 20 but within the 45 of this mode.
  SetAutoAim& distant = enemy("Distant", {40, 0, 0});
  frames(2);
  EXPECT_FLOAT_EQ(distant.AimDistance, 45.0f);
  EXPECT_TRUE(distant.isadd);
}

// The assist never holds the view on a wall: an enemy behind one is listed but not aimed at,
// and the one aimed at is let go when it goes behind one.
TEST_F(AutoAimTest, AimsOnlyAtAnEnemyInSightAndLetsGoOfOneThatGoesBehindAWall) {
  // The wall reaches 2 to either side at z = 4. The line to Hidden passes through its middle,
  // while the line to Open is already 4 to the side there and clears it.
  GameObject& wall = box("Wall", {0, 1, 4}, {4, 4, 0.5f});
  SetAutoAim& hidden = enemy("Hidden", {0, 0, 8});
  SetAutoAim& open = enemy("Open", {10, 0, 10});
  frames(2);
  EXPECT_TRUE(hidden.isadd);
  // Makes sure that Hidden, about 8 away against about 14, would win on distance, so only the wall
  // explains the choice of Open.
  EXPECT_LT(hidden.Distance, open.Distance);
  EXPECT_EQ(assist->ObjectEnemy.get(), &open.gameObject());
  // A shot's kick does not jolt a held view.
  const Vector3 held = view->transform().forward();
  pitch->kick(5.0f);
  frames(1);
  EXPECT_NEAR(Vector3::dot(view->transform().forward(), held), 1.0f, 1e-4f);

  box("Cover", {5, 1, 5}, {1, 4, 1});  // on the line to the open one
  frames(1);
  // Both enemies are still listed, but neither is in sight.
  EXPECT_EQ(assist->ObjectEnemy.get(), nullptr);
  EXPECT_TRUE(pitch->enabled());

  // Nobody enters or leaves the list here, so a change of sight alone must be enough for a new
  // choice.
  wall.setActive(false);  // the hidden one comes into sight
  frames(1);
  EXPECT_EQ(assist->ObjectEnemy.get(), &hidden.gameObject());
  EXPECT_FALSE(pitch->enabled());
}

class ScopeTest : public CombatTest {};

TEST_F(ScopeTest, TheSliderZoomsInAsItMovesUp) {
  GameObject& cameraObject = runtime.createObject("ScopeCamera");
  auto* camera = cameraObject.addComponent<render::Camera>();
  // The slider takes its start from the camera: 51 - 31 = 20. The same sum gives 51 - 10 = 41 and
  // 51 - 50 = 1 below.
  camera->fieldOfView = 31.0f;
  GameObject& sliderObject = runtime.createObject("Zoom");
  auto* slider = sliderObject.addComponent<ui::Slider>();
  auto* zoom = sliderObject.addComponent<ScopeSlider>();
  zoom->cam = {Ref<render::Camera>(camera)};
  zoom->slider = Ref<ui::Slider>(slider);
  frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 20.0f);
  slider->setValue(10.0f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 41.0f);
  slider->setValue(50.0f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 1.0f);
}

TEST_F(ScopeTest, AimingShowsTheScopeUnlessZoomedOut) {
  GameObject& items = runtime.createObject("ScopeItems");
  auto* scope = items.addComponent<ScopeItems>();
  GameObject& canvas = runtime.createObject("ScopeCanvas");
  GameObject& power = runtime.createObject("PlayerPower");
  scope->scopeCanvas = Ref<GameObject>(&canvas);
  scope->playerPower = Ref<GameObject>(&power);
  frames(1);
  // The canvas was created active, so the component itself must have hidden it in the first frame.
  EXPECT_FALSE(canvas.activeSelf());
  script().hold("Aim");
  frames(1);
  EXPECT_TRUE(canvas.activeSelf());
  EXPECT_FALSE(power.activeSelf());
  // Aim is still held, so zooming out has to win over the button and bring the power display back.
  ScopeItems::instance(runtime)->isZoomOut = true;
  frames(1);
  EXPECT_FALSE(canvas.activeSelf());
  EXPECT_TRUE(power.activeSelf());
}

}  // namespace
}  // namespace bv::combat::testing
