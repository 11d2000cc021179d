/*
 * Collects per-frame costs during a run and turns them into a few summary lines at the end. The
 * caller measures a frame as the difference of two threadSeconds readings and passes it to add,
 * while clocks separately tracks how far wall and game time have moved. Costs are kept in full for
 * the percentiles, so memory grows with the number of frames; write sorts a copy and leaves the
 * report unchanged.
 */
#include "app/frame_cost_report.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace bv::app {

namespace {

constexpr std::size_t kWorstKept = 5;
// The summary line spells this limit out as "2 ms", so the two have to change together.
constexpr double kHitchSeconds = 0.002;

std::string microseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f us", seconds * 1e6);
  return text;
}

// The value below which the share `q` of the sorted costs lie (nearest rank).
double percentile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0.0;
  // The rank is cut down to a whole index: with 100 costs, 0.5 gives index 50 and 0.999 gives 99,
  // the last. The min keeps a share of 1.0 inside the list.
  const auto rank = static_cast<std::size_t>(q * static_cast<double>(sorted.size()));
  return sorted[std::min(rank, sorted.size() - 1)];
}

}  // namespace

double FrameCostReport::threadSeconds() {
  timespec t{};
  // Where the thread's clock is missing (a web page), the wall clock.
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0)
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void FrameCostReport::add(double seconds, bool sceneLoad, std::int64_t frame, const std::string& scene) {
  if (sceneLoad) {
    loads_.push_back(seconds);
    return;
  }
  costs_.push_back(seconds);
  // A full list turns away a cost equal to its smallest, so among ties the earlier frame stays.
  if (worst_.size() == kWorstKept && seconds <= worst_.back().seconds) return;
  if (worst_.size() == kWorstKept) worst_.pop_back();
  Frame f{seconds, frame, scene};
  // The comparison is reversed to match the list's falling order; upper_bound puts an equal cost
  // after those already there.
  worst_.insert(std::upper_bound(worst_.begin(), worst_.end(), f,
                                 [](const Frame& a, const Frame& b) { return a.seconds > b.seconds; }),
                f);
}

void FrameCostReport::clocks(double wallSeconds, double gameSeconds) {
  if (clockFrames_++ == 0) {
    firstWall_ = wallSeconds;
    firstGame_ = gameSeconds;
  }
  lastWall_ = wallSeconds;
  lastGame_ = gameSeconds;
}

void FrameCostReport::write(std::ostream& out) const {
  std::vector<double> sorted = costs_;
  std::sort(sorted.begin(), sorted.end());
  const auto hitches = static_cast<std::size_t>(
      sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), kHitchSeconds));
  out << "frame costs: " << sorted.size() << " frames, " << loads_.size()
      << " scene loads left out; p50 " << microseconds(percentile(sorted, 0.5)) << ", p99 "
      << microseconds(percentile(sorted, 0.99)) << ", p99.9 " << microseconds(percentile(sorted, 0.999))
      << ", max " << microseconds(sorted.empty() ? 0.0 : sorted.back()) << "; " << hitches
      << " frames over 2 ms\n";
  for (const Frame& f : worst_)
    out << "frame costs: " << microseconds(f.seconds) << " in frame " << f.frame << " (" << f.scene << ")\n";
  if (!loads_.empty())
    out << "frame costs: the costliest scene load " << microseconds(*std::max_element(loads_.begin(), loads_.end()))
        << "\n";
  const double wall = lastWall_ - firstWall_, game = lastGame_ - firstGame_;
  // The first call only sets the starting point, so 601 calls over 10 seconds count as 600 frames
  // at 60.0 a second. A single call, or a clock that has not moved, would divide by zero.
  if (clockFrames_ > 1 && wall > 0.0) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "frame costs: game time %.2f s in %.2f s of wall time (%.2f%%), %lld frames at %.1f a second\n",
                  game, wall, 100.0 * game / wall, static_cast<long long>(clockFrames_ - 1),
                  static_cast<double>(clockFrames_ - 1) / wall);
    out << text;
  }
}

}  // namespace bv::app
