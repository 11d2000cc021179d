// The creature's head hit box: a touch hurts the player, staying inside catches the player and
// fails the level through the black-screen sequence, whatever is missing from the scene.

#include "enemies/enemy_hit_box.h"

#include <gtest/gtest.h>

#include "enemies_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/sphere_collider.h"

namespace bv::enemies::testing {
namespace {

class HitBoxTest : public EnemiesTest {
 protected:
  // A jaws trigger standing at `at` with its fail-sequence objects.
  EnemyHitBox& jaws(Vector3 at, bool withSceneObjects = true) {
    GameObject& head = runtime.createObject("Jaws");
    head.transform().setPosition(at);
    auto* trigger = head.addComponent<SphereCollider>();
    trigger->setRadius(1.0f);
    trigger->setTrigger(true);
    auto* sound = head.addComponent<audio::AudioSource>();
    sound->playOnAwake = false;
    auto bite = std::make_shared<audio::AudioClip>();
    bite->length = 1.0f;
    sound->setClip(bite);
    auto* box = head.addComponent<EnemyHitBox>();
    box->clip = sound;
    if (withSceneObjects) {
      box->Cam = &hidden("FailCam");
      box->blackScreen = &hidden("FailBlack");
      box->femaleEnd = &hidden("FemaleEnd");
    }
    return *box;
  }
  GameObject& hidden(const std::string& name) {
    GameObject& o = runtime.createObject(name);
    o.setActive(false);
    return o;
  }
  bool failed() { return game().isLoose() && level->isComplete; }
};

TEST_F(HitBoxTest, ATouchHurtsOnceAndStayingCatchesThePlayerAndFailsTheLevel) {
  buildLevel({0, 0, 30}, 2);
  EnemyHitBox& box = jaws({0, 1, 0});
  frames(2);
  movePlayer({0, 0, 0.5f});
  // One physics step: the touch alone.
  for (int i = 0; i < 20 && player.controller->hitpoints == 900.0f; ++i) {
    runtime.tick(runtime.time().fixedDeltaTime());
  }
  EXPECT_EQ(player.controller->hitpoints, 900.0f - EnemyHitBox::kTouchDamage);
  EXPECT_TRUE(box.clip->isPlaying());
  frames(3);  // still inside at later steps: caught

  EXPECT_FALSE(player.root->activeSelf());
  EXPECT_EQ(healthBar->fillAmount(), 0.0f);
  EXPECT_TRUE(box.Cam->activeSelf());
  EXPECT_LT(Vector3::distance(box.Cam->transform().position(), {5, 4, 5}), 1e-4f);
  EXPECT_EQ(player.controller->hitpoints, 900.0f - EnemyHitBox::kTouchDamage);

  // The sequence runs in real time: the paused game does not hold it up.
  runtime.time().setTimeScale(0.0f);
  seconds(0.6);
  EXPECT_TRUE(box.blackScreen->activeSelf());
  EXPECT_EQ(hudGroup->alpha(), 0.0f);
  seconds(1.0);
  EXPECT_FALSE(box.blackScreen->activeSelf());
  EXPECT_TRUE(box.femaleEnd->activeSelf());
  EXPECT_FALSE(game().isLoose());
  seconds(2.0);
  EXPECT_EQ(hudGroup->alpha(), 1.0f);
  EXPECT_TRUE(hudGroup->interactable);
  EXPECT_TRUE(game().isLoose());
  runtime.time().setTimeScale(1.0f);
  seconds(1.0);
  EXPECT_TRUE(failed());
}

TEST_F(HitBoxTest, TheFailureLandsWithoutCameraScreensOrEndObjectAndAfterTheCreatureIsGone) {
  buildLevel({0, 0, 30}, 2);
  EnemyHitBox& box = jaws({0, 1, 0}, false);
  Ref<GameObject> head(&box.gameObject());
  frames(2);
  movePlayer({0, 0, 0.5f});
  frames(5);
  EXPECT_FALSE(player.root->activeSelf());
  runtime.destroy(head.get());  // the creature is removed during the sequence
  seconds(4.5);
  EXPECT_FALSE(head);
  EXPECT_TRUE(failed());
}

TEST_F(HitBoxTest, OnlyTheFirstHitBoxOfAnObjectStays) {
  buildLevel({0, 0, 30}, 2);
  EnemyHitBox& box = jaws({0, 1, 0});
  box.gameObject().addComponent<EnemyHitBox>();
  box.gameObject().addComponent<EnemyHitBox>();
  frames(2);
  EXPECT_EQ(box.gameObject().getComponents<EnemyHitBox>().size(), 1u);
  EXPECT_EQ(box.gameObject().getComponent<EnemyHitBox>(), &box);
}

}  // namespace
}  // namespace bv::enemies::testing
