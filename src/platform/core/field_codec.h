/*
 * Picks, at compile time, a FieldCodec specialisation with static read, write and copy for each
 * field type; arrays and records pass their parts on to further codecs. Reads share a LoadContext,
 * which collects errors, tracks the path of the current field and queues path references as fixups
 * that hold the field's address. A field must therefore stay where it is until those fixups have
 * run. Copies share a CopyContext, which redirects references from originals to their copies.
 */
#pragma once
// Field codecs: how each kind of designer field is read from scene JSON, written back, and
// copied by instantiate(). Supported: bool, integers, floats, strings, enums (number or
// name), vectors, quaternions (Euler degrees [x, y, z] or [x, y, z, w]), colours
// ([r, g, b, a] or "#rrggbbaa"), rects, object and component references (a path, or
// {"prefab": file}), asset references (a file path or an inline asset object), nested
// records, arrays of all of these, and events.

#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/type_info.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/rect.h"
#include "platform/math/vector4.h"

namespace bv {

// State of one scene or prefab file being read. References are resolved once every object
// of the file exists, so they may point forwards.
struct LoadContext {
  Runtime& runtime;
  std::string file;
  std::string objectPath;
  std::string fieldPath;
  std::vector<std::string> errors;
  // These closures hold references to this context and to the fields being filled. Moving or
  // destroying either before they run would leave them dangling.
  std::vector<std::function<void()>> fixups;
  // Finds an object of the file (or the loaded scenes) by path.
  std::function<GameObject*(const std::string& path)> resolvePath;

  void error(const std::string& message) { errorAt(objectPath, fieldPath, message); }
  void errorAt(const std::string& object, const std::string& field, const std::string& message);
  void later(std::function<void()> fixup) { fixups.push_back(std::move(fixup)); }
  // The answer is final only after the fixups have run, since they report broken paths and missing
  // components.
  bool ok() const { return errors.empty(); }
};

struct WriteContext {
  Runtime& runtime;
  Json reference(const GameObject* object) const;
};

// Links originals to their copies while an object tree is duplicated. The maps must be filled
// before fields are copied, because map returns the original for anything it does not find. That
// fallback is also the rule for outside references: if a door and its handle are copied, the new
// door points to the new handle, but both doors still point to the same shared lamp.
struct CopyContext {
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  GameObject* map(GameObject* original) const {
    auto it = objects.find(original);
    return it != objects.end() ? it->second : original;
  }
  Component* map(Component* original) const {
    auto it = components.find(original);
    return it != components.end() ? it->second : original;
  }
};

std::string jsonTypeName(const Json& value);

// Declared without a body, so a field of a type that matches no specialisation fails to compile
// instead of being skipped at run time.
template <class T>
struct FieldCodec;

namespace detail {
// A plain nested struct that declares kTypeName and Base. Components and assets are shut out
// because fields refer to them, through Ref and shared_ptr, and do not embed them.
template <class T>
concept Record = requires { T::kTypeName; typename T::Base; } && !std::is_base_of_v<Component, T> &&
                 !std::is_base_of_v<Asset, T>;
// An enum for which a bvEnumNames overload can be called. The argument only selects the overload
// by type, which is why callers pass E{}.
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T t) { bvEnumNames(t); };

// A JSON number as a finite float; false (with the error reported) when it is not one.
bool readFloat(const Json& v, float& out, LoadContext& c);
// A JSON integer within [min, max]; false (with the error reported) when it is not one.
bool readInteger(const Json& v, std::int64_t min, std::uint64_t max, std::int64_t& out, LoadContext& c);

// With N = 4 and minimum = 3, three or four numbers pass, and a missing fourth leaves out[3] as
// the caller set it. A failure partway can leave earlier elements overwritten, so the codecs read
// into a local array and assign the field only on success.
template <size_t N>
bool readFloats(const Json& v, float (&out)[N], LoadContext& c, size_t minimum = N) {
  if (!v.is_array() || v.size() < minimum || v.size() > N) {
    c.error("expected an array of " + std::to_string(minimum) +
            (minimum == N ? "" : " to " + std::to_string(N)) + " numbers, found " +
            jsonTypeName(v));
    return false;
  }
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) {
      c.error("expected a number at [" + std::to_string(i) + "], found " + jsonTypeName(v[i]));
      return false;
    }
    if (!readFloat(v[i], out[i], c)) return false;
  }
  return true;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void read(bool& out, const Json& v, LoadContext& c) {
    if (!v.is_boolean()) return c.error("expected true or false, found " + jsonTypeName(v));
    out = v.get<bool>();
  }
  static Json write(const bool& v, WriteContext&) { return v; }
  static void copy(bool& t, const bool& s, CopyContext&) { t = s; }
};

// The limits travel as an int64 minimum and a uint64 maximum because neither type alone covers
// both int64 and uint64 fields. For std::uint8_t they are 0 and 255, so 256 is reported and the
// field keeps its value.
template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldCodec<T> {
  static void read(T& out, const Json& v, LoadContext& c) {
    std::int64_t value = 0;
    if (detail::readInteger(v, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                            static_cast<std::uint64_t>(std::numeric_limits<T>::max()), value, c)) {
      out = static_cast<T>(value);
    }
  }
  static Json write(const T& v, WriteContext&) { return v; }
  static void copy(T& t, const T& s, CopyContext&) { t = s; }
};

template <class T>
  requires std::is_floating_point_v<T>
struct FieldCodec<T> {
  static void read(T& out, const Json& v, LoadContext& c) {
    if (!v.is_number()) return c.error("expected a number, found " + jsonTypeName(v));
    // A float needs the range check of readFloat before narrowing; wider types only need to be
    // finite.
    if constexpr (std::is_same_v<T, float>) {
      detail::readFloat(v, out, c);
    } else {
      T value = v.get<T>();
      if (!std::isfinite(value)) return c.error("expected a finite number");
      out = value;
    }
  }
  static Json write(const T& v, WriteContext&) { return v; }
  static void copy(T& t, const T& s, CopyContext&) { t = s; }
};

template <>
struct FieldCodec<std::string> {
  static void read(std::string& out, const Json& v, LoadContext& c) {
    if (!v.is_string()) return c.error("expected a string, found " + jsonTypeName(v));
    out = v.get<std::string>();
  }
  static Json write(const std::string& v, WriteContext&) { return v; }
  static void copy(std::string& t, const std::string& s, CopyContext&) { t = s; }
};

// Numbers and names are both positions in the bvEnumNames list, so a named enum must count up from
// 0 without gaps and list its names in the same order. With three names, 2 is accepted and 3
// refused; the second name yields 1. An enum without names takes any number from 0 to INT32_MAX,
// and no strings. Writing uses the number.
template <class E>
  requires std::is_enum_v<E>
struct FieldCodec<E> {
  static void read(E& out, const Json& v, LoadContext& c) {
    if (v.is_number_integer()) {
      std::int64_t value = 0;
      std::uint64_t last = INT32_MAX;
      if constexpr (detail::NamedEnum<E>) last = bvEnumNames(E{}).size() - 1;
      if (detail::readInteger(v, 0, last, value, c)) out = static_cast<E>(value);
      return;
    }
    if constexpr (detail::NamedEnum<E>) {
      if (v.is_string()) {
        int index = 0;
        for (const char* name : bvEnumNames(E{})) {
          if (v.get<std::string>() == name) {
            out = static_cast<E>(index);
            return;
          }
          ++index;
        }
        return c.error("unknown value '" + v.get<std::string>() + "'");
      }
    }
    c.error("expected an enumeration value, found " + jsonTypeName(v));
  }
  static Json write(const E& v, WriteContext&) { return static_cast<int>(v); }
  static void copy(E& t, const E& s, CopyContext&) { t = s; }
};

template <>
struct FieldCodec<Vector2> {
  static void read(Vector2& out, const Json& v, LoadContext& c) {
    float f[2];
    if (detail::readFloats(v, f, c)) out = {f[0], f[1]};
  }
  static Json write(const Vector2& v, WriteContext&) { return Json::array({v.x, v.y}); }
  static void copy(Vector2& t, const Vector2& s, CopyContext&) { t = s; }
};

template <>
struct FieldCodec<Vector3> {
  static void read(Vector3& out, const Json& v, LoadContext& c) {
    float f[3];
    if (detail::readFloats(v, f, c)) out = {f[0], f[1], f[2]};
  }
  static Json write(const Vector3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
  static void copy(Vector3& t, const Vector3& s, CopyContext&) { t = s; }
};

template <>
struct FieldCodec<Vector4> {
  static void read(Vector4& out, const Json& v, LoadContext& c) {
    float f[4];
    if (detail::readFloats(v, f, c)) out = {f[0], f[1], f[2], f[3]};
  }
  static Json write(const Vector4& v, WriteContext&) {
    return Json::array({v.x, v.y, v.z, v.w});
  }
  static void copy(Vector4& t, const Vector4& s, CopyContext&) { t = s; }
};

template <>
struct FieldCodec<Quaternion> {
  static void read(Quaternion& out, const Json& v, LoadContext& c) {
    float f[4];
    if (!detail::readFloats(v, f, c, 3)) return;
    // Only the first three floats were filled in this case, so f[3] must not be read before this
    // return.
    if (v.size() == 3) {
      out = Quaternion::euler(f[0], f[1], f[2]);
      return;
    }
    // Already-unit values are kept bit for bit, so a written scene reads back the same.
    Quaternion q(f[0], f[1], f[2], f[3]);
    // The squared length avoids a square root: (0, 0, 0, 1) gives 1 and is kept, while (0, 0, 0,
    // 2) gives 4 and is normalized.
    float lengthSquared = Quaternion::dot(q, q);
    out = lengthSquared > 0.99999f && lengthSquared < 1.00001f ? q : q.normalized();
  }
  static Json write(const Quaternion& v, WriteContext&) {
    return Json::array({v.x, v.y, v.z, v.w});
  }
  static void copy(Quaternion& t, const Quaternion& s, CopyContext&) { t = s; }
};

template <>
struct FieldCodec<Color> {
  static void read(Color& out, const Json& v, LoadContext& c);
  static Json write(const Color& v, WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
  static void copy(Color& t, const Color& s, CopyContext&) { t = s; }
};

template <>
struct FieldCodec<Rect> {
  static void read(Rect& out, const Json& v, LoadContext& c) {
    float f[4];
    if (detail::readFloats(v, f, c)) out = {f[0], f[1], f[2], f[3]};
  }
  static Json write(const Rect& v, WriteContext&) {
    return Json::array({v.x, v.y, v.width, v.height});
  }
  static void copy(Rect& t, const Rect& s, CopyContext&) { t = s; }
};

// Resolves a reference value to an object later; reports what it could not find.
void readObjectReference(const Json& v, LoadContext& c,
                         std::function<void(GameObject*)> assign);

template <>
struct FieldCodec<Ref<GameObject>> {
  static void read(Ref<GameObject>& out, const Json& v, LoadContext& c) {
    // For a path this runs later, so out must not move in the meantime. If the path is not found
    // it never runs and the field keeps its old value.
    readObjectReference(v, c, [&out](GameObject* o) { out = o; });
  }
  static Json write(const Ref<GameObject>& v, WriteContext& w) { return w.reference(v.get()); }
  static void copy(Ref<GameObject>& t, const Ref<GameObject>& s, CopyContext& c) {
    t = s ? c.map(s.get()) : nullptr;
  }
};

// A component reference is stored as a reference to its object, and the field's type T decides
// which component is meant. Reading therefore takes two steps: find the object, then ask it for a
// T. The paths are copied up front because the second step may run as a fixup. If the object has
// no T, the error is reported and the field is left alone.
template <class T>
  requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
  static void read(Ref<T>& out, const Json& v, LoadContext& c) {
    std::string object = c.objectPath, field = c.fieldPath;
    readObjectReference(v, c, [&out, &c, object, field](GameObject* o) {
      if (!o) {
        out = nullptr;
        return;
      }
      T* component = o->getComponent<T>();
      if (!component) {
        c.errorAt(object, field,
                  "object '" + o->path() + "' has no " + std::string(typeOf<T>().name));
        return;
      }
      out = component;
    });
  }
  static Json write(const Ref<T>& v, WriteContext& w) {
    // Only the owning object is written. If it holds several components of type T, the JSON does
    // not tell them apart, and reading takes the one getComponent returns.
    return w.reference(v ? &v->gameObject() : nullptr);
  }
  static void copy(Ref<T>& t, const Ref<T>& s, CopyContext& c) {
    // The cast to Component* selects the component map, which is keyed by base pointers. The
    // result has to be cast back to T, and the checked cast gives null if the mapped component is
    // not a T.
    t = s ? dynamic_cast<T*>(c.map(static_cast<Component*>(s.get()))) : nullptr;
  }
};

std::shared_ptr<Asset> readAssetReference(const Json& v, const TypeInfo& expected,
                                          LoadContext& c);
Json writeAssetReference(const Asset* asset, WriteContext& w);

template <class T>
  requires std::is_base_of_v<Asset, T>
struct FieldCodec<std::shared_ptr<T>> {
  static void read(std::shared_ptr<T>& out, const Json& v, LoadContext& c) {
    // The cast is unchecked and relies on the asset matching the expected type passed in. Unlike
    // most codecs, a failed read does not keep the old value: it leaves the field null. Copies
    // share the asset.
    out = std::static_pointer_cast<T>(readAssetReference(v, typeOf<T>(), c));
  }
  static Json write(const std::shared_ptr<T>& v, WriteContext& w) {
    return writeAssetReference(v.get(), w);
  }
  static void copy(std::shared_ptr<T>& t, const std::shared_ptr<T>& s, CopyContext&) { t = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(std::vector<T>& out, const Json& v, LoadContext& c) {
    if (!v.is_array()) return c.error("expected an array, found " + jsonTypeName(v));
    // Clearing first makes each element start from its default and not from an old value, so an
    // element that fails to read ends up as a default. A value that is not an array is refused
    // earlier and leaves the vector as it was.
    out.clear();
    out.resize(v.size());  // sized first: later fixups hold element addresses
    std::string base = c.fieldPath;
    for (size_t i = 0; i < v.size(); ++i) {
      // Errors inside an element then carry its index, as in "points[2]", and a record element
      // extends this to "points[2].name".
      c.fieldPath = base + "[" + std::to_string(i) + "]";
      // std::vector<bool> packs its bits and has no bool& to hand out, so the value goes through a
      // local.
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        FieldCodec<bool>::read(b, v[i], c);
        out[i] = b;
      } else {
        FieldCodec<T>::read(out[i], v[i], c);
      }
    }
    c.fieldPath = base;
  }
  static Json write(const std::vector<T>& v, WriteContext& w) {
    Json array = Json::array();
    for (size_t i = 0; i < v.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        array.push_back(static_cast<bool>(v[i]));
      } else {
        array.push_back(FieldCodec<T>::write(v[i], w));
      }
    }
    return array;
  }
  static void copy(std::vector<T>& t, const std::vector<T>& s, CopyContext& c) {
    t.clear();
    t.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        t[i] = s[i];
      } else {
        // Elements are copied through their own codec, not by assignment, so that references
        // nested in them are redirected too.
        FieldCodec<T>::copy(t[i], s[i], c);
      }
    }
  }
};

// Records are read member by member through their own declaration.
void readRecord(void* self, const TypeInfo& type, const Json& v, LoadContext& c);
Json writeRecord(const void* self, const TypeInfo& type, WriteContext& w);
void copyRecord(void* target, const void* source, const TypeInfo& type, CopyContext& c);

// Passes the record as an untyped pointer together with its TypeInfo. The two must describe the
// same T, which holds here as both come from T.
template <class T>
  requires detail::Record<T>
struct FieldCodec<T> {
  static void read(T& out, const Json& v, LoadContext& c) { readRecord(&out, typeOf<T>(), v, c); }
  static Json write(const T& v, WriteContext& w) { return writeRecord(&v, typeOf<T>(), w); }
  static void copy(T& t, const T& s, CopyContext& c) { copyRecord(&t, &s, typeOf<T>(), c); }
};

template <>
struct FieldCodec<Event> {
  static void read(Event& out, const Json& v, LoadContext& c);
  static Json write(const Event& v, WriteContext& w);
  static void copy(Event& t, const Event& s, CopyContext& c);
};

// Reads a Value (a binding's argument) from JSON.
bool readValue(const Json& v, Value& out, LoadContext& c);
Json writeValue(const Value& v, WriteContext& w);

}  // namespace bv
