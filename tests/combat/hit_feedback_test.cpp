// The HUD's fight feedback on the real player prefab: hit markers by what the shot did, the
// damage edge toward the attacker, the low-health warning, the magazine's states.
#include <gtest/gtest.h>

#include "combat/generic_shooter.h"
#include "combat/hit_feedback.h"
#include "combat/incoming_damage.h"
#include "combat/view_shake.h"
#include "combat_fixture.h"
#include "level/links/shot_target.h"
#include "platform/kits/fps_camera_pitch.h"
#include "platform/kits/fps_camera_shake.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bv::combat::testing {
namespace {

// Someone with a few hit points, dying when they run out.
class Mortal : public Behaviour, public ShotTarget {
  BV_COMPONENT(Mortal, Behaviour)
 public:
  float hitPoints = 50.0f;
  void Damage(float amount) { hitPoints -= amount; }
  // Exactly zero hit points already counts as dead.
  [[nodiscard]] bool isAlive() const override { return hitPoints > 0.0f; }
  // Damage is exposed under its string name, so it can be called by name as well as directly.
  static void reflect(TypeBuilder<Mortal>& t) { t.method("Damage", &Mortal::Damage); }
};

// Instantiates the player prefab owning only gun 0 and keeps pointers to its HUD, controller and
// pistol. Those pointers belong to the runtime, not to the fixture.
class HitFeedbackTest : public CombatTest {
 protected:
  void SetUp() override {
    registerType<Mortal>();
    ground();
    own(0);
    GameObject* prefab = runtime.prefab("prefabs/player.json");
    ASSERT_NE(prefab, nullptr);
    player = &runtime.instantiate(*prefab, Vector3{0, 0.1f, 0}, Quaternion::identity());
    seconds(0.8);
    hud = HitFeedback::Instance(runtime);
    ASSERT_NE(hud, nullptr);
    controller = runtime.findObjectOfType<playercontroller>();
    pistol = runtime.find("PlayerMain/Body/MainCamera/Weapons/Pistol")->getComponent<genericShooter>();
  }
  // The box is 4 wide and 4 high with its front face at z = 5.75 (6 minus half of 0.5), straight
  // ahead of the player, so a level shot meets it.
  Mortal& person(const std::string& tag) {
    GameObject& w = box("Person", {0, 1.5f, 6.0f}, {4, 4, 0.5f}, tag);
    return *w.addComponent<Mortal>();
  }
  // Holds the trigger until one round has gone.
  void shoot() {
    const int before = pistol->currentammo;
    script().hold("Fire1");
    // Stops in the frame the count changes, so the trigger is let go after one round. After 60
    // frames without a shot the loop gives up and the assertion below fails; that assertion leaves
    // only this helper, and the calling test carries on.
    for (int i = 0; i < 60 && pistol->currentammo == before; ++i) frames(1);
    script().release("Fire1");
    ASSERT_NE(before, pistol->currentammo);
  }
  // One of the marker's ticks stands for the whole marker.
  float tickAlpha() {
    return runtime.find("PlayerMain/FpsHud/Crosshair/HitMarker/TickNE")->getComponent<ui::Image>()->color.a;
  }
  std::string ammoState() { return runtime.find("PlayerMain/FpsHud/Feedback/AmmoState")->getComponent<ui::Text>()->text; }

  GameObject* player = nullptr;
  HitFeedback* hud = nullptr;
  playercontroller* controller = nullptr;
  genericShooter* pistol = nullptr;
};

TEST_F(HitFeedbackTest, AShotMarksABodyHitAHeadShotAndAKillAndTheMarkerFades) {
  Mortal& someone = person("Untagged");
  // The first shot leaves 70 - 40 = 30, still alive, so it reads as Body; the second leaves -10
  // and reads as Kill.
  someone.hitPoints = 70.0f;  // two pistol shots of 40
  shoot();
  EXPECT_EQ(ShotResult::Body, hud->lastShot());
  EXPECT_GT(tickAlpha(), 0.5f);
  seconds(0.5);
  EXPECT_EQ(0.0f, tickAlpha());

  shoot();
  EXPECT_EQ(ShotResult::Kill, hud->lastShot());
  // Shots at the dead, or at walls, leave the marker alone.
  seconds(0.5);
  // The target stays in place with -10 hit points, so this shot does hit it, yet the marker must
  // not light.
  shoot();
  EXPECT_EQ(0.0f, tickAlpha());

  someone.gameObject().setTag("Head");
  // Enough to survive another 40, since a deadly hit would read as Kill and hide the Head result.
  someone.hitPoints = 500.0f;
  seconds(0.5);
  shoot();
  EXPECT_EQ(ShotResult::Head, hud->lastShot());
}

TEST_F(HitFeedbackTest, DamageLightsTheEdgeTowardTheAttackerOrAllEdgesFaintlyWhenUnknown) {
  const Vector3 body = controller->transform().position();
  struct Case {
    Vector3 from;
    int lit;  // 0 left, 1 right, 2 ahead, 3 behind, -1 every edge faintly
  };
  for (Case c : {Case{{-10, 0, 0}, 0}, Case{{10, 0, 0}, 1}, Case{{0, 0, 10}, 2}, Case{{0, 0, -10}, 3},
                 Case{{0, 0, 0}, -1}}) {
    // Lets the edges lit by the previous case run out; without it they would fail the zero check
    // on the unlit edges.
    seconds(2.0);
    SCOPED_TRACE(c.lit);
    // The report comes before the damage it explains. The last case reports nothing, so its damage
    // has no known direction.
    if (c.lit >= 0) IncomingDamage::report(runtime, body + c.from);
    controller->Damage(10.0f);
    for (int edge = 0; edge < 4; ++edge) {
      if (c.lit < 0) {
        EXPECT_GT(hud->edgeLeft(edge), 0.0f);
        // Faint means started with less than half the usual time left, but still above zero.
        EXPECT_LT(hud->edgeLeft(edge), hud->damageSeconds * 0.5f);
      } else if (edge == c.lit) {
        // No frame runs between the damage and this check, so the full time must still be there.
        EXPECT_FLOAT_EQ(hud->damageSeconds, hud->edgeLeft(edge));
      } else {
        EXPECT_EQ(0.0f, hud->edgeLeft(edge));
      }
    }
  }
  // Health given back lights nothing.
  seconds(2.0);
  controller->AddHealth(10);
  for (int edge = 0; edge < 4; ++edge) EXPECT_EQ(0.0f, hud->edgeLeft(edge));
}

TEST_F(HitFeedbackTest, LowHealthWarnsUntilHealthComesBack) {
  GameObject* warning = runtime.findIncludingInactive("PlayerMain/FpsHud/Feedback/LowHealthText");
  auto* wash = runtime.find("PlayerMain/FpsHud/Feedback/LowHealth")->getComponent<ui::Image>();
  controller->Damage(controller->maxhitpoints * 0.5f);
  frames(1);
  EXPECT_FALSE(warning->activeSelf());
  EXPECT_EQ(0.0f, wash->color.a);
  // Together with the half already taken this makes 80 percent, leaving 20. The test therefore
  // places the warning's threshold somewhere between 50 and 20 percent without fixing it.
  controller->Damage(controller->maxhitpoints * 0.3f);
  frames(1);
  EXPECT_TRUE(warning->activeSelf());
  EXPECT_GT(wash->color.a, 0.0f);
  controller->AddHealth(static_cast<int>(controller->maxhitpoints));
  frames(1);
  EXPECT_FALSE(warning->activeSelf());
}

TEST_F(HitFeedbackTest, TheAmmunitionCountShowsReloadingEmptyAndNoAmmo) {
  person("Untagged").hitPoints = 1e9f;
  EXPECT_EQ("", ammoState());
  pistol->currentammo = 1;
  shoot();  // the last round: empty while the shot's clip plays, then an automatic reload
  EXPECT_EQ("EMPTY", ammoState());
  seconds(0.4);
  EXPECT_EQ("RELOADING", ammoState());
  seconds(2.0);
  EXPECT_EQ("", ammoState());
  pistol->currentammo = 0;
  // With reloading blocked and rounds still in reserve the text stays at EMPTY; once the reserve
  // is zero too it turns to NO AMMO.
  pistol->canreload = false;  // as if the reload could not start yet
  frames(1);
  EXPECT_EQ("EMPTY", ammoState());
  pistol->ammo = 0;
  frames(1);
  EXPECT_EQ("NO AMMO", ammoState());
}

TEST_F(HitFeedbackTest, ShotsKickTheViewAndBlastsShakeItButNotWhileTheBulletCameraFlies) {
  auto* pitch = runtime.findObjectOfType<kits::FpsCameraPitch>();
  auto* shake = runtime.findObjectOfType<kits::FpsCameraShake>();
  ASSERT_TRUE(pitch && shake);
  LevelManager& level = levelManager(3);
  GameObject& bulletCamera = runtime.createObject("LastBullet");
  bulletCamera.setActive(false);
  level.LastBullet = Ref<GameObject>(&bulletCamera);
  const Vector3 eye = shake->transform().position();

  for (bool flying : {false, true}) {
    SCOPED_TRACE(flying);
    bulletCamera.setActive(flying);
    seconds(1.0);  // the last kick has settled
    const float before = pitch->pitch();
    shoot();
    // One check serves both passes: with the bullet camera off the pitch must rise by more than
    // 0.5, with it on it must not.
    EXPECT_EQ(!flying, pitch->pitch() > before + 0.5f);
    seconds(1.0);
    shakeViewNear(runtime, eye + Vector3{3, 0, 0});
    EXPECT_EQ(!flying, shake->shaking());
  }
  // Far blasts leave the view alone.
  bulletCamera.setActive(false);
  seconds(1.0);
  shakeViewNear(runtime, eye + Vector3{0, 0, kBlastShakeReach + 1.0f});
  EXPECT_FALSE(shake->shaking());
}

}  // namespace
}  // namespace bv::combat::testing
