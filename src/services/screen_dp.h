#pragma once
// The screen in density-independent units, as the ads SDK and the big banner measure it:
// pixels / (dpi / 160), in single precision, truncated toward zero. A screen that reports
// no density counts as a 160 dpi one.

namespace bv {

namespace device {
class Device;
}

struct ScreenDp {
  int width = 0;
  int height = 0;
};

[[nodiscard]] ScreenDp screenInDp(const device::Device& device);

}  // namespace bv
