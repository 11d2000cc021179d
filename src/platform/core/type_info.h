#pragma once
// Reflection. Every component, asset and plain record declares once, in a static
// `reflect(TypeBuilder<T>&)`, its designer fields and its operations by name:
//
//   class Door : public Behaviour {
//     BV_COMPONENT(Door, Behaviour)
//    public:
//     float speed = 1.0f;
//     Ref<GameObject> target;
//     void Open();
//     static void reflect(TypeBuilder<Door>& t) {
//       t.field("speed", &Door::speed).field("target", &Door::target).method("Open", &Door::Open);
//     }
//   };
//
// That one declaration serves scene loading, instantiate() (deep copy with references
// remapped), delayed calls and messages by name, event bindings and the inspector dump.
// Run-time state is simply not declared, so a copy starts it at its default.
// Type metadata is immutable after it is built; the registry maps names to types for
// scene files and is filled by each module's register function.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/value.h"

namespace bv {

class Component;
class Asset;
struct LoadContext;
struct WriteContext;
struct CopyContext;

using Json = nlohmann::json;

struct FieldInfo {
  std::string name;
  std::function<void(void* self, const Json& value, LoadContext& context)> read;
  std::function<Json(const void* self, WriteContext& context)> write;
  std::function<void(void* target, const void* source, CopyContext& context)> copy;
};

struct MethodInfo {
  std::string name;
  int arity = 0;  // 0 or 1
  // `self` points at the declaring type; `component` is the same object as a component
  // (or null for records), so that operations returning a Routine can be started on it.
  std::function<void(void* self, Component* component, const Value& argument)> call;
};

// Lifecycle callbacks a behaviour overrides; only those are scheduled. The contact bits say
// that at least one of the trigger (or collision) callbacks is overridden: contact delivery
// skips the behaviours that would only run the empty default.
enum CallbackBits : std::uint32_t {
  kCallsUpdate = 1u << 0,
  kCallsFixedUpdate = 1u << 1,
  kCallsLateUpdate = 1u << 2,
  kCallsTriggerContacts = 1u << 3,
  kCallsCollisionContacts = 1u << 4,
  // Stay callbacks run every step for every touching pair: they are only delivered to the
  // behaviours that override them.
  kCallsTriggerStay = 1u << 5,
  kCallsCollisionStay = 1u << 6,
  // Told to the behaviours that override them only: a pause or quit need not look at the
  // rest of the scene.
  kCallsApplicationPause = 1u << 7,
  kCallsApplicationQuit = 1u << 8,
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::uint32_t callbacks = 0;

  // Set for concrete components and assets respectively.
  std::function<std::unique_ptr<Component>()> createComponent;
  std::function<std::shared_ptr<Asset>()> createAsset;
  // Turns a pointer to the common base into a pointer to this type (for field access).
  std::function<void*(Component*)> fromComponent;
  std::function<void*(Asset*)> fromAsset;

  const FieldInfo* findField(std::string_view fieldName) const;
  const MethodInfo* findMethod(std::string_view methodName) const;
  bool isA(const TypeInfo& other) const;
};

template <class T>
const TypeInfo& typeOf();

class TypeRegistry {
 public:
  static TypeRegistry& global();
  void add(const TypeInfo& info);
  const TypeInfo* find(std::string_view name) const;
  std::vector<const TypeInfo*> all() const;

 private:
  std::map<std::string, const TypeInfo*, std::less<>> types_;
};

template <class T>
void registerType() {
  TypeRegistry::global().add(typeOf<T>());
}

// Starts a Routine returned by an operation called by name (defined with Behaviour).
void startRoutineFromCall(Component* component, Routine routine);

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Defined in reflect.h, which brings in the field codecs.
  template <class F>
  TypeBuilder& field(std::string name, F T::*member);
  template <class F, class G, class S>
  TypeBuilder& property(std::string name, G getter, S setter);

  template <class R, class... A>
  TypeBuilder& method(std::string name, R (T::*function)(A...)) {
    static_assert(sizeof...(A) <= 1, "operations take no argument or one");
    MethodInfo m;
    m.name = std::move(name);
    m.arity = static_cast<int>(sizeof...(A));
    m.call = [function](void* self, Component* component, const Value& argument) {
      T* object = static_cast<T*>(self);
      if constexpr (std::is_same_v<R, Routine>) {
        if constexpr (sizeof...(A) == 0) {
          startRoutineFromCall(component, (object->*function)());
        } else {
          startRoutineFromCall(component,
                               (object->*function)(argument.as<std::decay_t<A>>()...));
        }
      } else if constexpr (sizeof...(A) == 0) {
        (void)argument;
        (void)component;
        (object->*function)();
      } else {
        (void)component;
        (object->*function)(argument.as<std::decay_t<A>>()...);
      }
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  TypeInfo& info_;
};

namespace detail {

template <class T>
concept HasBase = !std::is_void_v<typename T::Base>;

template <class T>
TypeInfo buildTypeInfo() {
  TypeInfo info;
  info.name = T::kTypeName;
  if constexpr (HasBase<T>) {
    using B = typename T::Base;
    const TypeInfo& base = typeOf<B>();
    info.base = &base;
    // Inherited members take a pointer to the base: convert from this type first, which
    // stays right under multiple inheritance.
    auto up = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
    auto upConst = [](const void* p) -> const void* {
      return static_cast<const B*>(static_cast<const T*>(p));
    };
    for (const FieldInfo& f : base.fields) {
      FieldInfo copy = f;
      copy.read = [f, up](void* self, const Json& v, LoadContext& c) { f.read(up(self), v, c); };
      copy.write = [f, upConst](const void* self, WriteContext& c) {
        return f.write(upConst(self), c);
      };
      copy.copy = [f, up, upConst](void* t, const void* s, CopyContext& c) {
        f.copy(up(t), upConst(s), c);
      };
      info.fields.push_back(std::move(copy));
    }
    for (const MethodInfo& m : base.methods) {
      MethodInfo copy = m;
      copy.call = [m, up](void* self, Component* c, const Value& a) { m.call(up(self), c, a); };
      info.methods.push_back(std::move(copy));
    }
  }
  T::bvDescribeKind(info);
  TypeBuilder<T> builder(info);
  if constexpr (requires { T::reflect(builder); }) T::reflect(builder);
  return info;
}

}  // namespace detail

template <class T>
const TypeInfo& typeOf() {
  static const TypeInfo info = detail::buildTypeInfo<T>();
  return info;
}

// A plain record of designer data (no base type).
#define BV_RECORD(T)                             \
 public:                                         \
  using Base = void;                             \
  static constexpr const char* kTypeName = #T;   \
  static void bvDescribeKind(::bv::TypeInfo&) {}

// A component type: derives from Component (usually through Behaviour).
#define BV_COMPONENT(T, BaseT)                                                       \
 public:                                                                             \
  using Base = BaseT;                                                                \
  static constexpr const char* kTypeName = #T;                                       \
  static void bvDescribeKind(::bv::TypeInfo& info) { ::bv::describeComponent<T>(info); } \
  const ::bv::TypeInfo& typeInfo() const override { return ::bv::typeOf<T>(); }

// An asset type: derives from Asset.
#define BV_ASSET(T, BaseT)                                                      \
 public:                                                                        \
  using Base = BaseT;                                                           \
  static constexpr const char* kTypeName = #T;                                  \
  static void bvDescribeKind(::bv::TypeInfo& info) { ::bv::describeAsset<T>(info); } \
  const ::bv::TypeInfo& typeInfo() const override { return ::bv::typeOf<T>(); }

}  // namespace bv
