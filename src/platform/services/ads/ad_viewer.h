#pragma once

// The simulated user in front of full-screen ads: a queue of outcomes for the next ads,
// then a default for every ad after that. Tests, scripts ("ad watch") and the autopilot
// drive it.

#include <cstddef>
#include <deque>

#include "platform/services/ads/simulated_ads_config.h"

namespace bv::ads {

class AdViewer {
 public:
  explicit AdViewer(ViewerOutcome defaultOutcome = ViewerOutcome::Watch)
      : default_(defaultOutcome) {}

  void queue(ViewerOutcome outcome) { queued_.push_back(outcome); }
  void clearQueue() { queued_.clear(); }
  void setDefaultOutcome(ViewerOutcome outcome) { default_ = outcome; }

  [[nodiscard]] ViewerOutcome defaultOutcome() const { return default_; }
  [[nodiscard]] std::size_t queuedCount() const { return queued_.size(); }

  // Called once for each full-screen ad that starts to show.
  [[nodiscard]] ViewerOutcome takeNext() {
    if (queued_.empty()) return default_;
    const ViewerOutcome next = queued_.front();
    queued_.pop_front();
    return next;
  }

 private:
  std::deque<ViewerOutcome> queued_;
  ViewerOutcome default_;
};

}  // namespace bv::ads
