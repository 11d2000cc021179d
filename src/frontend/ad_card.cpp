/*
 * Turns the state of a running ad into quads and labels, laid out afresh on each build from the
 * screen's size, with the full-screen quad first and the close button last. The labels point at
 * texts held in the card itself, so the card must outlive the list and stay where it is in memory,
 * and a new build changes the words an earlier list refers to. Building also records the close
 * button's box for the tap test.
 */
#include "frontend/ad_card.h"

#include <algorithm>
#include <cmath>

namespace bv::frontend {

namespace {

// The UI style's colours (docs/ui-style.md): the background, the reward badge, the text.
constexpr Color kCard{0.063f, 0.094f, 0.149f, 1.0f};
constexpr Color kPanel{0.114f, 0.165f, 0.239f, 1.0f};
constexpr Color kBadge{0.949f, 0.690f, 0.118f, 1.0f};
constexpr Color kDarkText{0.082f, 0.094f, 0.114f, 1.0f};
constexpr Color kText{0.961f, 0.969f, 0.980f, 1.0f};

void setUp(ui::Text& text, float size) {
  text.fontSize = static_cast<int>(size);
  text.alignment = ui::TextAnchor::MiddleCenter;
  text.raycastTarget = false;
}

UiElement quad(Rect rect, Color color) {
  UiElement e;
  e.rect = rect;
  e.color = color;
  e.raycastTarget = true;  // the card takes every tap: nothing of the game is pressed through it
  return e;
}

UiElement label(const ui::Text& text, Rect rect, Color color, float scale) {
  UiElement e;
  e.kind = UiKind::Text;
  e.rect = rect;
  e.color = color;
  e.text = &text;
  e.scale = scale;
  return e;
}

}  // namespace

AdCard::AdCard() {
  setUp(badge_, 30);
  badge_.text = "Ad";
  setUp(title_, 56);
  setUp(countdown_, 36);
  setUp(cross_, 48);
  cross_.text = "X";
}

void AdCard::build(const FullScreenAd& ad, Vector2 screen, std::vector<UiElement>& out) {
  // Sizes are given at 1080 pixels of height and follow the screen's height.
  const float s = std::max(0.25f, screen.y / 1080.0f);
  out.push_back(quad(Rect{0.0f, 0.0f, screen.x, screen.y}, kCard));
  // On a 1920 by 1080 screen the scale is 1 and the panel spans x 360 to 1560 and y 280 to 800.
  const Rect panel{screen.x * 0.5f - 600.0f * s, screen.y * 0.5f - 260.0f * s, 1200.0f * s, 520.0f * s};
  out.push_back(quad(panel, kPanel));

  const Rect badge{40.0f * s, screen.y - 100.0f * s, 100.0f * s, 60.0f * s};
  out.push_back(quad(badge, kBadge));
  out.push_back(label(badge_, badge, kDarkText, s));

  title_.text = "Test ad: " + ad.kind;
  out.push_back(label(title_, Rect{panel.x, panel.y + 300.0f * s, panel.width, 120.0f * s}, kText, s));
  // Rounded up, so 4.2 seconds left reads "5 s" and 0 shows only when no time is left.
  const int seconds = static_cast<int>(std::ceil(std::max(0.0, ad.secondsLeft)));
  countdown_.text = (ad.rewarded ? "Reward in " : "Ends in ") + std::to_string(seconds) + " s";
  out.push_back(label(countdown_, Rect{panel.x, panel.y + 120.0f * s, panel.width, 100.0f * s}, kText, s));

  const Rect close{screen.x - 150.0f * s, screen.y - 150.0f * s, 110.0f * s, 110.0f * s};
  out.push_back(quad(close, kBadge));
  out.push_back(label(cross_, close, kDarkText, s));
  closeBox_ = close;
}

// The point must be in the pixels given to build(), with y growing upwards.
bool AdCard::closeHit(Vector2 point) const { return closeBox_ && closeBox_->contains(point); }

}  // namespace bv::frontend
