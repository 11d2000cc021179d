/*
 * Keeps the lists of enabled particle systems and trails and drives both each frame. animate()
 * measures the game and real time since its last call and hands each particle system the one it
 * asks for. endOfFrame() passes the current game time to the trails, which stamp their points with
 * it.
 */
#include "platform/render/render_system.h"

#include "platform/core/runtime.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"

namespace bv::render {

void RenderSystem::add(ParticleSystem& system) {
  particles_.add(&system);
}
void RenderSystem::remove(ParticleSystem& system) {
  particles_.remove(&system);
}
void RenderSystem::add(TrailRenderer& trail) {
  trails_.add(&trail);
}
void RenderSystem::remove(TrailRenderer& trail) {
  trails_.remove(&trail);
}

// Starting from the current clocks keeps the first step from covering time before this system
// existed.
RenderSystem::RenderSystem(Runtime& runtime)
    : runtime_(runtime),
      lastGameSeconds_(runtime.time().gameSeconds()),
      lastRealSeconds_(runtime.time().realSeconds()) {}

void RenderSystem::animate(float) {
  double game = runtime_.time().gameSeconds() - lastGameSeconds_;
  double real = runtime_.time().realSeconds() - lastRealSeconds_;
  lastGameSeconds_ = runtime_.time().gameSeconds();
  lastRealSeconds_ = runtime_.time().realSeconds();
  particles_.forEach(
      [&](ParticleSystem& system) { system.simulate(system.useUnscaledTime ? real : game); });
}

void RenderSystem::endOfFrame() {
  double now = runtime_.time().gameSeconds();
  trails_.forEach([&](TrailRenderer& trail) { trail.record(now); });
}

}  // namespace bv::render
