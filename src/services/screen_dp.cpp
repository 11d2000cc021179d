/*
 * Converts the screen's pixel size to density-independent units: 1080 by 1920 at 480 dpi gives 360
 * by 640.
 */
#include "services/screen_dp.h"

#include "platform/device/device.h"

namespace bv {

ScreenDp screenInDp(const device::Device& device) {
  const float scale = device.effectiveDpi() / 160.0f;
  return {static_cast<int>(static_cast<float>(device.screenWidth()) / scale),
          static_cast<int>(static_cast<float>(device.screenHeight()) / scale)};
}

}  // namespace bv
