#pragma once
// ParticleSystem: the state of an emitter, simulated as a count of live particles over
// time (no positions). While playing it emits `emissionRate` particles per second from
// `startDelay` on, each living `startLifetime` seconds, at most `maxParticles` at once.
// A looping system emits until stopped. A non-looping one stops emitting `duration`
// seconds after its delay and stops playing once its last particle has died.
//
// Contract: simulated by the RenderSystem's animate step, in game time (real time with
// `useUnscaledTime`) times `simulationSpeed`. play() on a playing system does nothing; on a
// paused one it resumes; otherwise it starts over at time 0. stop() ends emission at once
// and lets live particles die out (or removes them with `clear`). emit(n) adds n particles
// whether playing or not. Activating the object plays it when `playOnAwake`; deactivating
// stops and clears it. `withChildren` applies the call to the active systems below too.
// Main thread only.
//
// The look (what a front end draws for each live particle) is state too: every particle
// leaves the emitter along `direction` within a cone of `spread` degrees at `startSpeed`,
// falls with `gravity`, grows from `startSize` to `endSize` and fades from `startColor` to
// `endColor` over its life, drawn as cell `sheetCell` of `texture` (a sheet of
// `sheetColumns` x `sheetRows` sprites). Positions are worked out from each particle's age
// and its emission index, so the simulation stays a count.

#include <array>
#include <deque>

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace bv::render {

class Texture;

// How a particle's sprite blends: smoke and blood cover what is behind them, fire and sparks
// add light to it.
enum class ParticleBlend { Alpha, Additive };
inline std::array<const char*, 2> bvEnumNames(ParticleBlend) { return {"Alpha", "Additive"}; }

// Billboard faces the camera; Stretched lies along the particle's motion (sparks, tracers);
// Flat lies in the emitter's XZ plane (shock rings, splashes on a surface).
enum class ParticleShape { Billboard, Stretched, Flat };
inline std::array<const char*, 3> bvEnumNames(ParticleShape) {
  return {"Billboard", "Stretched", "Flat"};
}

class ParticleSystem : public Behaviour {
  BV_COMPONENT(ParticleSystem, Behaviour)
 public:
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  float startLifetime = 5.0f;
  // Clamped to 0..kMaxEmissionRate and 0..kMaxParticles (a warning when a scene asks for more).
  static constexpr float kMaxEmissionRate = 100000.0f;
  static constexpr int kMaxParticles = 100000;
  float emissionRate = 10.0f;
  int maxParticles = 1000;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;
  // Particles emitted at once each time the system starts playing.
  int burst = 0;

  // Look.
  Vector3 direction{0.0f, 1.0f, 0.0f};  // local axis particles leave along
  float spread = 180.0f;                // cone half angle, degrees (180: every way)
  float startSpeed = 0.0f;              // metres per second
  float speedVariation = 0.5f;          // each particle's speed is startSpeed x (1 - v .. 1)
  float gravity = 0.0f;                 // metres per second squared downwards (negative rises)
  float emitRadius = 0.0f;              // particles start within this distance of the emitter
  float startSize = 0.12f;
  float endSize = 0.12f;
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  ParticleBlend blend = ParticleBlend::Alpha;
  ParticleShape shape = ParticleShape::Billboard;
  AssetRef<Texture> texture;  // none: a soft round dot
  int sheetColumns = 1;
  int sheetRows = 1;
  int sheetCell = 0;  // row by row from the top left

  void play(bool withChildren = true);
  void stop(bool withChildren = true, bool clear = false);
  void pause(bool withChildren = true);
  void clear(bool withChildren = true);
  void emit(int count);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  // Not playing or paused, and no particle left.
  bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
  bool isEmitting() const;
  bool isAlive() const { return isPlaying() || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Particles emitted since the component was made (tests read it).
  long long totalEmitted() const { return totalEmitted_; }
  // Seconds since play() started the system.
  float time() const { return static_cast<float>(time_); }
  // The simulation clock particles' death times are measured on, and those death times
  // (oldest first): a particle's age is clock() - (death - startLifetime). The i-th live
  // particle is the (totalEmitted() - particleCount() + i)-th ever emitted.
  double clock() const { return clock_; }
  const std::deque<double>& deathTimes() const { return particles_; }

  // One simulation step of `deltaTime` seconds (before simulationSpeed); RenderSystem.
  void simulate(double deltaTime);

  void onEnable() override;
  void onDisable() override;
  static void reflect(TypeBuilder<ParticleSystem>& t);

 private:
  enum class State { Stopped, Playing, Paused };
  template <class F>
  void each(bool withChildren, F&& call);
  void spawn(long long count);
  void clampLimits();

  State state_ = State::Stopped;
  double time_ = 0.0;          // playback time since play()
  double clock_ = 0.0;         // simulation clock that particle deaths are measured on
  double emissionDebt_ = 0.0;  // fractional particles owed to the emission rate
  long long totalEmitted_ = 0;
  std::deque<double> particles_;  // death times on clock_, oldest first
};

}  // namespace bv::render
