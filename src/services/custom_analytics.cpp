/*
 * Gates design events on a flag in the shared WorkerLinks, then sends them through the analytics
 * that GameServices holds. Both ways a send can fail, an error in the returned status or a thrown
 * std::exception, end up in one string, and that string picks the log line.
 */
#include "services/custom_analytics.h"

#include <atomic>
#include <exception>

#include "platform/core/runtime.h"
#include "services/game_services.h"
#include "services/service_statics.h"

namespace bv {

bool CustomAnalytics::IsFireBaseOkToUse(Runtime& runtime) {
  return runtime.service<ServiceStatics>().links->IsFireBaseOkToUse.load(std::memory_order_acquire);
}

void CustomAnalytics::setFireBaseOkToUse(Runtime& runtime) {
  runtime.service<ServiceStatics>().links->IsFireBaseOkToUse.store(true, std::memory_order_release);
}

// Only the space character is replaced; case and tabs pass through, so "Level 3 Done" is sent as
// "Level_3_Done".
std::string CustomAnalytics::eventNameOf(std::string_view eventName) {
  std::string name(eventName);
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
}

void CustomAnalytics::logDesignEvent(Runtime& runtime, std::string_view eventName) {
  if (!IsFireBaseOkToUse(runtime)) {
    runtime.log().error("Fire Base Not Ok To Use");
    return;
  }
  const std::string name = eventNameOf(eventName);
  std::string error;
  try {
    const services::ServiceStatus status = runtime.service<GameServices>().analytics().logEvent(name);
    error = status.error;
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (error.empty()) {
    runtime.log().info("Analytics: " + name);
  } else {
    // Not sent: say so instead of the usual line.
    runtime.log().warning("Analytics: Error in Analytics: " + error);
  }
}

}  // namespace bv
