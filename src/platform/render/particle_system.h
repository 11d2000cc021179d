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

#include <deque>

#include "platform/core/component.h"

namespace bv::render {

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
