/*
 * Defines the network states with fixed numbers; the configuration reader accepts the number or
 * the name, so both must stay stable.
 */
#pragma once

#include <optional>
#include <string>

namespace bv::device {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

[[nodiscard]] const char* toString(NetworkReachability reachability);
[[nodiscard]] std::optional<NetworkReachability> parseNetworkReachability(const std::string& text);

}  // namespace bv::device
