/*
 * Checks how marked-up text is cut into runs of one style, and how colours are read. parseRichText
 * starts from a base style, lets tags change it for the text they enclose and returns to the outer
 * style when they close.
 */
#include "frontend/rich_text.h"

#include <gtest/gtest.h>

namespace bv::frontend {
namespace {

// White has green at 1 and red has it at 0, so the green channel tells whether a colour tag
// applied.
TextStyle base() {
  TextStyle s;
  s.color = Color::white();
  s.size = 20.0f;
  return s;
}

TEST(RichText, TagsStyleTheirRunsAndNest) {
  auto runs = parseRichText("Time <color=red><b>00:14</b> left</color> <size=40>!</size>", base(), true);
  // The blank between the two outer tags is a run of its own, back in the base style.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "Time ");
  EXPECT_EQ(runs[1].text, "00:14");
  EXPECT_TRUE(runs[1].style.bold);
  EXPECT_EQ(runs[1].style.color.g, 0.0f);
  EXPECT_EQ(runs[2].text, " left");
  EXPECT_FALSE(runs[2].style.bold);
  EXPECT_EQ(runs[2].style.color.r, 1.0f);
  EXPECT_EQ(runs[2].style.color.g, 0.0f);
  EXPECT_EQ(runs[3].text, " ");
  EXPECT_EQ(runs[3].style.color.g, 1.0f);
  EXPECT_EQ(runs[4].text, "!");
  EXPECT_EQ(runs[4].style.size, 40.0f);
}

TEST(RichText, WhatIsNotMarkupIsShownAsWritten) {
  struct Case {
    const char* text;
    bool rich;
    const char* shown;
  } cases[] = {
      {"a < b > c", true, "a < b > c"},
      {"<u>x</u>", true, "<u>x</u>"},
      {"<b>bold</b>", false, "<b>bold</b>"},
      {"open <b", true, "open <b"},
      {"<color=#00ff0080>g</color>", true, "g"},
  };
  // Joining the runs gives what a reader sees: unknown or unclosed tags stay as text, while the
  // valid colour tag in the last case disappears.
  for (const Case& c : cases) {
    std::string shown;
    for (const TextRun& r : parseRichText(c.text, base(), c.rich)) shown += r.text;
    EXPECT_EQ(shown, c.shown) << c.text;
  }
}

TEST(RichText, ColoursByNameAndHex) {
  EXPECT_EQ(parseColor("#00ff0080")->g, 1.0f);
  // The last two digits are alpha: hex 80 is 128 of 255.
  EXPECT_NEAR(parseColor("#00ff0080")->a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(parseColor("#f00")->r, 1.0f);
  EXPECT_EQ(parseColor("yellow")->b, 0.016f);
  // A wrong digit count, a digit outside hex and an unknown name give no colour, not a default
  // one.
  EXPECT_FALSE(parseColor("#12"));
  EXPECT_FALSE(parseColor("#gg0000"));
  EXPECT_FALSE(parseColor("nocolour"));
}

}  // namespace
}  // namespace bv::frontend
