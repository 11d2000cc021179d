/*
 * Checks how the Animation component plays named clips: how long they run, what holds or replaces
 * them, when their events fire and which clip data is refused. Clips are written as JSON, turned
 * into assets by the shared fixture and added to a component on a runtime object. The tests then
 * advance the runtime and read the clip's state, or the calls noted by an EventSpy on the same
 * object. Frames last 0.02 s, so times in the data convert directly to the frame counts expected
 * here.
 */
#include "animation_test_support.h"
#include "platform/animation/animation.h"

namespace bv::animation::test {
namespace {

class ClipTest : public AnimationTest {
 protected:
  // Builds an object with three clips: a short one with an event at its end, a long one and a
  // looping one. The spy sits on the same object as the Animation so that it receives the events;
  // spy is null until this runs or a test sets it.
  Animation& makeGun() {
    auto& gun = runtime.createObject("Gun");
    spy = gun.addComponent<EventSpy>();
    auto* animation = gun.addComponent<Animation>();
    animation->addClip(asset<AnimationClip>(
        R"({"type": "AnimationClip", "name": "fire", "length": 0.5,
            "events": [{"time": 1.0, "normalized": true, "function": "ColliderEnable"}]})"));
    animation->addClip(
        asset<AnimationClip>(R"({"type": "AnimationClip", "name": "reload", "length": 2.0})"));
    animation->addClip(asset<AnimationClip>(
        R"({"type": "AnimationClip", "name": "idle", "length": 1.0, "wrapMode": "Loop"})"));
    return *animation;
  }
  // Frames until the clip stops playing.
  int framesPlaying(Animation& animation, const std::string& name) {
    int frames = 0;
    // The cap ends the loop for a clip that never stops, such as "idle", so a mistake shows up as
    // a wrong count and not as a hanging test.
    while (animation.isPlaying(name) && frames < 10000) {
      runtime.advanceFrames(1);
      ++frames;
    }
    return frames;
  }
  EventSpy* spy = nullptr;
};

TEST_F(ClipTest, AClipPlaysForItsLengthOverItsSpeedInGameTime) {
  Animation& gun = makeGun();
  struct Case {
    float speed;
    float timeScale;
    int frames;  // at 50 frames per second
  };
  // Frames are 0.5 s / (speed × time scale) / 0.02 s, rounded up to whole frames. Speed 2 gives
  // 12.5 and so 13, speed 4 gives 6.25 and so 7, and half the time scale doubles 25 to 50.
  const Case cases[] = {
      {1.0f, 1.0f, 25}, {2.0f, 1.0f, 13}, {0.5f, 1.0f, 50}, {1.0f, 0.5f, 50}, {4.0f, 1.0f, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + ", time scale " +
                 std::to_string(c.timeScale));
    runtime.time().setTimeScale(c.timeScale);
    gun.setSpeed("fire", c.speed);
    ASSERT_TRUE(gun.play("fire"));
    EXPECT_TRUE(gun.isPlaying());
    EXPECT_EQ(c.frames, framesPlaying(gun, "fire"));
    EXPECT_FALSE(gun.isPlaying());
  }
  EXPECT_FLOAT_EQ(0.5f, gun.clipLength("fire"));
  EXPECT_FLOAT_EQ(4.0f, gun.speed("fire"));  // speed stays with the clip
  // At speed 2 the last frame carries the clip from 0.48 to 0.52, past its end at 0.5. An event
  // placed exactly on the end must still fire in that frame.
  EXPECT_EQ(5u, spy->calls.size());          // the end event of every run came
}

TEST_F(ClipTest, TimeScaleZeroAndSwitchingOffHoldTheClip) {
  Animation& gun = makeGun();
  gun.play("reload");
  runtime.advanceFrames(10);
  runtime.time().setTimeScale(0.0f);
  // The runtime runs on for 5 s while game time stands still, so the clip must stay at the 0.2 s
  // reached in the first 10 frames.
  runtime.advance(5.0);
  EXPECT_TRUE(gun.isPlaying("reload"));
  EXPECT_NEAR(0.2f, gun.time("reload"), 1e-5f);
  runtime.time().setTimeScale(1.0f);
  gun.setEnabled(false);
  runtime.advance(5.0);
  EXPECT_NEAR(0.2f, gun.time("reload"), 1e-5f);
  gun.setEnabled(true);
  // Playback resumes where it was held: 2.0 - 0.2 leaves 1.8 s, which is 90 frames. A restart
  // would take 100.
  EXPECT_EQ(90, framesPlaying(gun, "reload"));
}

TEST_F(ClipTest, PlayStopsTheOthersAndDoesNotRewindAPlayingClip) {
  Animation& gun = makeGun();
  gun.play("reload");
  runtime.advanceFrames(10);
  // Playing a clip that is already running leaves its position at 0.2 s instead of going back to
  // 0.
  gun.play("reload");
  EXPECT_NEAR(0.2f, gun.time("reload"), 1e-5f);

  gun.play("idle");
  EXPECT_FALSE(gun.isPlaying("reload"));
  EXPECT_TRUE(gun.isPlaying("idle"));
  runtime.advance(3.3);
  EXPECT_TRUE(gun.isPlaying("idle"));  // a looping clip plays on
  // time() gives the position within the current pass: 3.3 s into a clip of 1 s is 0.3.
  EXPECT_NEAR(0.3f, gun.time("idle"), 1e-4f);

  gun.stop();
  EXPECT_FALSE(gun.isPlaying());
  // An unknown name is reported through the return value and a log line that names the object and
  // the clip.
  EXPECT_FALSE(gun.play("missing"));
  EXPECT_TRUE(runtime.log().contains("Animation on 'Gun': no clip named 'missing'"));
}

TEST_F(ClipTest, EventsComeOncePerPassAndMayPlayTheNextClip) {
  // Uses its own object with a single clip, so the spy holds nothing but the calls of "swing".
  auto& gun = runtime.createObject("Bullet");
  spy = gun.addComponent<EventSpy>();
  auto* animation = gun.addComponent<Animation>();
  animation->addClip(asset<AnimationClip>(
      R"({"type": "AnimationClip", "name": "swing", "length": 0.4, "wrapMode": "PingPong",
          "events": [{"time": 0.1, "function": "DropBulletPart", "argument": 1}]})"));
  animation->play("swing");
  runtime.advance(1.0);  // passes 0.1 at 0.1, 0.7 (on the way back), 0.9
  // Out and back takes 0.8 s, so the event at 0.1 comes again at 0.8 - 0.1 = 0.7 and at 0.8 + 0.1
  // = 0.9. Divided by 0.02 s, these are frames 5, 35 and 45.
  EXPECT_EQ((std::vector<std::string>{"DropBulletPart(1)@5", "DropBulletPart(1)@35",
                                      "DropBulletPart(1)@45"}),
            spy->calls);
}

TEST_F(ClipTest, DefaultClipPlaysAutomaticallyWhenSwitchedOn) {
  Json scene = Json::parse(R"({"objects": [{"name": "Door", "active": false, "components": [
      {"type": "Animation", "clip": {"type": "AnimationClip", "name": "open", "length": 1.0},
       "clips": [{"type": "AnimationClip", "name": "close", "length": 1.0}]}]}]})");
  ASSERT_TRUE(runtime.loadSceneJson(scene, "door.json"));
  GameObject* door = runtime.findIncludingInactive("Door");
  auto* animation = door->getComponent<Animation>();
  EXPECT_FALSE(animation->isPlaying());
  // Activation alone starts the default clip, with no call to play() and no frame in between.
  door->setActive(true);
  EXPECT_TRUE(animation->isPlaying("open"));
  // The default clip counts along with the one listed under "clips", so the total is 2.
  EXPECT_EQ(2, animation->clipCount());
  EXPECT_NE(nullptr, animation->getClip("close"));

  // A default clip given in code after the component was made is found too.
  auto* lid = runtime.createObject("Lid").addComponent<Animation>();
  lid->clip = asset<AnimationClip>(R"({"type": "AnimationClip", "name": "lift", "length": 1})");
  EXPECT_TRUE(lid->play());
  EXPECT_TRUE(lid->isPlaying("lift"));
}

TEST_F(ClipTest, ClipDataIsCheckedWhenLoaded) {
  // Each entry pairs faulty clip data with a part of the message it must cause. The event case is
  // out of range because time 2 lies beyond the length of 1.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type": "AnimationClip", "length": 1})", "a clip needs a name"},
      {R"({"type": "AnimationClip", "name": "x", "length": -1})", "length cannot be negative"},
      {R"({"type": "AnimationClip", "name": "x", "length": 1,
           "events": [{"time": 2, "function": "F"}]})",
       "events[0]: time 2"},
      {R"({"type": "AnimationClip", "name": "x", "wrapMode": "Sometimes"})", "unknown value"},
  };
  for (const auto& [json, expected] : cases) {
    // loadError() also fails the test if the data loads after all, so an empty message is not the
    // only sign of a missing check.
    std::string error = loadError(typeOf<AnimationClip>(), json);
    EXPECT_NE(std::string::npos, error.find(expected)) << error;
  }
}

}  // namespace
}  // namespace bv::animation::test
