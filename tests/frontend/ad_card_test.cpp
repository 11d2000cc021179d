// The full-screen ad card: covers the screen, counts down, and only its close button is a
// way out.
#include <gtest/gtest.h>

#include <string>

#include "frontend/ad_card.h"

namespace bv::frontend {
namespace {

std::string textsOf(const std::vector<UiElement>& elements) {
  std::string all;
  for (const UiElement& e : elements) {
    if (e.kind == UiKind::Text && e.text) all += e.text->text + "|";
  }
  return all;
}

TEST(AdCard, CoversTheScreenCountsDownAndClosesOnlyByItsButton) {
  AdCard card;
  EXPECT_FALSE(card.closeHit({1200.0f, 650.0f}));  // nothing built yet
  std::vector<UiElement> out;
  card.build({"rewarded video", 1.2, true}, {1280.0f, 720.0f}, out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0].rect.width, 1280.0f);
  EXPECT_EQ(out[0].rect.height, 720.0f);
  EXPECT_EQ(out[0].color.a, 1.0f);  // opaque: nothing of the game shows through
  EXPECT_TRUE(out[0].raycastTarget);
  EXPECT_EQ(textsOf(out), "Ad|Test ad: rewarded video|Reward in 2 s|X|");
  EXPECT_TRUE(card.closeHit({1200.0f, 650.0f}));
  EXPECT_FALSE(card.closeHit({640.0f, 360.0f}));

  out.clear();
  card.build({"interstitial", -0.5, false}, {1280.0f, 720.0f}, out);
  EXPECT_EQ(textsOf(out), "Ad|Test ad: interstitial|Ends in 0 s|X|");
}

}  // namespace
}  // namespace bv::frontend
