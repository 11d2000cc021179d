/*
 * Turns script text into commands that are checked before they are handed back. parseScript splits
 * each line into a verb and words, and looks the verb up in a table that fixes its argument count.
 * Only then does it call check, which indexes the arguments without testing for missing ones. The
 * number readers share one digit test and must consume the whole word; check stores their results
 * in the command.
 */
#include "app/script_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/core/json_file.h"

namespace bv::app {

namespace {

// The bounds are inclusive and count the words after the verb. SIZE_MAX leaves the upper end open
// for axis names and expected texts, which may contain blanks.
struct Verb {
  const char* name;
  size_t minArgs;
  size_t maxArgs;
};

const Verb kVerbs[] = {
    {"wait", 1, 1},       {"wait-game", 1, 1}, {"frames", 1, 1}, {"until-active", 1, 2},
    {"click", 1, 1},      {"tap", 1, 1},       {"hold", 1, 1},   {"release", 1, 1},
    {"axis", 2, SIZE_MAX},       {"ad", 1, 1},        {"clock", 1, 1},  {"screenshot", 1, 1},
    {"audit", 1, 1},      {"expect", 2, SIZE_MAX},
};

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole decimal number without sign in [0, max].
bool parseCount(std::string_view text, std::int64_t max, std::int64_t& out) {
  // The digit test comes first because from_chars alone would take a minus sign and stop without
  // an error at the first letter. A number above max has already been written to out when this
  // returns false.
  if (!allDigits(text)) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out <= max;
}

// A whole decimal number with an optional minus sign in [-max, max].
bool parseSignedCount(std::string_view text, std::int64_t max, std::int64_t& out) {
  bool negative = !text.empty() && text.front() == '-';
  // With one minus cut off, '-5' is read as 5 and negated below, while '--5' and '-' fail the
  // digit test.
  if (!parseCount(negative ? text.substr(1) : text, max, out)) return false;
  if (negative) out = -out;
  return true;
}

}  // namespace

bool parseDecimal(std::string_view text, bool signedOk, double& out) {
  std::string_view digits = text;
  if (signedOk && !digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  size_t dot = digits.find('.');
  const std::string_view whole = digits.substr(0, dot);
  // The views only serve to check the shape, so '.5' and '5.' are refused; the conversion below
  // reads the full text, sign included. This also keeps out inf and nan, which from_chars would
  // accept.
  if (!allDigits(whole)) return false;
  if (dot != std::string_view::npos && !allDigits(digits.substr(dot + 1))) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
  // from_chars reports overflow and underflow with the same code and leaves out unchanged. A whole
  // part of zeros can only mean underflow; a 1 followed by 400 zeros falls through and is refused.
  if (ec == std::errc::result_out_of_range && whole.find_first_not_of('0') == std::string_view::npos) {
    out = 0.0;  // a fraction too small for a double: as good as 0, not out of range
    return true;
  }
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

namespace {

bool parseSeconds(std::string_view text, double& out) {
  return parseDecimal(text, false, out) && out <= ScriptLimits::kMaxSeconds;
}

// The text after the first `words` words of `rest` (whose blanks are kept inside it).
std::string afterWords(const std::string& rest, size_t words) {
  // Each round skips blanks, then one word. With 2 words, 'text UI/Title Two  words' gives 'Two
  // words', double blank included, which joining args could not restore.
  size_t at = 0;
  for (size_t i = 0; i < words; ++i) {
    at = rest.find_first_not_of(" \t", at);
    at = rest.find_first_of(" \t", at);
    if (at == std::string::npos) return {};
  }
  at = rest.find_first_not_of(" \t", at);
  return at == std::string::npos ? std::string() : rest.substr(at);
}

// Checks the arguments of one command and stores its numbers; an error text, empty when fine.
std::string check(ScriptCommand& c) {
  const auto& a = c.args;
  auto notA = [&](const std::string& what, const std::string& word) {
    return "'" + c.verb + "' takes " + what + ", not '" + word + "'";
  };
  const std::string seconds = "seconds from 0 to " + std::to_string(static_cast<int>(ScriptLimits::kMaxSeconds)) +
                              " (a decimal number)";
  if (c.verb == "wait" || c.verb == "wait-game") {
    if (!parseSeconds(a[0], c.number)) return notA(seconds, a[0]);
  } else if (c.verb == "until-active") {
    // Set first, so that the default stands when the second argument is left out.
    c.number = ScriptLimits::kDefaultUntilActiveSeconds;
    if (a.size() == 2 && !parseSeconds(a[1], c.number)) return notA(seconds, a[1]);
  } else if (c.verb == "frames") {
    if (!parseCount(a[0], ScriptLimits::kMaxFrames, c.count)) {
      return notA("a whole number from 0 to " + std::to_string(ScriptLimits::kMaxFrames), a[0]);
    }
  } else if (c.verb == "axis") {
    // The value is the last word; the name is everything before it, blanks kept ("Mouse X").
    const std::string& value = a.back();
    // A value can fit a double and still exceed a float, which is what the axis hook takes.
    if (!parseDecimal(value, true, c.number) || !std::isfinite(static_cast<float>(c.number))) {
      return notA("a decimal number", value);
    }
    // rest has no trailing blanks, so the last match is the final word even if the name contains
    // the same characters: 'Mouse X -0.5' leaves 'Mouse X ' here, and the next line trims it.
    std::string name = c.rest.substr(0, c.rest.rfind(value));
    name.erase(name.find_last_not_of(" \t") + 1);
    c.text = name;
  } else if (c.verb == "ad") {
    if (a[0] != "watch" && a[0] != "close" && a[0] != "fail") return "ad takes watch, close or fail";
  } else if (c.verb == "clock") {
    if (!parseSignedCount(a[0], ScriptLimits::kMaxClockSeconds, c.count)) {
      return notA("whole seconds from -" + std::to_string(ScriptLimits::kMaxClockSeconds) + " to " +
                      std::to_string(ScriptLimits::kMaxClockSeconds),
                  a[0]);
    }
  } else if (c.verb == "expect") {
    // Every form but log also tests its word count, since the table only asks for at least two.
    // The empty branches accept forms with nothing to convert; without them these would end in the
    // usage message.
    const std::string& what = a[0];
    if (what == "scene" && a.size() == 2) {
      if (!parseCount(a[1], INT32_MAX, c.count)) return "'expect scene' takes a whole build index, not '" + a[1] + "'";
    } else if (what == "timescale" && a.size() == 2) {
      if (!parseDecimal(a[1], false, c.number)) {
        return "'expect timescale' takes a decimal number from 0 up, not '" + a[1] + "'";
      }
    } else if (what == "distance" && a.size() == 5) {
      if (a[3] != "<" && a[3] != ">") return "'expect distance' compares with < or >, not '" + a[3] + "'";
      if (!parseDecimal(a[4], false, c.number)) {
        return "'expect distance' takes metres as a decimal number from 0 up, not '" + a[4] + "'";
      }
    } else if ((what == "active" || what == "inactive" || what == "absent") && a.size() == 2) {
    } else if (what == "key" && a.size() == 3) {
    } else if (what == "text" && a.size() >= 3) {
      c.text = afterWords(c.rest, 2);
    } else if (what == "log") {
      c.text = afterWords(c.rest, 1);
    } else {
      return "expect takes: scene N | active PATH | inactive PATH | absent PATH | text PATH TEXT | "
             "timescale X | key KEY VALUE | log TEXT | distance PATH PATH < METRES | "
             "distance PATH PATH > METRES";
    }
  }
  return {};
}

}  // namespace

bool readScriptFile(const std::filesystem::path& path, std::string& text, std::string& error) {
  if (readSmallFile(path, ScriptLimits::kMaxScriptBytes, text, error)) return true;
  error = "cannot read script " + error;  // the reader's error starts with the path
  return false;
}

bool parseScript(const std::string& text, const std::string& fileName,
                 std::vector<ScriptCommand>& commands, std::string& error) {
  commands.clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // The cut is made at the first '#' wherever it stands, so an expected text cannot contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    ScriptCommand c;
    c.line = number;
    // Blank lines and pure comments end here, already counted, so errors give the line's real
    // place in the file.
    if (!(words >> c.verb)) continue;
    std::getline(words, c.rest);
    c.rest.erase(0, c.rest.find_first_not_of(" \t"));
    c.rest.erase(c.rest.find_last_not_of(" \t\r") + 1);
    std::istringstream args(c.rest);
    for (std::string a; args >> a;) c.args.push_back(a);
    auto where = fileName + ":" + std::to_string(number) + ": ";
    const Verb* verb = std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const Verb& v) { return c.verb == v.name; });
    if (verb == std::end(kVerbs)) {
      error = where + "unknown command '" + c.verb + "'";
      return false;
    }
    if (c.args.size() < verb->minArgs || c.args.size() > verb->maxArgs) {
      error = where + "wrong number of arguments for '" + c.verb + "'";
      return false;
    }
    if (std::string problem = check(c); !problem.empty()) {
      error = where + problem;
      return false;
    }
    commands.push_back(std::move(c));
  }
  return true;
}

}  // namespace bv::app
