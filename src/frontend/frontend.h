#pragma once
// The windowed front end of one runtime: a window that shows the runtime's cameras and UI,
// turns the keyboard, mouse and touch screen into the runtime's input, taps UI widgets
// through the event system (so a person can press exactly what a script can), plays the
// mixer's sources, and writes screenshots. The composition root makes one when a window is
// wanted; game code never sees it.
//
// Per frame the owner calls pumpEvents() before Runtime::tick and drawFrame() after it.
// Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/ad_card.h"
#include "frontend/screenshot.h"
#include "frontend/ui_layout.h"
#include "platform/math/vector2.h"

union SDL_Event;

namespace bv {
class Runtime;
}

namespace bv::frontend {

struct FrontendOptions {
  int width = 1280;  // window units
  int height = 720;
  std::string title = "Brumvale";
  bool audio = true;
  // The sun's shadow map and the sky; off, scenes are drawn lit but without either (to
  // measure what they cost).
  bool shadowsAndSky = true;
  // Lay out the UI every frame (taps land where they would) but draw only for capture().
  bool drawOnDemand = false;
  // Time the particle pass on its own each frame (particleMilliseconds()); for benchmarks,
  // since the waits it needs slow the frame.
  bool timeParticles = false;
};

class Frontend {
 public:
  // Null, with `error` set, when there is no display, no OpenGL context, no font or the
  // project's mouse bindings are malformed.
  static std::unique_ptr<Frontend> open(Runtime& runtime, const FrontendOptions& options,
                                        std::string& error);
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  // Handles the window's pending events; false once the person closed the window.
  bool pumpEvents();
  // Draws the runtime's current state and shows it.
  void drawFrame();
  // Draws the current state and reads it back without showing it.
  Picture capture();
  // Writes a PNG of the current state; empty on success, else why not.
  std::string screenshot(const std::filesystem::path& file);
  // Draws the current state and checks it as a reader would see it (screen_audit.h): the
  // findings, none when the screen passes.
  std::vector<std::string> audit();

  int width() const;   // drawable pixels
  int height() const;
  unsigned windowId() const;
  // A screen point in pixels (origin bottom left) in window units (origin top left), where
  // SDL events place the pointer.
  Vector2 toWindowUnits(Vector2 pixels) const;
  // While `source` gives an ad, the ad card (ad_card.h) covers the screen and a tap on its
  // close button calls `close`; the composition root connects it to the ads SDK.
  void setFullScreenAd(std::function<std::optional<FullScreenAd>()> source, std::function<void()> close);
  // The UI as last laid out (by drawFrame or capture).
  const std::vector<UiElement>& ui() const;
  bool hasAudio() const;
  // The last frame's particle pass, when FrontendOptions::timeParticles is on: its time, and
  // the processor time spent on it by every thread (ParticlePass::setTimed).
  double particleMilliseconds() const;
  double particleCpuMilliseconds() const;

 private:
  struct Parts;
  explicit Frontend(Runtime& runtime);
  void handle(const SDL_Event& event);
  void pointerDown(Vector2 at);
  void pointerUp(Vector2 at);
  void pointerMoved(Vector2 at);
  void keyDown(int scancode);
  void screenChanged();
  void render();
  void layOutUi(Vector2 screen);

  Runtime& runtime_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace bv::frontend
