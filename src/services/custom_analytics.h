#pragma once
// CustomAnalytics: the game's sink for named design events. Event names are a wire
// contract (the analytics reports are built on them); blanks in a name become "_".
// Events are dropped, with the error line "Fire Base Not Ok To Use", until the consent
// step found the services usable and the user consented; from then on, for the rest of the
// run, every event is sent. Failures of the analytics service are traced, never raised.
//
// Threading: logDesignEvent on the main thread. The flag is published from the
// dependency-check continuation with release ordering and read here with acquire.

#include <string>
#include <string_view>

namespace bv {

class Runtime;

class CustomAnalytics {
 public:
  static void logDesignEvent(Runtime& runtime, std::string_view eventName);

  [[nodiscard]] static bool IsFireBaseOkToUse(Runtime& runtime);
  // Nothing sets it back to false.
  static void setFireBaseOkToUse(Runtime& runtime);

  // The name as sent: every blank replaced by "_".
  [[nodiscard]] static std::string eventNameOf(std::string_view eventName);
};

}  // namespace bv
