/*
 * Turns marked-up text into styled runs in one left-to-right scan. Characters gather in a pending
 * string; a recognised tag first flushes them under the current style and then changes it. Opening
 * tags go on a stack with the style they found, from which the matching closing tag restores its
 * own property. Bad input raises no error: an unknown tag stays visible as text, while a known tag
 * with an unusable value is swallowed and leaves the style alone.
 */
#include "frontend/rich_text.h"

#include <charconv>
#include <cstdlib>

namespace bv::frontend {

namespace {

struct NamedColor {
  std::string_view name;
  Color color;
};

constexpr NamedColor kNamedColors[] = {
    {"black", {0, 0, 0, 1}},           {"white", {1, 1, 1, 1}},
    {"red", {1, 0, 0, 1}},             {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},            {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}}, {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},            {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},   {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.65f, 0, 1}},      {"purple", {0.5f, 0, 0.5f, 1}},
    {"brown", {0.65f, 0.16f, 0.16f, 1}}, {"maroon", {0.5f, 0, 0, 1}},
    {"navy", {0, 0, 0.5f, 1}},         {"olive", {0.5f, 0.5f, 0, 1}},
    {"silver", {0.75f, 0.75f, 0.75f, 1}}, {"teal", {0, 0.5f, 0.5f, 1}},
    {"darkblue", {0, 0, 0.63f, 1}},    {"lightblue", {0.68f, 0.85f, 0.9f, 1}},
};

// Returns -1 for anything else, which parseColor takes as a reason to reject the whole value.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view unquote(std::string_view v) {
  // The length check keeps a lone quote from counting as both ends. Mismatched quotes are left in
  // place.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

enum class TagKind { Bold, Italic, Size, Color, Material };

// Holds the whole style from just before the tag, although closing it restores only the property
// that belongs to its kind.
struct OpenTag {
  TagKind kind;
  TextStyle before;
};

}  // namespace

std::optional<Color> parseColor(std::string_view value) {
  value = unquote(value);
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    int digits[8];
    // Stops at eight digits to stay inside the array; longer values match none of the lengths
    // below and are rejected there.
    for (std::size_t i = 0; i < hex.size() && i < 8; ++i) {
      digits[i] = hexDigit(hex[i]);
      if (digits[i] < 0) return std::nullopt;
    }
    // Two digits form one channel: "80" gives 128 / 255, about 0.502. The short form doubles its
    // digit, as 8 * 17 = 136 equals hex 88.
    auto pair = [&](int i) { return static_cast<float>(digits[i] * 16 + digits[i + 1]) / 255.0f; };
    auto one = [&](int i) { return static_cast<float>(digits[i] * 17) / 255.0f; };
    if (hex.size() == 3) return Color{one(0), one(1), one(2), 1.0f};
    if (hex.size() == 4) return Color{one(0), one(1), one(2), one(3)};
    if (hex.size() == 6) return Color{pair(0), pair(2), pair(4), 1.0f};
    if (hex.size() == 8) return Color{pair(0), pair(2), pair(4), pair(6)};
    return std::nullopt;
  }
  // The match is exact, including case, so "Red" finds nothing.
  for (const NamedColor& named : kNamedColors) {
    if (named.name == value) return named.color;
  }
  return std::nullopt;
}

// With rich false, '<' is copied like other characters and the result is at most one run in the
// base style. Empty text gives no runs.
std::vector<TextRun> parseRichText(std::string_view text, TextStyle base, bool rich) {
  std::vector<TextRun> runs;
  TextStyle style = base;
  std::vector<OpenTag> open;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    // Equal neighbours are merged, so "a<b></b>c" yields the single run "ac".
    if (!runs.empty() && runs.back().style.color.r == style.color.r &&
        runs.back().style.color.g == style.color.g && runs.back().style.color.b == style.color.b &&
        runs.back().style.color.a == style.color.a && runs.back().style.size == style.size &&
        runs.back().style.bold == style.bold && runs.back().style.italic == style.italic) {
      runs.back().text += pending;
    } else {
      runs.push_back({pending, style});
    }
    pending.clear();
  };
  // Applies one tag; false when it is not markup (then it is shown as text).
  auto apply = [&](std::string_view tag) {
    bool closing = !tag.empty() && tag.front() == '/';
    if (closing) {
      std::string_view name = tag.substr(1);
      TagKind kind;
      if (name == "b") kind = TagKind::Bold;
      else if (name == "i") kind = TagKind::Italic;
      else if (name == "size") kind = TagKind::Size;
      else if (name == "color") kind = TagKind::Color;
      else if (name == "material") kind = TagKind::Material;
      else return false;
      // Searches from the innermost tag outwards. A closing tag with no partner changes nothing
      // but is still swallowed.
      for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (it->kind != kind) continue;
        // Undo this tag's change only; tags opened later keep theirs.
        TextStyle before = it->before;
        if (kind == TagKind::Bold) style.bold = before.bold;
        if (kind == TagKind::Italic) style.italic = before.italic;
        if (kind == TagKind::Size) style.size = before.size;
        if (kind == TagKind::Color) style.color = before.color;
        // A reverse iterator's base lies one element further on, so it is advanced first to make
        // erase hit the tag just found.
        open.erase(std::next(it).base());
        break;
      }
      return true;
    }
    if (tag == "b") {
      open.push_back({TagKind::Bold, style});
      style.bold = true;
      return true;
    }
    if (tag == "i") {
      open.push_back({TagKind::Italic, style});
      style.italic = true;
      return true;
    }
    auto valueOf = [&](std::string_view name) -> std::optional<std::string_view> {
      // At least one character must follow the name, so "size=" alone is shown as text.
      if (tag.size() > name.size() && tag.substr(0, name.size()) == name) return tag.substr(name.size());
      return std::nullopt;
    };
    if (auto v = valueOf("size=")) {
      std::string_view number = unquote(*v);
      float size = 0.0f;
      auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), size);
      // Pushed before the value is judged, so that the closing tag of a bad size pairs with it and
      // not with an outer one. The whole value must be a positive number: "20" works, "20px" and
      // "0" do not.
      open.push_back({TagKind::Size, style});
      if (ec == std::errc() && end == number.data() + number.size() && size > 0.0f) style.size = size;
      return true;
    }
    if (auto v = valueOf("color=")) {
      open.push_back({TagKind::Color, style});
      // Scaling by the base alpha lets a faded label fade its coloured parts too: alpha 0.5 in a
      // label at 0.5 gives 0.25.
      if (auto c = parseColor(*v)) style.color = Color{c->r, c->g, c->b, c->a * base.color.a};
      return true;
    }
    if (valueOf("material=")) {
      // Changes no style, but keeps its place on the stack for its closing tag.
      open.push_back({TagKind::Material, style});
      return true;
    }
    return false;
  };

  std::size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      std::size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        // A tag changes the style of what follows: the text so far keeps the old one.
        std::string before = std::move(pending);
        pending.clear();
        // The flush may append to the last run rather than add one, so undoing it takes a full
        // copy.
        std::vector<TextRun> runsBefore = runs;
        TextStyle styleBefore = style;
        pending = before;
        flush();
        if (apply(tag)) {
          i = close + 1;
          continue;
        }
        // Not markup: undo the split and show the brackets as text.
        runs = std::move(runsBefore);
        style = styleBefore;
        pending = std::move(before);
      }
    }
    pending += text[i];
    ++i;
  }
  flush();
  return runs;
}

}  // namespace bv::frontend
