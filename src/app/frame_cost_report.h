#pragma once
// What each frame cost the main thread, for finding hitches: the thread's processor time of
// every tick (so other processes on a shared machine do not count), with frames that loaded a
// scene set apart. `--frame-costs` prints the percentiles and the worst frames at the end.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace bv::app {

class FrameCostReport {
 public:
  // Processor time of the calling thread, in seconds.
  static double threadSeconds();

  // One frame: its cost, whether it loaded a scene, and where it was (frame number, scene).
  void add(double seconds, bool sceneLoad, std::int64_t frame, const std::string& scene);
  // The wall clock and the game's unscaled clock at the end of a frame: the report compares
  // how far each went from the first frame to the last (a window paces game time by the wall
  // clock, so the two should agree at any frame rate).
  void clocks(double wallSeconds, double gameSeconds);
  // "frame costs: ..." lines: the count, p50, p99, p99.9 and the worst frame outside scene
  // loads, the frames over 2 ms, then the five worst with where they were; then the game
  // time against the wall time.
  void write(std::ostream& out) const;

  struct Frame {
    double seconds;
    std::int64_t frame;
    std::string scene;
  };

 private:
  std::vector<double> costs_;    // frames outside scene loads
  std::vector<Frame> worst_;     // the five most costly of them, worst first
  std::vector<double> loads_;    // frames that loaded a scene
  double firstWall_ = 0, firstGame_ = 0, lastWall_ = 0, lastGame_ = 0;
  std::int64_t clockFrames_ = 0;
};

}  // namespace bv::app
