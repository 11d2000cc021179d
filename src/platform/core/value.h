#pragma once
// Value: the argument of a message, a delayed call or an event binding. Operations take no
// argument or one of these kinds; a value of another kind is converted where that is
// lossless enough to be meant (int <-> float, bool <-> int).

#include <string>
#include <variant>

#include "platform/core/ref.h"

namespace bv {

class GameObject;

class Value {
 public:
  enum class Kind { None, Bool, Int, Float, String, Object };

  Value() = default;
  Value(bool v) : data_(v) {}                       // NOLINT
  Value(int v) : data_(v) {}                        // NOLINT
  Value(float v) : data_(v) {}                      // NOLINT
  Value(double v) : data_(static_cast<float>(v)) {}  // NOLINT
  Value(const char* v) : data_(std::string(v)) {}   // NOLINT
  Value(std::string v) : data_(std::move(v)) {}     // NOLINT
  Value(Ref<GameObject> v) : data_(std::move(v)) {}  // NOLINT

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool isNone() const { return kind() == Kind::None; }

  bool asBool() const;
  int asInt() const;
  float asFloat() const;
  std::string asString() const;
  Ref<GameObject> asObject() const;

  template <class T>
  T as() const;

  bool operator==(const Value& other) const { return data_ == other.data_; }

 private:
  std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>> data_;
};

template <>
inline bool Value::as<bool>() const { return asBool(); }
template <>
inline int Value::as<int>() const { return asInt(); }
template <>
inline float Value::as<float>() const { return asFloat(); }
template <>
inline double Value::as<double>() const { return asFloat(); }
template <>
inline std::string Value::as<std::string>() const { return asString(); }
template <>
inline Ref<GameObject> Value::as<Ref<GameObject>>() const { return asObject(); }

}  // namespace bv
