#pragma once
// The crosshair's enemy check as the level controller sees it: hidden when the bullet camera
// takes over.

namespace bv {
namespace ui {
class Image;
}

class Crosshair {
 public:
  [[nodiscard]] virtual ui::Image* crossHireImage() const = 0;

 protected:
  ~Crosshair() = default;
};

}  // namespace bv
