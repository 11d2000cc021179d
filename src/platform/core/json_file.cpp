/*
 * Turns untrusted-size input into a Json value or an error string, without throwing on malformed
 * text. A file passes through type and size checks on its open descriptor, then a nesting scan
 * over the raw text, and only then the parser. The scan and the parser also serve text that never
 * was a file, so the size limit is checked again there.
 */
#include "platform/core/json_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace bv {

// The deepest nesting of arrays and objects, strings skipped; stops counting past `limit`.
int jsonNestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so the quote in \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      // With a limit of 128 the scan stops at the 129th open level and returns 129, enough for the
      // caller's comparison.
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

bool readSmallFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text,
                   std::string& error, bool followLinks) {
  // O_NONBLOCK lets the open of a FIFO without a writer return at once, so the type check below
  // can refuse it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    error = path.string() + ": cannot open the file";
    return false;
  }
  struct stat info {};
  // Checks the descriptor, not the path, so the file tested is the one read even if the path is
  // replaced meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = path.string() + ": not a regular file";
    return false;
  }
  auto tooLarge = [&] {
    ::close(fd);
    error = path.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  };
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
  text.clear();
  std::vector<char> buffer(65536);
  ssize_t got = 0;
  while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
    text.append(buffer.data(), static_cast<size_t>(got));
    // Checked after each block, so text exceeds the limit by at most one buffer of 65536 bytes. On
    // this failure it keeps what was read.
    if (text.size() > maxBytes) return tooLarge();  // it grew while we read
  }
  ::close(fd);
  if (got < 0) {
    error = path.string() + ": cannot read the file";
    return false;
  }
  return true;
}

std::optional<Json> parseJsonText(std::string_view text, const std::string& name, std::string& error,
                                  JsonLimits limits) {
  if (text.size() > limits.maxBytes) {
    error = name + ": larger than " + std::to_string(limits.maxBytes) + " bytes";
    return std::nullopt;
  }
  if (jsonNestingDepth(text, limits.maxDepth) > limits.maxDepth) {
    error = name + ": nested deeper than " + std::to_string(limits.maxDepth) + " levels";
    return std::nullopt;
  }
  // The document builder, keeping the parser's message instead of throwing it.
  struct Builder : nlohmann::detail::json_sax_dom_parser<Json> {
    // The false turns off exceptions in the base builder.
    explicit Builder(Json& out) : json_sax_dom_parser(out, false) {}
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
      message = e.what();
      return false;
    }
    std::string message;
  };
  Json json;
  Builder builder(json);
  // The final true is strict mode: anything but whitespace after the document is an error, so "{}
  // x" fails.
  bool ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
  if (ok && builder.message.empty()) return json;
  error = name + ": not valid JSON" + (builder.message.empty() ? std::string() : ": " + builder.message);
  return std::nullopt;
}

std::optional<Json> readJsonFile(const std::filesystem::path& path, std::string& error, JsonLimits limits) {
  std::string text;
  if (!readSmallFile(path, limits.maxBytes, text, error)) return std::nullopt;
  return parseJsonText(text, path.string(), error, limits);
}

}  // namespace bv
