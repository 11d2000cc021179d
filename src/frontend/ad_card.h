#pragma once
// The picture of a full-screen ad while the ads SDK shows one: the screen covered by a dark
// card with the "Ad" badge, the kind of ad, a countdown of the seconds left and a close
// button at the top right. The front end appends it over the UI and asks closeHit() on a
// tap; what a tap on the close button does is the owner's (it closes the simulated ad).

#include <optional>
#include <string>
#include <vector>

#include "frontend/ui_layout.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/ui/text.h"

namespace bv::frontend {

struct FullScreenAd {
  std::string kind;          // "Interstitial", "Rewarded video", ...
  double secondsLeft = 0.0;  // until the ad ends by itself
  bool rewarded = false;     // watching it to the end earns a reward
};

class AdCard {
 public:
  AdCard();
  // Appends the card for `ad` on a screen of `screen` pixels to `out`.
  void build(const FullScreenAd& ad, Vector2 screen, std::vector<UiElement>& out);
  // The close button's box as last built; none before the first build.
  bool closeHit(Vector2 point) const;

 private:
  ui::Text badge_, title_, countdown_, cross_;
  std::optional<Rect> closeBox_;
};

}  // namespace bv::frontend
