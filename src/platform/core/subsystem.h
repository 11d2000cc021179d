#pragma once
// Subsystems are the runtime's services that take part in the frame (physics, input,
// animation, navigation, audio, the settings store, ...). Each hook runs on the main thread
// at its place in the frame (see Runtime::tick); within a hook, subsystems run by order()
// and then by registration. Defaults do nothing.

namespace bv {

struct Scene;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Lower runs first within each hook.
  virtual int order() const { return 0; }
  virtual void fixedStep(float /*fixedDelta*/) {}   // after the behaviours' fixedUpdate
  virtual void input() {}                           // before start and update
  virtual void animate(float /*deltaTime*/) {}      // after routines, before lateUpdate
  virtual void audio(float /*realDelta*/) {}        // after lateUpdate
  virtual void endOfFrame() {}                      // after destruction and scene loads
  virtual void sceneLoaded(Scene& /*scene*/) {}
  virtual void applicationPause(bool /*paused*/) {}
  virtual void applicationQuit() {}
};

}  // namespace bv
