// The screen audit on a small screen drawn by hand: the picture is made to match the laid-out
// boxes (a dark backdrop, the buttons' fills), so each kind of fault shows alone.
#include "frontend/screen_audit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bv::frontend {
namespace {

constexpr Color kBackdrop{0.06f, 0.09f, 0.15f, 1.0f};

// box() and label() build the screen under a canvas, and audit() lays it out, paints it and
// returns the findings. The screen is 400 x 300 pixels, and box positions are offsets from the
// parent's centre.
class ScreenAuditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font = Font::load(error);
    // A skip raised in SetUp keeps the test body from running, so audit() can rely on a font being
    // there.
    if (!font) GTEST_SKIP() << error;
    GameObject& canvas = runtime.createObject("Canvas");
    canvas.addComponent<ui::RectTransform>();
    canvas.addComponent<ui::Canvas>();
    root = &canvas;
    // Must be the same size that audit() lays out and paints for.
    runtime.service<ui::EventSystem>().setScreenSize({400, 300});
  }
  GameObject& box(const std::string& name, GameObject& parent, Vector2 size, Vector2 at, Color colour) {
    GameObject& o = runtime.createObject(name, &parent.transform());
    auto* rt = o.addComponent<ui::RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = at;
    o.addComponent<ui::Image>()->color = colour;
    return o;
  }
  ui::Text& label(GameObject& parent, const std::string& words, Color colour, int size = 20) {
    GameObject& o = runtime.createObject("Label", &parent.transform());
    auto* rt = o.addComponent<ui::RectTransform>();
    // Anchors on opposite corners with no size of its own stretch the label over its parent, so
    // the words are centred in the box.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* text = o.addComponent<ui::Text>();
    text->text = words;
    text->color = colour;
    text->fontSize = size;
    text->alignment = ui::TextAnchor::MiddleCenter;
    return *text;
  }
  // Lays out the UI and paints the picture from the quads, as the window would draw them.
  std::vector<std::string> audit() {
    UiLayout layout;
    layout.build(runtime, {400, 300}, {}, elements);
    Picture picture{400, 300, std::vector<std::uint8_t>(400 * 300 * 4)};
    auto paint = [&picture](const Rect& r, Color c) {
      // Clamped to the picture, so a box that hangs over an edge cannot write outside the pixel
      // buffer.
      for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(300, static_cast<int>(r.y + r.height)); ++y) {
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(400, static_cast<int>(r.x + r.width)); ++x) {
          // Rects count y from the bottom and picture rows count from the top: y = 0 lands in row
          // 299.
          std::uint8_t* p = &picture.rgba[static_cast<std::size_t>(((299 - y) * 400 + x) * 4)];
          p[0] = static_cast<std::uint8_t>(c.r * 255);
          p[1] = static_cast<std::uint8_t>(c.g * 255);
          p[2] = static_cast<std::uint8_t>(c.b * 255);
          p[3] = 255;
        }
      }
    };
    paint({0, 0, 400, 300}, kBackdrop);
    for (const UiElement& e : elements) {
      // Elements are painted in list order, so a later quad covers an earlier one; words are not
      // painted, and the audit learns of them from the elements.
      if (e.kind == UiKind::Quad) paint(e.rect, e.color);
    }
    return auditScreen(runtime, elements, picture, *font);
  }
  bool has(const std::vector<std::string>& findings, const std::string& start) {
    // rfind at position 0 matches a prefix only, so a case may leave out the details at the end of
    // a finding.
    return std::any_of(findings.begin(), findings.end(),
                       [&](const std::string& f) { return f.rfind(start, 0) == 0; });
  }

  Runtime runtime;
  std::unique_ptr<Font> font;
  GameObject* root = nullptr;
  std::vector<UiElement> elements;
};

TEST_F(ScreenAuditTest, ReadableLabelsPassAndEachFaultIsNamed) {
  GameObject& play = box("Play", *root, {160, 50}, {0, 80}, {0.10f, 0.37f, 0.72f, 1});
  label(play, "PLAY", Color::white());
  // Nothing may be found before a case adds its fault; otherwise a finding below could come from
  // the button itself.
  EXPECT_EQ(audit(), std::vector<std::string>{});

  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* finding;
  } cases[] = {
      {"white on white", [&] { box("Blank", *root, {160, 50}, {0, -20}, Color::white()); label(*runtime.find("Canvas/Blank"), "BUY", Color::white()); },
       "contrast 1.0:1: 'BUY' (Canvas/Blank/Label)"},
      {"too long", [&] { label(play, "PLAY THIS LEVEL NOW AND WIN COINS", Color::white(), 30); }, "clipped: "},
      {"words on words", [&] {
         // Play spans 55 to 105 above the centre and this box 60 to 110, so the two words lie 5
         // pixels apart. It has no image, so nothing is painted for it.
         GameObject& other = runtime.createObject("Note", &root->transform());
         other.addComponent<ui::RectTransform>()->sizeDelta = {160, 50};
         other.getComponent<ui::RectTransform>()->anchoredPosition = {0, 85};
         label(other, "PLAY", Color{1, 0.8f, 0.2f, 1});
       }, "overlapped: 'PLAY' (Canvas/Play/Label) under 'PLAY'"},
      {"an icon on the words", [&] {
         auto sprite = std::make_shared<ui::Sprite>();
         sprite->path = "ui/icons/play.json";
         box("Icon", play, {40, 40}, {0, 0}, Color::white()).getComponent<ui::Image>()->sprite = sprite;
       }, "overlapped: 'PLAY' (Canvas/Play/Label) and the icon Canvas/Play/Icon"},
      {"a button on a button", [&] {
         // Back covers x from -120 to 0 and Next from -40 to 80, so they share 40 pixels; Next is
         // created later and so lies on top.
         box("Back", *root, {120, 50}, {-60, -60}, {0.21f, 0.27f, 0.37f, 1}).addComponent<ui::Button>();
         box("Next", *root, {120, 50}, {20, -50}, {0.21f, 0.27f, 0.37f, 1}).addComponent<ui::Button>();
       }, "overlapped: button Canvas/Back under button Canvas/Next"},
  };
  for (const Case& c : cases) {
    c.spoil();
    std::vector<std::string> findings = audit();
    EXPECT_TRUE(has(findings, c.finding)) << c.name << ": " << ::testing::PrintToString(findings);
    // Collected before anything is destroyed, because destroying a child changes the list being
    // walked.
    std::vector<GameObject*> added;  // back to the one readable button
    for (Transform* t : root->transform().children()) {
      if (t->gameObject().name() != "Play") added.push_back(&t->gameObject());
    }
    // Child 0 is the button's own label, made first, and stays; what a case put on the button
    // comes after it.
    for (int i = 1; i < play.transform().childCount(); ++i) added.push_back(&play.transform().getChild(i)->gameObject());
    for (GameObject* o : added) runtime.destroyImmediate(o);
  }
}

TEST_F(ScreenAuditTest, NothingOfTheGameInAShownBannerStrip) {
  GameObject& ads = runtime.createObject("AdsCanvas");
  ads.addComponent<ui::RectTransform>();
  ads.addComponent<ui::Canvas>()->sortingOrder = 100;
  // Centred 135 above the middle and 30 high, the strip fills 270 to 300 from the bottom; Coins
  // reaches from 265 to 295 and so runs into it.
  GameObject& strip = box("TopBannerScreen", ads, {400, 30}, {0, 135}, Color{0.96f, 0.96f, 0.96f, 1});
  (void)strip;
  box("Coins", *root, {80, 30}, {150, 130}, Color{0.95f, 0.69f, 0.12f, 1});
  EXPECT_TRUE(has(audit(), "in the banner strip: Canvas/Coins"));
}

}  // namespace
}  // namespace bv::frontend
