/*
 * Converts a Value's stored content to the type the caller asks for. Each conversion switches on
 * kind(), which is the variant's index cast to Kind, so the enumerators and the variant's
 * alternatives must stay in the same order. A kind with no conversion yields false, 0, an empty
 * string or an empty Ref instead of failing.
 */
#include "platform/core/value.h"

#include <cmath>
#include <limits>

#include "platform/core/game_object.h"

namespace bv {

bool Value::asBool() const {
  switch (kind()) {
    case Kind::Bool:
      return std::get<bool>(data_);
    case Kind::Int:
      return std::get<int>(data_) != 0;
    case Kind::Float:
      // NaN compares unequal to zero, so it is true here although asInt() gives 0.
      return std::get<float>(data_) != 0.0f;
    case Kind::String:
      // Only the exact text "true" counts; "True" and "1" are false.
      return std::get<std::string>(data_) == "true";
    case Kind::Object:
      return static_cast<bool>(std::get<Ref<GameObject>>(data_));
    case Kind::None:
      break;
  }
  return false;
}

int Value::asInt() const {
  switch (kind()) {
    case Kind::Bool:
      return std::get<bool>(data_) ? 1 : 0;
    case Kind::Int:
      return std::get<int>(data_);
    case Kind::Float: {
      // Truncated toward zero; beyond the int range it saturates and NaN is 0 (a cast would
      // be undefined).
      const float f = std::get<float>(data_);
      if (std::isnan(f)) return 0;
      // INT_MAX has no exact float, so the bound is 2^31 itself: 3e9f gives 2147483647.
      if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
      if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
      return static_cast<int>(f);
    }
    // Text is not parsed: "12" gives 0.
    default:
      return 0;
  }
}

float Value::asFloat() const {
  switch (kind()) {
    case Kind::Bool:
      return std::get<bool>(data_) ? 1.0f : 0.0f;
    case Kind::Int:
      return static_cast<float>(std::get<int>(data_));
    case Kind::Float:
      return std::get<float>(data_);
    default:
      return 0.0f;
  }
}

std::string Value::asString() const {
  switch (kind()) {
    case Kind::Bool:
      return std::get<bool>(data_) ? "true" : "false";
    case Kind::Int:
      return std::to_string(std::get<int>(data_));
    case Kind::Float: {
      // Fixed notation with six decimals: 0.5f becomes "0.500000".
      std::string s = std::to_string(std::get<float>(data_));
      return s;
    }
    case Kind::String:
      return std::get<std::string>(data_);
    case Kind::Object: {
      GameObject* object = std::get<Ref<GameObject>>(data_).get();
      return object ? object->name() : "";
    }
    case Kind::None:
      break;
  }
  return "";
}

Ref<GameObject> Value::asObject() const {
  if (kind() == Kind::Object) return std::get<Ref<GameObject>>(data_);
  return {};
}

}  // namespace bv
