#pragma once
// Game and real clocks of one runtime. Game time advances by the real frame delta times the
// time scale; a time scale of 0 freezes game time, fixed steps and game-time waits, not
// real time. Inside a fixed step, deltaTime() reads the fixed delta.

namespace bv {

class Time {
 public:
  float time() const { return static_cast<float>(time_); }
  float deltaTime() const { return static_cast<float>(inFixedStep_ ? fixedDelta_ : delta_); }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  float realtimeSinceStartup() const { return static_cast<float>(unscaledTime_); }
  float fixedDeltaTime() const { return static_cast<float>(fixedDelta_); }
  void setFixedDeltaTime(float seconds) { fixedDelta_ = seconds > 1e-4f ? seconds : 1e-4; }
  float fixedTime() const { return static_cast<float>(fixedTime_); }
  float timeScale() const { return static_cast<float>(timeScale_); }
  // 0 to kMaxTimeScale; NaN and negative scales are 0, larger ones kMaxTimeScale.
  static constexpr float kMaxTimeScale = 100.0f;
  void setTimeScale(float scale) { timeScale_ = scale > 0.0f ? (scale < kMaxTimeScale ? scale : kMaxTimeScale) : 0.0; }
  float timeSinceLevelLoad() const { return static_cast<float>(time_ - levelLoadTime_); }
  int frameCount() const { return frameCount_; }
  // Frames per second the player aims for; the headless player steps 1/targetFrameRate.
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // Longest game-time step of one frame: a long stall never runs a burst of fixed steps.
  float maximumDeltaTime() const { return static_cast<float>(maximumDelta_); }
  void setMaximumDeltaTime(float seconds) { maximumDelta_ = seconds; }
  bool inFixedStep() const { return inFixedStep_; }
  // Fixed steps one frame runs at most; a backlog beyond them is dropped, so physics falls
  // behind game time instead of one frame running thousands of steps.
  static constexpr int kMaxFixedStepsPerFrame = 64;

  double gameSeconds() const { return time_; }
  double realSeconds() const { return unscaledTime_; }

 private:
  friend class Runtime;
  double time_ = 0.0;
  double delta_ = 0.0;
  double unscaledTime_ = 0.0;
  double unscaledDelta_ = 0.0;
  double fixedDelta_ = 0.02;
  double fixedTime_ = 0.0;
  double fixedAccumulator_ = 0.0;
  double timeScale_ = 1.0;
  double maximumDelta_ = 1.0 / 3.0;
  double levelLoadTime_ = 0.0;
  int frameCount_ = 0;
  int targetFrameRate_ = 60;
  bool inFixedStep_ = false;
};

}  // namespace bv
