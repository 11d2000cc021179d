/*
 * Particle systems, lines and trails are driven by a Runtime whose clock the tests advance by
 * hand. Because every frame of the fixture lasts 0.02 s, births, deaths and the ageing of trail
 * points can be counted in frames and checked exactly. The particle tests cover the life of a
 * system from play through stop to the last particle's death, along with caps, pausing, children
 * and activation. The line and trail tests check stored points, their coordinate space and when
 * they are dropped.
 */
#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/register_render_types.h"
#include "platform/render/trail_renderer.h"

namespace bv::render {
namespace {

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRenderTypes();
    runtime.time().setTargetFrameRate(50);  // frames of exactly 0.02 s
  }
  // The system starts playing as soon as it is added, before the caller can set any field. Tests
  // that need a start with their own settings stop it first and then call play().
  ParticleSystem& makeSystem(const std::string& name = "Sparks") {
    auto* system = runtime.createObject(name).addComponent<ParticleSystem>();
    return *system;
  }
  Runtime runtime;
};

TEST_F(EffectsTest,
       NonLoopingSystemStopsEmittingAfterItsDurationAndPlayingWhenItsLastParticleDies) {
  ParticleSystem& system = makeSystem();
  system.loop = false;
  system.duration = 1.0f;
  system.startLifetime = 0.5f;
  system.emissionRate = 10.0f;
  system.play();
  EXPECT_TRUE(system.isPlaying());

  runtime.advanceFrames(49);  // 0.98 s
  EXPECT_TRUE(system.isEmitting());
  runtime.advanceFrames(1);  // 1.00 s
  EXPECT_FALSE(system.isEmitting());
  EXPECT_TRUE(system.isPlaying());
  EXPECT_EQ(10, system.totalEmitted());
  // One particle is born every 0.1 s and lives 0.5 s. At 1.0 s those born at 0.6, 0.7, 0.8, 0.9
  // and 1.0 remain, while the one from 0.5 has just died.
  EXPECT_EQ(5, system.particleCount());  // those born in the last 0.5 s

  runtime.advanceFrames(24);  // 1.48 s: the last particle, born at 1.0 s, lives on
  EXPECT_TRUE(system.isPlaying());
  runtime.advanceFrames(1);  // 1.50 s
  EXPECT_FALSE(system.isPlaying());
  EXPECT_TRUE(system.isStopped());
  EXPECT_EQ(10, system.totalEmitted());
}

TEST_F(EffectsTest, BurstComesAtEachStartOnlyAndStaysWithinTheCap) {
  ParticleSystem& system = makeSystem();
  system.playOnAwake = false;
  system.loop = false;
  system.emissionRate = 0.0f;
  system.startLifetime = 0.1f;
  system.duration = 0.05f;
  system.burst = 6;
  system.maxParticles = 4;
  system.stop(false, true);  // it played on awake, before the burst was set
  system.play();
  // The burst comes within play() itself, before any frame runs, and the cap cuts the 6 down to 4.
  EXPECT_EQ(4, system.particleCount());  // the burst, capped
  system.play();                         // already playing: no second burst
  EXPECT_EQ(4, system.totalEmitted());
  runtime.advanceFrames(10);  // 0.2 s: the burst has died and the system stopped
  EXPECT_TRUE(system.isStopped());
  system.play();
  // The total carries on across restarts: 4 from the first burst and 4 from this one.
  EXPECT_EQ(8, system.totalEmitted());
  // Death times are what a front end ages the particles by.
  ASSERT_EQ(4u, system.deathTimes().size());
  EXPECT_NEAR(system.clock() + 0.1, system.deathTimes().front(), 1e-6);
}

TEST_F(EffectsTest, LoopingSystemPlaysUntilStoppedThenItsParticlesDieOut) {
  ParticleSystem& system = makeSystem();
  system.startLifetime = 1.0f;
  system.emissionRate = 20.0f;
  system.maxParticles = 15;
  system.duration = 0.5f;
  // At 20 per second and a lifetime of 1 s about 20 would be alive, so the cap of 15 decides. The
  // duration of 0.5 s passes several times without ending the system, because it loops.
  runtime.advance(3.0);  // plays on awake
  EXPECT_TRUE(system.isPlaying());
  EXPECT_EQ(15, system.particleCount());  // capped

  // Stopping ends emission only. Until the last particle dies the system is neither playing nor
  // stopped, which the two checks below pin down.
  system.stop();
  EXPECT_FALSE(system.isPlaying());
  EXPECT_FALSE(system.isStopped());  // particles still alive
  long long emitted = system.totalEmitted();
  // Slightly more than one lifetime, so even a particle born right before the stop is dead.
  runtime.advance(1.02);
  EXPECT_EQ(emitted, system.totalEmitted());
  EXPECT_TRUE(system.isStopped());
}

TEST_F(EffectsTest, ParticleCountsAndRatesAreLimitedWithAWarning) {
  struct Case {
    int maxParticles;
    float rate;
    int count;  // after 1 s, lifetime 5 s
    bool warned;
  };
  // With a lifetime of 5 s nothing dies within the second, so the count is rate times time,
  // limited by the cap. A negative cap or rate gives 0 with a warning; 10 per second under a cap
  // of 1000 gives 10 without one.
  for (const Case& c : {Case{2147483647, 3e38f, ParticleSystem::kMaxParticles, true},
                        Case{-5, 10.0f, 0, true}, Case{1000, -1.0f, 0, true},
                        Case{200, 1e6f, 200, true}, Case{1000, 10.0f, 10, false}}) {
    SCOPED_TRACE(c.maxParticles);
    Runtime r;
    GameObject& object = r.createObject("Sparks");
    // While the object is inactive the system doesn't start, so the case's values are in place
    // when it plays on activation.
    object.setActive(false);
    auto& system = *object.addComponent<ParticleSystem>();
    system.maxParticles = c.maxParticles;
    system.emissionRate = c.rate;
    object.setActive(true);
    // The tiny extra time makes sure that a particle due at exactly 1 s is counted despite
    // rounding.
    r.advance(1.0 + 1e-6);
    EXPECT_EQ(system.particleCount(), c.count);
    EXPECT_EQ(r.log().contains("ParticleSystem: maxParticles"), c.warned);
    // The largest int, asked for on top of the particles already alive: a plain sum of the two
    // could overflow, yet the limit has to hold.
    system.emit(2147483647);
    EXPECT_LE(system.particleCount(), ParticleSystem::kMaxParticles);
  }
}

TEST_F(EffectsTest, EmitPausePlayAndTimeScale) {
  ParticleSystem& system = makeSystem();
  system.stop();  // it played on awake
  system.startLifetime = 1.0f;
  // Emitting by hand works on a stopped system and doesn't set it playing.
  system.emit(3);
  EXPECT_EQ(3, system.particleCount());
  EXPECT_FALSE(system.isPlaying());

  runtime.time().setTimeScale(0.0f);
  runtime.advance(5.0);
  EXPECT_EQ(3, system.particleCount());  // frozen with game time
  runtime.time().setTimeScale(1.0f);
  runtime.advance(1.02);
  EXPECT_EQ(0, system.particleCount());

  system.emissionRate = 10.0f;
  system.play();
  runtime.advanceFrames(25);
  system.pause();
  float at = system.time();
  runtime.advanceFrames(25);
  EXPECT_FLOAT_EQ(at, system.time());
  system.play();  // resumes, does not restart
  runtime.advanceFrames(1);
  // A restart would put the time back near zero and fail this check.
  EXPECT_GT(system.time(), at);
}

TEST_F(EffectsTest, PlayWithChildrenAndActivation) {
  ParticleSystem& parent = makeSystem("Blood");
  auto& child = runtime.createObject("Drops", &parent.transform());
  auto* drops = child.addComponent<ParticleSystem>();
  parent.stop();  // both played on awake
  EXPECT_FALSE(drops->isPlaying());
  drops->playOnAwake = false;

  // Passing false leaves the children out; by default play() and stop() reach them too.
  parent.play(false);
  EXPECT_FALSE(drops->isPlaying());
  parent.stop();
  parent.play();
  EXPECT_TRUE(parent.isPlaying());
  // Playing through the parent ignores the child's playOnAwake, which matters only when an object
  // becomes active.
  EXPECT_TRUE(drops->isPlaying());

  // Switching the object off stops and clears; back on plays when asked to on awake.
  runtime.advance(1.0);
  ASSERT_GT(drops->particleCount(), 0);
  child.setActive(false);
  EXPECT_FALSE(drops->isPlaying());
  EXPECT_EQ(0, drops->particleCount());
  drops->playOnAwake = true;
  child.setActive(true);
  EXPECT_TRUE(drops->isPlaying());
  EXPECT_EQ(0.0f, drops->time());
}

TEST_F(EffectsTest, LinePositionsInWorldAndLocalSpace) {
  auto& tracer = runtime.createObject("Tracer");
  auto* line = tracer.addComponent<LineRenderer>();
  line->setPositionCount(2);
  EXPECT_TRUE(line->setPosition(0, {1, 2, 3}));
  EXPECT_TRUE(line->setPosition(1, {4, 5, 6}));
  // Two positions allow the indices 0 and 1. Index 2 is refused and logged, and the line doesn't
  // grow to fit it.
  EXPECT_FALSE(line->setPosition(2, {7, 8, 9}));
  EXPECT_TRUE(runtime.log().contains("position index 2 is out of range (2 positions)"));
  EXPECT_EQ(Vector3(4, 5, 6), line->getPosition(1));
  EXPECT_EQ(Vector3::zero(), line->getPosition(-1));

  // Growing keeps the existing points and fills the new one with zero; shrinking drops points from
  // the end.
  line->setPositionCount(3);
  EXPECT_EQ((std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}, {0, 0, 0}}), line->positions());
  line->setPositionCount(1);
  EXPECT_EQ(1, line->positionCount());

  tracer.transform().setPosition({10, 0, 0});
  EXPECT_EQ(Vector3(1, 2, 3), line->worldPosition(0));
  // The stored point stays (1, 2, 3) and is now read relative to the object at x = 10, which gives
  // x = 11.
  line->useWorldSpace = false;
  EXPECT_EQ(Vector3(11, 2, 3), line->worldPosition(0));
}

TEST_F(EffectsTest, LineFromSceneData) {
  Json scene = Json::parse(R"({"objects": [{"name": "Beam", "components": [
      {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 5]], "startWidth": 0.02}]}]})");
  ASSERT_TRUE(runtime.loadSceneJson(scene, "beam.json"));
  auto* line = runtime.find("Beam")->getComponent<LineRenderer>();
  EXPECT_EQ(2, line->positionCount());
  EXPECT_EQ(Vector3(0, 0, 5), line->getPosition(1));
  EXPECT_FLOAT_EQ(0.02f, line->startWidth);
}

TEST_F(EffectsTest, TrailRecordsMovementAndForgetsOldPoints) {
  auto& bullet = runtime.createObject("Bullet");
  auto* trail = bullet.addComponent<TrailRenderer>();
  trail->time = 0.1f;
  trail->minVertexDistance = 0.5f;

  // One frame runs per move, so that each position is seen by the trail; every move of 1 exceeds
  // the minimum distance of 0.5.
  for (int i = 0; i < 4; ++i) {
    bullet.transform().setPosition({0, 0, static_cast<float>(i)});
    runtime.advanceFrames(1);
  }
  EXPECT_EQ((std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}), trail->positions());

  bullet.transform().setPosition({0, 0, 3.2f});  // closer than minVertexDistance
  runtime.advanceFrames(1);
  EXPECT_EQ(4, trail->positionCount());

  // The points were recorded in frames 1 to 4 and this ends at frame 8. Their ages are 0.14, 0.12,
  // 0.10 and 0.08 s, and only those above 0.1 are dropped.
  runtime.advanceFrames(3);  // the first points are now older than 0.1 s
  EXPECT_EQ((std::vector<Vector3>{{0, 0, 2}, {0, 0, 3}}), trail->positions());

  // With emitting off the move to z = 9 leaves no point, but the old ones go on ageing and are
  // gone after 0.2 s.
  trail->emitting = false;
  bullet.transform().setPosition({0, 0, 9});
  runtime.advanceFrames(10);
  EXPECT_EQ(0, trail->positionCount());

  trail->emitting = true;
  runtime.advanceFrames(1);
  trail->clear();
  EXPECT_EQ(0, trail->positionCount());
}

}  // namespace
}  // namespace bv::render
