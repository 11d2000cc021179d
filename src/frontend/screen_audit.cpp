/*
 * Takes the laid-out UI list and the picture read back from the same frame and turns them into
 * lines of text, one per problem. auditScreen first decides where reading starts, then gathers the
 * labels still on show, and the later passes compare those labels, the icons and the buttons with
 * one another. The helpers above it measure rectangles, walk the object tree and sample pixels.
 * Everything rests on the list being in drawing order, since a higher index means drawn on top,
 * and on the picture having the pixel size of the screen the UI was laid out for.
 */
#include "frontend/screen_audit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/text_layout.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace bv::frontend {

namespace {

// Undoes the sRGB curve for one channel from 0 to 1, because luminance must be summed in linear
// light: 0.5 becomes about 0.214.
float channel(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float luminance(Color c) { return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b); }

// UI rectangles count y from the bottom while the picture's rows run from the top, so the row is
// flipped: in a picture 720 high, y 0 reads row 719. The stored alpha is ignored and 1 returned.
Color pixel(const Picture& picture, int x, int yFromBottom) {
  const std::uint32_t p = picture.at(x, picture.height - 1 - yFromBottom);
  return {static_cast<float>((p >> 24) & 255) / 255.0f, static_cast<float>((p >> 16) & 255) / 255.0f,
          static_cast<float>((p >> 8) & 255) / 255.0f, 1.0f};
}

// The comparisons are strict, so rectangles that only share an edge do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Disjoint rectangles would give a negative size. It is clamped to 0, so callers can test width
// and height against a tolerance without checking for overlap first.
Rect intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// An object counts as within itself. A null object gives false, as the walk up the parents never
// starts.
bool within(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parentObject()) {
    if (o == root) return true;
  }
  return false;
}

const GameObject* rootOf(const GameObject* object) {
  while (object && object->parentObject()) object = object->parentObject();
  return object;
}

std::string nameOf(const UiElement& e) { return e.object ? e.object->path() : std::string("(front end)"); }

// Rounds to one decimal, so a ratio of 4.46, which is under the minimum, is printed as 4.5.
std::string number(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Points into the element list given to auditScreen, so the list must stay unchanged while labels
// are in use. The index keeps the label's place in the drawing order for the checks of what lies
// above it.
struct Label {
  const UiElement* element;
  std::size_t index;
  Rect ink;  // the glyphs' bounds
  bool empty;
};

// Lays the text out afresh to get the bounds of the glyphs themselves, which can be smaller or
// larger than the element's box. The caller must have made sure that e.text is set.
Label layOut(const UiElement& e, std::size_t index, Font& font) {
  TextLayout layout;
  layOutText(font, *e.text, e.rect, e.scale, e.color, layout);
  Label label{&e, index, {}, layout.quads.empty()};
  // Without glyphs the bounds below would keep their starting extremes and form an inverted box,
  // so this return has to come first.
  if (label.empty) return label;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const GlyphQuad& g : layout.quads) {
    x0 = std::min(x0, g.rect.x);
    y0 = std::min(y0, g.rect.y);
    x1 = std::max(x1, g.rect.x + g.rect.width);
    y1 = std::max(y1, g.rect.y + g.rect.height);
  }
  label.ink = {x0, y0, x1 - x0, y1 - y0};
  return label;
}

// The text colour against the picture behind the glyphs: of the pixels around the ink, the
// half farthest from the text colour is the background (the rest are glyphs and their soft
// edges); its middle luminance is compared with the text's.
float measuredContrast(const Label& label, const Picture& picture) {
  const Rect& r = label.ink;
  std::vector<std::pair<float, float>> samples;  // distance from the text colour, luminance
  const float ink = luminance(label.element->color);
  // The ink is widened by 2 pixels on each side to take in some background, then clamped so that
  // no sample falls outside the picture.
  const int x0 = std::max(0, static_cast<int>(r.x) - 2), x1 = std::min(picture.width - 1, static_cast<int>(r.x + r.width) + 2);
  const int y0 = std::max(0, static_cast<int>(r.y) - 2), y1 = std::min(picture.height - 1, static_cast<int>(r.y + r.height) + 2);
  // Keeps the sampling to roughly 24 steps along the shorter side: an area 204 by 52 pixels gives
  // 52 / 24 = 2, so every second pixel is read. Small areas use a step of 1.
  const int step = std::max(1, std::min(x1 - x0, y1 - y0) / 24);
  for (int y = y0; y <= y1; y += step) {
    for (int x = x0; x <= x1; x += step) {
      const Color c = pixel(picture, x, y);
      // The distance is the sum of the channel differences, from 0 for the text's own colour to 3
      // for black against white.
      const float dc = std::fabs(c.r - label.element->color.r) + std::fabs(c.g - label.element->color.g) +
                       std::fabs(c.b - label.element->color.b);
      samples.emplace_back(dc, luminance(c));
    }
  }
  // The clamped range is empty when the ink lies wholly off the picture. 1 is the lowest ratio
  // there is, so such a label falls under the minimum.
  if (samples.empty()) return 1.0f;
  // Pairs sort by their first member, so the pixels most like the text come first and the likely
  // background last.
  std::sort(samples.begin(), samples.end());
  std::vector<float> behind;
  for (std::size_t i = samples.size() / 2; i < samples.size(); ++i) behind.push_back(samples[i].second);
  // Only the middle element has to be in its place, so a full sort is not needed. With 10 samples,
  // the 5 farthest are kept and the third of them by luminance is taken. The median keeps a few
  // odd pixels from deciding the result.
  std::nth_element(behind.begin(), behind.begin() + static_cast<long>(behind.size() / 2), behind.end());
  const float bg = behind[behind.size() / 2];
  // Ordering the two luminances makes light text on dark and dark text on light score alike.
  const float hi = std::max(bg, ink), lo = std::min(bg, ink);
  return (hi + 0.05f) / (lo + 0.05f);
}

bool opaqueQuad(const UiElement& e) { return e.kind == UiKind::Quad && e.color.a >= 0.9f && !e.filled; }

// A label under a panel drawn after it (a dialog over the HUD) is not on show: not read.
bool coveredLater(const std::vector<UiElement>& elements, std::size_t index, const Rect& ink) {
  // One single quad has to contain both opposite corners of the ink. Two panels that cover it only
  // between them do not count.
  for (std::size_t i = index + 1; i < elements.size(); ++i) {
    const UiElement& e = elements[i];
    if (e.kind != UiKind::Quad || e.filled || e.color.a < 0.8f) continue;
    if (e.rect.contains(ink.position()) && e.rect.contains(ink.position() + ink.size())) return true;
  }
  return false;
}

// Null for elements without an object, without an Image or with no sprite set, so callers must
// test the result.
const ui::Sprite* spriteOf(const UiElement& e) {
  const auto* image = e.object ? e.object->getComponent<ui::Image>() : nullptr;
  return image ? image->sprite.get() : nullptr;
}

// An icon of the style's set (drawn white over its button or plate).
bool isIcon(const UiElement& e) {
  const ui::Sprite* sprite = e.kind == UiKind::Quad && e.color.a >= 0.5f ? spriteOf(e) : nullptr;
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test.
  return sprite && sprite->path.rfind("ui/icons/", 0) == 0;
}

// The graphic of a button or toggle a player can press.
bool isButton(const UiElement& e) {
  if (e.kind != UiKind::Quad || !e.raycastTarget || !e.object || e.color.a < 0.5f) return false;
  const auto* selectable = e.object->getComponent<ui::Selectable>();
  return selectable && selectable->enabled() && selectable->interactable;
}

// Round shapes (the touch controls) overlap when their circles do, not their boxes.
bool shapesOverlap(const UiElement& a, const UiElement& b) {
  const Rect both = intersection(a.rect, b.rect);
  // Boxes that share less than 4 pixels either way are treated as merely touching.
  if (both.width < 4.0f || both.height < 4.0f) return false;
  const auto round = [](const UiElement& e) {
    const ui::Sprite* sprite = spriteOf(e);
    return sprite && sprite->path.find("round") != std::string::npos;
  };
  // The circle test needs two round shapes. If either is not round, the shared box area already
  // decides.
  if (!round(a) || !round(b)) return true;
  const Vector2 d = a.rect.center() - b.rect.center();
  // The sum of the two radii, each half the shorter side. Two circles 100 pixels wide reach 100,
  // so centres 90 apart overlap, while 98 apart pass because of the 4 pixel tolerance.
  const float reach = (std::min(a.rect.width, a.rect.height) + std::min(b.rect.width, b.rect.height)) * 0.5f;
  return std::sqrt(d.x * d.x + d.y * d.y) < reach - 4.0f;
}

// Unlike within, an object is not inside itself, and null on either side gives false.
bool inside(const GameObject* object, const GameObject* ancestor) {
  return object && ancestor && object != ancestor && within(object, ancestor);
}

}  // namespace

// White against black gives 1.05 / 0.05 = 21, and equal colours give 1. The order of the arguments
// does not matter.
float contrastRatio(Color a, Color b) {
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<std::string> auditScreen(Runtime& runtime, const std::vector<UiElement>& elements,
                                     const Picture& picture, Font& font) {
  std::vector<std::string> findings;
  const Rect screen{0.0f, 0.0f, static_cast<float>(picture.width), static_cast<float>(picture.height)};
  // Judged by area alone, not by position: on a 1920 by 1080 screen, a quad 1880 by 1080 passes
  // and one 1800 by 1080 does not.
  const auto fullScreen = [&screen](const UiElement& e) {
    return e.kind == UiKind::Quad && e.rect.width * e.rect.height >= 0.95f * screen.width * screen.height;
  };
  // A full-screen ad card of the front end (no object) hides the game: only the card is read.
  std::size_t first = 0;
  // The loop runs on after a match so that the last such card, the topmost, becomes the start.
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (!elements[i].object && fullScreen(elements[i])) first = i;
  }
  // A start of 0 can mean no card or a card at index 0, so the first element is tested again to
  // tell them apart.
  const bool adOnScreen = first > 0 || (!elements.empty() && !elements[0].object && fullScreen(elements[0]));

  std::vector<Label> labels;
  for (std::size_t i = first; i < elements.size(); ++i) {
    const UiElement& e = elements[i];
    // Faint and empty texts are left out. The test of e.text must come before layOut, which
    // dereferences it.
    if (e.kind != UiKind::Text || !e.text || e.color.a < 0.5f || e.text->plainText().empty()) continue;
    Label label = layOut(e, i, font);
    if (!label.empty && !coveredLater(elements, i, label.ink)) labels.push_back(label);
  }

  for (const Label& label : labels) {
    const UiElement& e = *label.element;
    const std::string words = "'" + e.text->plainText() + "' (" + nameOf(e) + ")";
    // Glyphs may stray from the box by 0.35 of the scaled font size, and by at least 4 pixels:
    // size 20 at scale 1 allows 7.
    const float lineSlack = std::max(4.0f, static_cast<float>(e.text->fontSize) * e.scale * 0.35f);
    const Rect& ink = label.ink;
    if (ink.x < e.rect.x - lineSlack || ink.y < e.rect.y - lineSlack ||
        ink.x + ink.width > e.rect.x + e.rect.width + lineSlack ||
        ink.y + ink.height > e.rect.y + e.rect.height + lineSlack) {
      findings.push_back("clipped: " + words + " runs out of its box");
    } else if (ink.x < 0 || ink.y < 0 || ink.x + ink.width > screen.width || ink.y + ink.height > screen.height) {
      findings.push_back("clipped: " + words + " runs off the screen");
    }
    if (const float ratio = measuredContrast(label, picture); ratio < kMinimumContrast) {
      findings.push_back("contrast " + number(ratio) + ":1: " + words);
    }
  }

  // Labels across one another, with nothing opaque drawn between them over the lower one.
  for (std::size_t a = 0; a < labels.size(); ++a) {
    // The labels were gathered in drawing order, so b always lies above a and each pair is
    // compared once.
    for (std::size_t b = a + 1; b < labels.size(); ++b) {
      const Label& low = labels[a];
      const Label& high = labels[b];
      if (!overlaps(low.ink, high.ink)) continue;
      const Rect both = intersection(low.ink, high.ink);
      if (both.width < 3.0f || both.height < 3.0f) continue;
      bool hidden = false;
      for (std::size_t i = low.index + 1; i < high.index && !hidden; ++i) {
        const UiElement& e = elements[i];
        // Only the centre of the shared area is tested, so a quad that covers just a corner of it
        // does not hide the lower label.
        hidden = opaqueQuad(e) && e.rect.contains(both.center());
      }
      if (!hidden) {
        findings.push_back("overlapped: '" + low.element->text->plainText() + "' (" + nameOf(*low.element) +
                           ") under '" + high.element->text->plainText() + "' (" + nameOf(*high.element) + ")");
      }
    }
  }

  // An icon over words hides them, wherever it comes from.
  for (std::size_t i = first; i < elements.size(); ++i) {
    const UiElement& icon = elements[i];
    if (!isIcon(icon) || coveredLater(elements, i, icon.rect)) continue;
    for (const Label& label : labels) {
      const Rect both = intersection(icon.rect, label.ink);
      if (both.width < 3.0f || both.height < 3.0f) continue;
      findings.push_back("overlapped: '" + label.element->text->plainText() + "' (" + nameOf(*label.element) +
                         ") and the icon " + nameOf(icon));
    }
  }

  // Buttons across one another: a tap on the shared part presses only one of them.
  std::vector<std::size_t> buttons;
  for (std::size_t i = first; i < elements.size(); ++i) {
    if (isButton(elements[i]) && !coveredLater(elements, i, elements[i].rect)) buttons.push_back(i);
  }
  for (std::size_t a = 0; a < buttons.size(); ++a) {
    for (std::size_t b = a + 1; b < buttons.size(); ++b) {
      const UiElement& low = elements[buttons[a]];
      const UiElement& high = elements[buttons[b]];
      // Parts of one button, or a button nested in another, are meant to share space.
      if (inside(high.object, low.object) || inside(low.object, high.object) || low.object == high.object) continue;
      // A dialog's backdrop between them takes the taps meant for the lower one: no clash.
      const Vector2 shared = intersection(low.rect, high.rect).center();
      bool blocked = false;
      for (std::size_t k = buttons[a] + 1; k < buttons[b] && !blocked; ++k) {
        // Any other raycast target at the shared point blocks the tap, except the lower button's
        // own graphics and children, which belong to it.
        blocked = elements[k].raycastTarget && elements[k].rect.contains(shared) &&
                  !inside(elements[k].object, low.object) && elements[k].object != low.object;
      }
      if (!blocked && shapesOverlap(low, high)) {
        findings.push_back("overlapped: button " + nameOf(low) + " under button " + nameOf(high));
      }
    }
  }

  // The strip of a shown top banner belongs to the ad.
  const GameObject* strip = adOnScreen ? nullptr : runtime.find("TopBannerScreen");
  if (strip) {
    const UiElement* stripElement = nullptr;
    // If the strip's object drew several elements, the last one gives the rectangle.
    for (const UiElement& e : elements) {
      if (e.object == strip) stripElement = &e;
    }
    if (stripElement) {
      const GameObject* adsCanvas = rootOf(strip);
      for (const UiElement& e : elements) {
        // Everything under the strip's own root object is exempt, as are nearly transparent
        // elements.
        if (!e.object || within(e.object, adsCanvas) || e.color.a < 0.05f) continue;
        // Full-screen backdrops lie under the strip by design.
        if (e.kind == UiKind::Quad && e.rect.width * e.rect.height >= 0.9f * screen.width * screen.height) continue;
        const Rect cut = intersection(e.rect, stripElement->rect);
        if (cut.width > 2.0f && cut.height > 2.0f) {
          findings.push_back("in the banner strip: " + nameOf(e));
        }
      }
    }
  }

  // Over play nothing opaque fills the screen but the ad, the loading screen and the fade.
  if (runtime.activeScene().buildIndex == 2 && !adOnScreen) {
    for (const UiElement& e : elements) {
      // The alpha limit here is stricter than the 0.9 of opaqueQuad, so a quad at 0.92 passes
      // without a finding.
      if (!opaqueQuad(e) || !e.object || e.color.a < 0.95f || !fullScreen(e)) continue;
      const std::string& name = e.object->name();
      if (name == "Loading" || name == "BlackScreen" || name == "LoadingScreen") continue;
      findings.push_back("opaque full-screen picture over play: " + nameOf(e));
    }
  }
  return findings;
}

}  // namespace bv::frontend
