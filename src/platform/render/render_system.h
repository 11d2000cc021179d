#pragma once
// RenderSystem: the per-frame part of the render state. In the animate step it simulates
// the active particle systems; at the end of the frame, once every behaviour has moved
// its objects, it lets the active trails record their transforms' positions.
// Components join and leave it when they are enabled and disabled. Main thread only.

#include "platform/core/subsystem.h"
#include "platform/core/component_list.h"

namespace bv {
class Runtime;
}

namespace bv::render {

class ParticleSystem;
class TrailRenderer;

class RenderSystem : public Subsystem {
 public:
  explicit RenderSystem(Runtime& runtime);
  // After tweens (100) and animation (200): effects follow what those moved.
  int order() const override { return 300; }
  void animate(float deltaTime) override;
  void endOfFrame() override;

  void add(ParticleSystem& system);
  void remove(ParticleSystem& system);
  void add(TrailRenderer& trail);
  void remove(TrailRenderer& trail);
  // The enabled particle systems (what a front end draws), in the order they joined.
  template <class F>
  void forEachParticleSystem(F&& visit) {
    particles_.forEach(visit);
  }

 private:
  Runtime& runtime_;
  // Clocks at the last step, so steps are measured in double precision.
  double lastGameSeconds_ = 0.0;
  double lastRealSeconds_ = 0.0;
  ComponentList<ParticleSystem> particles_;
  ComponentList<TrailRenderer> trails_;
};

}  // namespace bv::render
