#pragma once

// Time-ordered queue of SDK events. Events due at the same time run in the order they
// were posted. run() only takes events posted before it started, so a handler that posts
// an event due at once (a reload with no latency) sees it on the next run, not in a loop.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace bv::ads {

class AdsEventQueue {
 public:
  void post(double dueSeconds, std::function<void()> event) {
    events_.emplace(Key{dueSeconds, nextSequence_++}, std::move(event));
  }

  void run(double nowSeconds) {
    const std::uint64_t endSequence = nextSequence_;
    auto it = events_.begin();
    while (it != events_.end() && it->first.first <= nowSeconds) {
      if (it->first.second >= endSequence) {
        ++it;
        continue;
      }
      auto event = std::move(it->second);
      events_.erase(it);
      event();
      // The handler may have posted earlier-due events; start again from the front.
      it = events_.begin();
    }
  }

  [[nodiscard]] bool empty() const { return events_.empty(); }
  [[nodiscard]] std::size_t size() const { return events_.size(); }

 private:
  using Key = std::pair<double, std::uint64_t>;
  std::map<Key, std::function<void()>> events_;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace bv::ads
