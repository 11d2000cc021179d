/*
 * Carries out the field reading and writing that takes several steps: number checks, colours,
 * references, assets, records, Values and events. Records are driven by their TypeInfo: readRecord
 * looks up each JSON key and hands the value to that field's reader, while writeRecord and
 * copyRecord walk the declared fields. Readers report into the LoadContext and mostly carry on, so
 * one pass can collect several errors. References given as paths wait in its fixup list, whereas
 * null and prefab references are assigned at once.
 */
#include "platform/core/field_codec.h"

#include <cmath>
#include <limits>

#include "platform/core/runtime.h"

namespace bv {

// Builds "file: object: field: message" and leaves out an empty object or field. Fixups call this
// directly with saved paths, because the context's own paths have moved on by the time they run.
void LoadContext::errorAt(const std::string& object, const std::string& field,
                          const std::string& message) {
  std::string text = file;
  if (!object.empty()) text += ": " + object;
  if (!field.empty()) text += ": " + field;
  errors.push_back(text + ": " + message);
}

Json WriteContext::reference(const GameObject* object) const {
  if (!object) return nullptr;
  if (object->scene() == &runtime.templateScene()) {
    // A prefab's root is written as the prefab it came from.
    for (const Transform* t = &object->transform(); t; t = t->parent()) {
      if (!t->parent()) {
        Json j = Json::object();
        j["prefab"] = t->gameObject().name();
        return j;
      }
    }
  }
  return object->path();
}

std::string jsonTypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "a value";
  }
}

namespace detail {

bool readFloat(const Json& v, float& out, LoadContext& c) {
  // Callers must already know that v is a number. It is read as a double so that a value such as
  // 1e39, too large for a float, can be refused before the narrowing cast. On failure out is left
  // unchanged.
  double value = v.get<double>();
  if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max()) {
    c.error("expected a finite number within the range of a float, found " + v.dump());
    return false;
  }
  out = static_cast<float>(value);
  return true;
}

bool readInteger(const Json& v, std::int64_t min, std::uint64_t max, std::int64_t& out, LoadContext& c) {
  if (!v.is_number_integer()) {
    c.error("expected an integer, found " + jsonTypeName(v));
    return false;
  }
  // Signed and unsigned storage are compared separately, since comparing -1 with the unsigned max
  // directly would turn it into a huge number. For min -128 and max 127, a signed -1 passes the
  // lower bound and then skips the upper one because it is negative; an unsigned 200 fails against
  // 127.
  bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= max
                                     : v.get<std::int64_t>() >= min &&
                                           (v.get<std::int64_t>() < 0 || static_cast<std::uint64_t>(v.get<std::int64_t>()) <= max);
  if (!fits) {
    c.error("expected an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", found " + v.dump());
    return false;
  }
  // An unsigned value above the int64 range passes through out as a negative number with the same
  // bits. Casting it back to a 64-bit unsigned type, as the integer codec does, restores the
  // value.
  out = v.is_number_unsigned() ? static_cast<std::int64_t>(v.get<std::uint64_t>()) : v.get<std::int64_t>();
  return true;
}

}  // namespace detail

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void FieldCodec<Color>::read(Color& out, const Json& v, LoadContext& c) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    float channels[4] = {0, 0, 0, 1};
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    // The accepted lengths, 7 and 9, leave whole digit pairs after the '#', so s[i + 1] stays in
    // range. "#ff8000" gives i = 1, 3, 5 and fills channels 0, 1, 2 with 255/255, 128/255 and 0,
    // while alpha keeps its default of 1. A bad digit stops the loop and out is not touched.
    for (size_t i = 1; ok && i < s.size(); i += 2) {
      int high = hexDigit(s[i]), low = hexDigit(s[i + 1]);
      ok = high >= 0 && low >= 0;
      channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    if (!ok) return c.error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found '" + s + "'");
    out = {channels[0], channels[1], channels[2], channels[3]};
    return;
  }
  float f[4] = {0, 0, 0, 1};
  if (detail::readFloats(v, f, c, 3)) out = {f[0], f[1], f[2], f[3]};
}

void readObjectReference(const Json& v, LoadContext& c, std::function<void(GameObject*)> assign) {
  if (v.is_null()) {
    assign(nullptr);
    return;
  }
  if (v.is_string()) {
    std::string path = v.get<std::string>();
    std::string object = c.objectPath, field = c.fieldPath;
    // The object may not exist yet, so the lookup waits. The object and field paths are captured
    // by value to name the right place in a later error. The context is captured by reference and
    // assign usually holds a field's address, so both must outlive the fixup.
    c.later([&c, path, object, field, assign = std::move(assign)] {
      GameObject* target = c.resolvePath(path);
      if (!target) {
        c.errorAt(object, field, "broken reference: no object '" + path + "'");
        return;
      }
      assign(target);
    });
    return;
  }
  if (v.is_object() && v.size() == 1 && v.contains("prefab") && v["prefab"].is_string()) {
    std::string file = v["prefab"].get<std::string>();
    std::string error;
    // No need to wait here: the prefab has a file of its own, so assign runs before this function
    // returns.
    GameObject* root = c.runtime.loadPrefab(file, error);
    if (!root) return c.error(error);
    assign(root);
    return;
  }
  c.error("expected an object path or {\"prefab\": file}, found " + jsonTypeName(v));
}

std::shared_ptr<Asset> readAssetReference(const Json& v, const TypeInfo& expected,
                                          LoadContext& c) {
  if (v.is_null()) return nullptr;
  std::string error;
  std::shared_ptr<Asset> asset;
  if (v.is_string()) {
    asset = c.runtime.assets().load(v.get<std::string>(), expected, error);
  } else if (v.is_object()) {
    asset = c.runtime.assets().fromJson(v, expected, "", error);
  } else {
    error = "expected an asset path or an inline asset, found " + jsonTypeName(v);
  }
  if (!asset) c.error(error);
  return asset;
}

Json writeAssetReference(const Asset* asset, WriteContext& w) {
  if (!asset) return nullptr;
  // An asset with a path is written as that path. One without is written inline as its fields plus
  // "type" and, if set, "name"; these are added last, so they replace a field stored under the
  // same key.
  if (!asset->path.empty()) return asset->path;
  Json j = writeRecord(asset, asset->typeInfo(), w);
  j["type"] = asset->typeInfo().name;
  if (!asset->name.empty()) j["name"] = asset->name;
  return j;
}

void readRecord(void* self, const TypeInfo& type, const Json& v, LoadContext& c) {
  if (!v.is_object()) return c.error("expected an object, found " + jsonTypeName(v));
  // Each key extends the path the caller left, so "size" inside "door" is reported as "door.size".
  // The path is put back at the end for the caller's next field. A key missing from the JSON
  // leaves its member as it was, and an unknown key is reported without stopping the rest.
  std::string base = c.fieldPath;
  for (const auto& [key, value] : v.items()) {
    const FieldInfo* field = type.findField(key);
    c.fieldPath = base.empty() ? key : base + "." + key;
    if (!field) {
      c.error("unknown field '" + key + "' of " + type.name);
    } else {
      field->read(self, value, c);
    }
  }
  c.fieldPath = base;
}

Json writeRecord(const void* self, const TypeInfo& type, WriteContext& w) {
  Json j = Json::object();
  for (const FieldInfo& f : type.fields) j[f.name] = f.write(self, w);
  return j;
}

void copyRecord(void* target, const void* source, const TypeInfo& type, CopyContext& c) {
  for (const FieldInfo& f : type.fields) f.copy(target, source, c);
}

bool readValue(const Json& v, Value& out, LoadContext& c) {
  switch (v.type()) {
    case Json::value_t::null:
      out = Value{};
      return true;
    case Json::value_t::boolean:
      out = v.get<bool>();
      return true;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
      std::int64_t n = 0;
      if (!detail::readInteger(v, INT32_MIN, INT32_MAX, n, c)) return false;
      out = static_cast<int>(n);
      return true;
    }
    case Json::value_t::number_float: {
      float f = 0;
      if (!detail::readFloat(v, f, c)) return false;
      out = f;
      return true;
    }
    case Json::value_t::string:
      out = v.get<std::string>();
      return true;
    case Json::value_t::object:
      // An object value is the one-key form {"object": reference}. True here means only that the
      // form was accepted: a path fills out later, through a fixup, so out must keep its address
      // until then. Any other object falls through to the error.
      if (v.size() == 1 && v.contains("object")) {
        readObjectReference(v["object"], c, [&out](GameObject* o) { out = Ref<GameObject>(o); });
        return true;
      }
      [[fallthrough]];
    default:
      c.error("expected a plain argument value, found " + jsonTypeName(v));
      return false;
  }
}

Json writeValue(const Value& v, WriteContext& w) {
  switch (v.kind()) {
    case Value::Kind::None:
      return nullptr;
    case Value::Kind::Bool:
      return v.asBool();
    case Value::Kind::Int:
      return v.asInt();
    case Value::Kind::Float:
      return v.asFloat();
    case Value::Kind::String:
      return v.asString();
    case Value::Kind::Object: {
      Json j = Json::object();
      j["object"] = w.reference(v.asObject().get());
      return j;
    }
  }
  return nullptr;
}

void FieldCodec<Event>::read(Event& out, const Json& v, LoadContext& c) {
  if (!v.is_array()) return c.error("expected an array of bindings, found " + jsonTypeName(v));
  out.bindings.clear();
  // Sized once before the loop because the fixups below keep references to individual bindings,
  // and growing the vector afterwards would move them.
  out.bindings.resize(v.size());
  std::string base = c.fieldPath;
  for (size_t i = 0; i < v.size(); ++i) {
    c.fieldPath = base + "[" + std::to_string(i) + "]";
    const Json& b = v[i];
    EventBinding& binding = out.bindings[i];
    if (!b.is_object() || !b.contains("target") || !b.contains("method") ||
        !b["method"].is_string()) {
      c.error("a binding needs \"target\" and \"method\"");
      continue;
    }
    bool wellTyped = true;
    for (const auto& [key, value] : b.items()) {
      if (key == "component" && !value.is_string()) {
        c.error("component: expected a type name, found " + jsonTypeName(value));
        wellTyped = false;
      } else if (key == "dynamic" && !value.is_boolean()) {
        c.error("dynamic: expected true or false, found " + jsonTypeName(value));
        wellTyped = false;
      } else if (key != "target" && key != "method" && key != "component" && key != "dynamic" && key != "argument") {
        c.error("unknown binding property '" + key + "'");
        wellTyped = false;
      }
    }
    // A rejected binding stays in its slot with default values, so the later indexes in error
    // paths still match the JSON.
    if (!wellTyped) continue;
    // Without "component" the binding acts on the object itself: {"target": "Door", "method":
    // "SetActive", "argument": false} becomes GameObject.SetActive(false) on Door.
    binding.component = b.value("component", std::string("GameObject"));
    binding.method = b["method"].get<std::string>();
    binding.dynamic = b.value("dynamic", false);
    if (b.contains("argument")) readValue(b["argument"], binding.argument, c);
    // The operation depends only on the type name, so it is checked now. Whether the target has
    // such a component is checked once the target is known.
    if (binding.component == "GameObject") {
      if (binding.method != "SetActive") c.error("GameObject has no operation '" + binding.method + "'");
    } else if (const TypeInfo* type = TypeRegistry::global().find(binding.component)) {
      if (!type->findMethod(binding.method)) {
        c.error(binding.component + " has no operation '" + binding.method + "'");
      }
    } else {
      c.error("unknown type '" + binding.component + "'");
    }
    std::string object = c.objectPath, field = c.fieldPath;
    std::string component = binding.component;
    readObjectReference(b["target"], c, [&binding, &c, object, field, component](GameObject* o) {
      binding.target = o;
      // A null target is accepted without an error here. A missing component is reported, but the
      // target stays assigned.
      if (o && component != "GameObject" && !o->getComponent(component)) {
        c.errorAt(object, field, "object '" + o->path() + "' has no " + component);
      }
    });
  }
  c.fieldPath = base;
}

Json FieldCodec<Event>::write(const Event& v, WriteContext& w) {
  Json array = Json::array();
  for (const EventBinding& b : v.bindings) {
    Json j = Json::object();
    j["target"] = w.reference(b.target.get());
    j["component"] = b.component;
    j["method"] = b.method;
    if (!b.argument.isNone()) j["argument"] = writeValue(b.argument, w);
    if (b.dynamic) j["dynamic"] = true;
    array.push_back(std::move(j));
  }
  return array;
}

void FieldCodec<Event>::copy(Event& t, const Event& s, CopyContext& c) {
  t.bindings = s.bindings;
  for (EventBinding& b : t.bindings) {
    // A target that was copied along is swapped for its copy; one outside the copied set stays
    // shared. Listeners are not copied, only bindings.
    if (b.target) b.target = c.map(b.target.get());
  }
}

}  // namespace bv
