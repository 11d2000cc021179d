/*
 * Turns elapsed time into particle births and deaths. Playback calls mostly switch the state, and
 * simulate() acts on it: it moves the clock, drops particles that are due, then works out how many
 * the rate owes. Rate, burst and emit() all end in spawn(), which keeps the cap and the order of
 * death times. time_ restarts with play() and drives emission, while clock_ is never reset, so
 * particles from an earlier run still die on time.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"

namespace bv::render {

namespace {
// Frame times are sums of binary fractions: a step that lands on a boundary may miss it by
// rounding, so boundaries are taken this much early.
constexpr double kSlack = 1e-6;
}  // namespace

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
  t.field("duration", &ParticleSystem::duration)
      .field("loop", &ParticleSystem::loop)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("startDelay", &ParticleSystem::startDelay)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("simulationSpeed", &ParticleSystem::simulationSpeed)
      .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .field("burst", &ParticleSystem::burst)
      .field("direction", &ParticleSystem::direction)
      .field("spread", &ParticleSystem::spread)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("speedVariation", &ParticleSystem::speedVariation)
      .field("gravity", &ParticleSystem::gravity)
      .field("emitRadius", &ParticleSystem::emitRadius)
      .field("startSize", &ParticleSystem::startSize)
      .field("endSize", &ParticleSystem::endSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("blend", &ParticleSystem::blend)
      .field("shape", &ParticleSystem::shape)
      .field("texture", &ParticleSystem::texture)
      .field("sheetColumns", &ParticleSystem::sheetColumns)
      .field("sheetRows", &ParticleSystem::sheetRows)
      .field("sheetCell", &ParticleSystem::sheetCell);
}

template <class F>
void ParticleSystem::each(bool withChildren, F&& call) {
  if (!withChildren) {
    call(*this);
    return;
  }
  for (ParticleSystem* system : gameObject().getComponentsInChildren<ParticleSystem>()) {
    call(*system);
  }
  if (!gameObject().activeInHierarchy()) call(*this);  // children lookups skip inactive trees
}

// Resuming keeps time_ and the owed fraction and does not repeat the burst. The burst is spawned
// here, so it appears at once even when startDelay holds back the rate.
void ParticleSystem::play(bool withChildren) {
  each(withChildren, [](ParticleSystem& s) {
    if (s.state_ == State::Playing) return;
    bool restart = s.state_ == State::Stopped;
    if (restart) {
      s.time_ = 0.0;
      s.emissionDebt_ = 0.0;
    }
    s.state_ = State::Playing;
    if (restart && s.burst > 0) s.spawn(s.burst);
  });
}

void ParticleSystem::stop(bool withChildren, bool clear) {
  each(withChildren, [clear](ParticleSystem& s) {
    s.state_ = State::Stopped;
    if (clear) s.particles_.clear();
  });
}

void ParticleSystem::pause(bool withChildren) {
  each(withChildren, [](ParticleSystem& s) {
    if (s.state_ == State::Playing) s.state_ = State::Paused;
  });
}

void ParticleSystem::clear(bool withChildren) {
  each(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::emit(int count) {
  if (count > 0) spawn(count);
}

// Also true during startDelay, before the rate yields anything. A non-looping system with delay 1
// and duration 5 reports false from time 6.
bool ParticleSystem::isEmitting() const {
  return state_ == State::Playing && (loop || time_ + kSlack < startDelay + duration);
}

void ParticleSystem::clampLimits() {
  const int particles = std::clamp(maxParticles, 0, kMaxParticles);
  const float rate = std::max(0.0f, std::min(emissionRate, kMaxEmissionRate));  // NaN: 0
  if (particles == maxParticles && (rate == emissionRate || std::isnan(emissionRate))) return;
  logWarning("ParticleSystem: maxParticles " + std::to_string(maxParticles) + " and emissionRate " +
             std::to_string(emissionRate) + " are limited to 0.." + std::to_string(kMaxParticles) + " and 0.." +
             std::to_string(static_cast<int>(kMaxEmissionRate)) + " per second");
  maxParticles = particles;
  emissionRate = rate;
}

void ParticleSystem::spawn(long long count) {
  double death = clock_ + std::max(0.0f, startLifetime);
  // maxParticles may change after onEnable(), so it is clamped again. Room is negative when the
  // cap drops below the live count; nothing is added then.
  auto room = static_cast<long long>(std::clamp(maxParticles, 0, kMaxParticles)) -
              static_cast<long long>(particles_.size());
  count = std::min(count, room);
  if (count <= 0) return;
  // Kept sorted by death time: the lifetime may have changed since earlier particles.
  auto at = std::upper_bound(particles_.begin(), particles_.end(), death);
  // The whole batch shares one death time. With clock_ at 2, a lifetime cut from 5 to 1 gives
  // death 3, which goes ahead of an earlier particle due at 5; simulate() pops only from the
  // front, so it relies on this order.
  particles_.insert(at, static_cast<size_t>(count), death);
  totalEmitted_ += count;
}

void ParticleSystem::simulate(double deltaTime) {
  // Pausing freezes clock_ as well, so live particles do not age; a stopped system goes on, which
  // lets its remaining particles die.
  if (state_ == State::Paused) return;
  double dt = std::max(0.0, deltaTime * simulationSpeed);
  clock_ += dt;
  while (!particles_.empty() && particles_.front() <= clock_ + kSlack) particles_.pop_front();
  if (state_ != State::Playing) return;

  double before = time_;
  time_ += dt;
  // Only the part of the step after the delay counts: with a delay of 1, a step from 0.9 to 1.1
  // emits for 0.1 seconds.
  double from = std::max(0.0, before - startDelay);
  double to = time_ - startDelay;
  if (!loop && to + kSlack >= duration) to = duration;
  if (to > from) {
    // At 10 per second, steps of 0.016 add 0.16 each; the seventh brings the debt to 1.12, so one
    // particle is spawned and 0.12 carried over. Particles refused for lack of room are not owed
    // again.
    emissionDebt_ += (to - from) * std::max(0.0f, std::min(emissionRate, kMaxEmissionRate));
    double whole = std::floor(emissionDebt_ + kSlack);
    emissionDebt_ = std::max(0.0, emissionDebt_ - whole);
    spawn(static_cast<long long>(std::min(whole, 1e9)));  // more than fit is dropped anyway
  }
  if (!loop && time_ + kSlack >= startDelay + duration && particles_.empty()) {
    state_ = State::Stopped;
  }
}

void ParticleSystem::onEnable() {
  clampLimits();
  runtime().service<RenderSystem>().add(*this);
  if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
  runtime().service<RenderSystem>().remove(*this);
  stop(false, true);
}

}  // namespace bv::render
