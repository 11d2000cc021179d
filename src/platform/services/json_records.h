#pragma once

// Filling plain records from JSON text.
//
// A record opts in with a free function found by argument-dependent lookup:
//
//   void readJson(bv::services::JsonReader& in, CpAdsData& out) {
//     in.field("ImageLink", out.ImageLink);
//     in.field("AppUrl", out.AppUrl);
//   }
//
// and is then read with parseJsonRecord<CpAdsData>(text) or as a member of another record.
// Rules: members the record does not name are ignored; a member that is missing or null
// leaves the field as it was (its default); a member of the wrong type is an error naming
// its path ("iconAdsdata[1].ImageLink: expected string, found number"). Parse errors come
// back as text; no exception leaves these functions. Field kinds: bool, integers (range
// checked), floating point, std::string, std::vector<T>, std::optional<T> and records.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace bv::services {

class JsonReader;

template <class T>
concept JsonRecord = requires(JsonReader& in, T& out) { readJson(in, out); };

class JsonReader {
 public:
  // `error` collects the first failure of this reader and of every nested one.
  JsonReader(const nlohmann::json& object, std::string path, std::string& error)
      : object_(object), path_(std::move(path)), error_(error) {}

  // Reads member `name` into `out` if the member is present; records the first error.
  template <class T>
  JsonReader& field(std::string_view name, T& out) {
    if (failed() || !object_.is_object()) return *this;
    const auto found = object_.find(name);
    if (found == object_.end() || found->is_null()) return *this;
    readValue(*found, out, childPath(name));
    return *this;
  }

  bool failed() const { return !error_.empty(); }
  const std::string& path() const { return path_; }

  // Reads `value` as a T; used for the root and for array items.
  template <class T>
  void readValue(const nlohmann::json& value, T& out, const std::string& path);

 private:
  std::string childPath(std::string_view name) const {
    return path_.empty() ? std::string(name) : path_ + "." + std::string(name);
  }

  void fail(const std::string& path, std::string_view expected, const nlohmann::json& found) {
    if (error_.empty()) {
      error_ = (path.empty() ? std::string("(root)") : path) + ": expected " + std::string(expected) +
                ", found " + found.type_name();
    }
  }

  const nlohmann::json& object_;
  std::string path_;
  std::string& error_;
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

template <class T>
void JsonReader::readValue(const nlohmann::json& value, T& out, const std::string& path) {
  if (failed()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return fail(path, "boolean", value);
    out = value.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (value.is_number_unsigned()) {
      const auto number = value.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
        return fail(path, "integer in range", value);
      }
      out = static_cast<T>(number);
    } else if (value.is_number_integer()) {
      const auto number = value.get<std::int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (number < 0) return fail(path, "integer in range", value);
        if (static_cast<std::uint64_t>(number) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
          return fail(path, "integer in range", value);
        }
      } else {
        if (number < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            number > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
          return fail(path, "integer in range", value);
        }
      }
      out = static_cast<T>(number);
    } else {
      return fail(path, "integer", value);
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) return fail(path, "number", value);
    out = value.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) return fail(path, "string", value);
    out = value.get_ref<const std::string&>();
  } else if constexpr (detail::IsVector<T>::value) {
    if (!value.is_array()) return fail(path, "array", value);
    T items;
    items.reserve(value.size());
    for (std::size_t i = 0; i < value.size() && !failed(); ++i) {
      items.emplace_back();
      readValue(value[i], items.back(), path + "[" + std::to_string(i) + "]");
    }
    if (!failed()) out = std::move(items);
  } else if constexpr (detail::IsOptional<T>::value) {
    typename T::value_type item{};
    readValue(value, item, path);
    if (!failed()) out = std::move(item);
  } else {
    static_assert(JsonRecord<T>, "declare readJson(JsonReader&, T&) for this record");
    if (!value.is_object()) return fail(path, "object", value);
    JsonReader nested(value, path, error_);
    readJson(nested, out);
  }
}

// Result of a parse: `error` is empty on success.
struct JsonReadResult {
  std::string error;
  bool ok() const { return error.empty(); }
};

// Parses `text` without throwing; nullopt and the parser's message on malformed text.
std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error);

// Fills `out` from `text`. On any error `out` is left unchanged.
template <class T>
JsonReadResult parseJsonRecord(std::string_view text, T& out) {
  JsonReadResult result;
  const auto document = parseJsonText(text, result.error);
  if (!document) return result;
  T record = out;
  JsonReader reader(*document, "", result.error);
  reader.readValue(*document, record, "");
  if (result.ok()) out = std::move(record);
  return result;
}

}  // namespace bv::services
