/*
 * Checks the UI widgets one at a time, built in code instead of read from a scene. Most tests add
 * components to the single object of the fixture, which is created afresh for each test, so values
 * and listeners do not carry over. They push values in and compare both the stored result and the
 * change events raised. The canvas test covers the longest path: screen size to scale factor, to
 * canvas size, to the rectangle of a stretched child.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_probe.h"

namespace bv::ui::test {
namespace {

class Widgets : public ::testing::Test {
 protected:
  void SetUp() override { registerTestTypes(); }
  Runtime runtime;
  // Must stay below runtime: members are initialised in declaration order, and this one calls into
  // the runtime.
  GameObject& object = runtime.createObject("Widget");
};

TEST_F(Widgets, SliderFiresOncePerChangeAndClamps) {
  auto* slider = object.addComponent<Slider>();
  std::vector<float> seen;
  slider->onValueChanged.addListener([&](const Value& v) { seen.push_back(v.asFloat()); });

  // The maximum goes up first, so that the minimum of 10 is set below a maximum of 50.
  slider->setMaxValue(50.0f);
  slider->setMinValue(10.0f);  // the value 0 moves into the range: a change
  slider->setValue(10.0f);     // equal: nothing
  slider->setValue(30.5f);
  slider->setValue(30.5f);     // equal: nothing
  slider->setValue(99.0f);     // clamps to 50
  slider->setValue(60.0f);     // clamps to 50 again: nothing
  // NaN compares false with every number, so a clamp built on comparisons alone could let it
  // through. The value is expected to stay 50, with no event.
  slider->setValue(std::nanf(""));
  slider->setWholeNumbers(true);  // 50 is whole already: nothing
  slider->setValue(20.4f);        // rounds to 20
  slider->setValue(19.6f);        // rounds to 20: nothing
  // Stores 12 silently: it shows up in value() below but not in the list of seen values.
  slider->setValueWithoutNotify(12.0f);
  EXPECT_EQ(seen, (std::vector<float>{10.0f, 30.5f, 50.0f, 20.0f}));
  EXPECT_FLOAT_EQ(slider->value(), 12.0f);
  // (12 - 10) / (50 - 10) = 0.05.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.05f);
}

TEST_F(Widgets, ScrollbarKeepsValueAndSizeInRangeAndSnapsToSteps) {
  auto* bar = object.addComponent<Scrollbar>();
  int changes = 0;
  bar->onValueChanged.addListener([&] { ++changes; });
  bar->setValue(1.7f);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  bar->setSize(-2.0f);
  EXPECT_FLOAT_EQ(bar->size(), 0.0f);
  bar->setNumberOfSteps(3);  // positions 0, 0.5, 1
  bar->setValue(0.6f);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  bar->setValue(0.4f);  // still 0.5
  // The two changes are 1.7 clamped to 1 and 0.6 snapped to 0.5. Setting the size and the step
  // count raises no event, since 1 is already a valid step.
  EXPECT_EQ(changes, 2);
}

TEST_F(Widgets, FillAmountAndAlphaStayInZeroToOne) {
  auto* image = object.addComponent<Image>();
  auto* group = object.addComponent<CanvasGroup>();
  struct Case {
    float set, expected;
  } cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {std::nanf(""), 1.0f}};
  for (const Case& c : cases) {
    // Each case starts again from 1, so the 1 expected for NaN means that the old value was kept.
    image->setFillAmount(1.0f);
    group->setAlpha(1.0f);
    image->setFillAmount(c.set);
    group->setAlpha(c.set);
    EXPECT_FLOAT_EQ(image->fillAmount(), c.expected) << c.set;
    EXPECT_FLOAT_EQ(group->alpha(), c.expected) << c.set;
  }
}

TEST_F(Widgets, NativeSizeComesFromTheSpriteOrTexture) {
  auto* box = object.addComponent<RectTransform>();
  // Stretched anchors make sizeDelta an addition to the parent's size, so setNativeSize has to
  // pull them together before 4 by 2 can be the real size. That is why anchorMax is checked as
  // well.
  box->anchorMin = {0, 0};
  box->anchorMax = {1, 1};
  auto* image = object.addComponent<Image>();
  image->setNativeSize();  // no sprite: nothing
  EXPECT_EQ(box->sizeDelta, Vector2(100, 100));

  // Four bytes for each pixel: 4 * 2 * 4 = 32 bytes.
  auto texture = render::Texture::fromPixels(4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255));
  image->sprite = Sprite::create(texture);
  image->setNativeSize();
  EXPECT_EQ(box->sizeDelta, Vector2(4, 2));
  EXPECT_EQ(box->anchorMax, Vector2(0, 0));
  // This sprite covers 3 by 1 pixels of the texture, and its own size counts, not the texture's 4
  // by 2.
  image->sprite = Sprite::create(texture, Rect(1, 0, 3, 1));
  image->setNativeSize();
  EXPECT_EQ(box->sizeDelta, Vector2(3, 1));
}

TEST_F(Widgets, RawImageTakesDecodedPixelsOnlyWhenTheyFit) {
  object.addComponent<RectTransform>();
  auto* raw = object.addComponent<RawImage>();
  EXPECT_TRUE(raw->setPixels(2, 3, std::vector<std::uint8_t>(2 * 3 * 4, 7)));
  auto first = raw->texture;
  // Two by three pixels need 24 bytes and 5 are given, so the call is refused and the earlier
  // texture object stays in place.
  EXPECT_FALSE(raw->setPixels(2, 3, std::vector<std::uint8_t>(5, 7)));
  EXPECT_EQ(raw->texture, first);
  raw->setNativeSize();
  EXPECT_EQ(object.getComponent<RectTransform>()->sizeDelta, Vector2(2, 3));
}

TEST(TextMarkup, TextIsKeptAsWrittenAndReadWithoutMarkup) {
  struct Case {
    const char* text;
    const char* plain;
  } cases[] = {
      {"<color=red> 00:\n13:59</color>", " 00:\n13:59"},
      {"<b>Bold</b> and <i>it</i> <size=40>big</size>", "Bold and it big"},
      {"a < b > c", "a < b > c"},            // not markup
      {"<unknown>x</unknown>", "<unknown>x</unknown>"},
      {"<color=#ff0000ff>open", "open"},     // unclosed tags still hide
      {"<size>x", "<size>x"},                // a size needs a value
  };
  for (const Case& c : cases) EXPECT_EQ(stripRichText(c.text), c.plain) << c.text;

  Runtime runtime;
  auto* text = runtime.createObject("Label").addComponent<Text>();
  text->text = cases[0].text;
  EXPECT_EQ(text->text, cases[0].text);
  EXPECT_EQ(text->plainText(), cases[0].plain);
  // With rich text off the tags are ordinary characters, so the plain text is the full string
  // again.
  text->supportRichText = false;
  EXPECT_EQ(text->plainText(), cases[0].text);
}

TEST(TextMarkup, CharacterLimitNeverSplitsACharacter) {
  // The limit counts characters, not UTF-8 bytes: in the next case 2 characters take 3 bytes, and
  // in the one after it a single character takes 4. A limit of 0 means no limit.
  EXPECT_EQ(limitCharacters("Kasimir", 3), "Kas");
  EXPECT_EQ(limitCharacters("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");  // "été" -> "ét"
  EXPECT_EQ(limitCharacters("\xF0\x9F\x99\x82!", 1), "\xF0\x9F\x99\x82");
  EXPECT_EQ(limitCharacters("abc", 0), "abc");
}

TEST_F(Widgets, CanvasScaleFactorFollowsTheScreen) {
  auto* canvas = object.addComponent<Canvas>();
  auto* box = object.addComponent<RectTransform>();
  auto* scaler = object.addComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {800, 600};
  // Against 800 by 600, a 1600 by 600 screen has the ratios 2 for width and 1 for height. Match 0
  // takes the 2, match 1 takes the 1, and 0.5 gives the geometric mean, the square root of 2 * 1.
  // Expand takes the smaller ratio and Shrink the larger.
  struct Case {
    Vector2 screen;
    ScreenMatchMode mode;
    float match, factor;
  } cases[] = {
      {{1600, 1200}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f},
      {{1600, 600}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f},
      {{1600, 600}, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
      {{1600, 600}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
      {{1600, 600}, ScreenMatchMode::Expand, 0.0f, 1.0f},
      {{1600, 600}, ScreenMatchMode::Shrink, 0.0f, 2.0f},
      {{0, 600}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},  // no screen yet
  };
  for (const Case& c : cases) {
    scaler->setScreenSize(c.screen);
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler->computedScaleFactor(), c.factor, 1e-5f) << c.screen.x << "x" << c.screen.y;
  }

  // The event system's screen serves every canvas that does not set its own.
  scaler->clearScreenSize();
  scaler->screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  scaler->matchWidthOrHeight = 1.0f;
  runtime.service<EventSystem>().setScreenSize({2400, 1200});
  // Match 1 uses height alone: 1200 / 600 = 2. The canvas is then the screen divided by the
  // factor, 1200 by 600 units.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
  EXPECT_EQ(box->size(), Vector2(1200, 600));

  // A child stretched over the right half with a 20-unit margin, pivot at its corner.
  GameObject& panel = runtime.createObject("Panel", &object.transform());
  auto* half = panel.addComponent<RectTransform>();
  half->anchorMin = {0.5f, 0.0f};
  half->anchorMax = {1.0f, 1.0f};
  half->sizeDelta = {-20, -20};
  half->pivot = {0, 0};
  // Half the width is 600 and the full height is 600; sizeDelta takes 20 off each, leaving 580.
  // With the pivot at the corner the rectangle starts at 0, 0.
  EXPECT_EQ(half->rect(), Rect(0, 0, 580, 580));
}

}  // namespace
}  // namespace bv::ui::test
