#pragma once
// Names of the remote-configuration keys the game reads.

namespace bv {

struct RemortConfigConstants {
  // true: the top banner gives way while the big banner is up.
  static constexpr const char* isBothBannerOFF = "is_Brumvale_Android_BothBanner_off";
};

}  // namespace bv
