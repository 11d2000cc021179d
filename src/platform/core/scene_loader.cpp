/*
 * Turns the parsed JSON of a scene or prefab into object trees. buildNode walks the entries depth
 * first and either creates an object and reads its components and children, or has
 * buildPrefabInstance copy a prefab template and apply overrides to the copy. The methods share
 * one LoadContext, which holds the current object and field path, the errors and the queued
 * fixups, so a method that moves to another object or field has to set the paths before it reports
 * or reads. Errors are collected rather than stopping the walk, and build decides at the end
 * whether the roots are returned or discarded.
 */
#include "platform/core/scene_loader.h"

#include <algorithm>

#include "platform/core/runtime.h"

namespace bv {

namespace {

// Serves one file: roots_, the errors and the fixups are never cleared. The resolver stored in
// context_ captures `this`, so a builder must not be copied or moved and has to outlive the
// fixups.
class FileBuilder {
 public:
  static constexpr int kMaxObjectDepth = kMaxSceneObjectDepth;

  FileBuilder(Runtime& runtime, const std::string& fileName, Scene* scene)
      : runtime_(runtime),
        scene_(scene),
        context_{runtime, fileName, "", "", {}, {}, [this](const std::string& p) { return resolve(p); }} {}

  BuiltFile build(const Json& file) {
    BuiltFile result;
    if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array()) {
      context_.error("expected {\"objects\": [...]}");
    } else {
      for (const Json& node : file["objects"]) {
        // A null result means that buildNode has already recorded an error. The loop goes on, so
        // that one run reports the mistakes of the other objects as well.
        if (GameObject* root = buildNode(node, nullptr)) roots_.emplace_back(root);
      }
      // Fixups may add more (a reference inside a nested record); run until none are left.
      for (size_t i = 0; i < context_.fixups.size(); ++i) context_.fixups[i]();
    }
    // Taken after the fixups have run, so an error reported by one of them also fails the file.
    result.errors = context_.errors;
    if (!result.ok()) {
      for (auto& root : roots_) {
        if (root) runtime_.discard(*root);
      }
      return result;
    }
    for (auto& root : roots_) result.roots.push_back(root.get());
    return result;
  }

 private:
  // Finds an object by path, first among the roots of this file, then in the runtime. For
  // "/Hud/Score/Label" the leading slash is dropped, "Hud" is compared with the root names and
  // "Score/Label" is looked up below the match. If several roots share the name, the next one is
  // tried when the rest of the path is not found. It needs roots_ to be complete, which is why
  // references wait for the fixup stage.
  GameObject* resolve(const std::string& path) {
    std::string_view p = path;
    while (!p.empty() && p.front() == '/') p.remove_prefix(1);
    size_t slash = p.find('/');
    std::string_view first = p.substr(0, slash);
    for (auto& root : roots_) {
      if (!root || root->name() != first) continue;
      if (slash == std::string_view::npos) return root.get();
      if (Transform* t = root->transform().find(p.substr(slash + 1))) return &t->gameObject();
    }
    return runtime_.findIncludingInactive(path);
  }

  // Applies only the keys that are present. A prefab copy or an override target therefore keeps
  // its own position, rotation or scale where the entry doesn't mention it.
  void readTransform(const Json& node, Transform& t) {
    std::string base = context_.fieldPath;
    auto read = [&](const char* key, auto apply) {
      if (!node.contains(key)) return;
      context_.fieldPath = std::string("Transform.") + key;
      apply(node[key]);
    };
    read("position", [&](const Json& v) {
      Vector3 p;
      FieldCodec<Vector3>::read(p, v, context_);
      t.setLocalPosition(p);
    });
    read("rotation", [&](const Json& v) {
      Quaternion q;
      FieldCodec<Quaternion>::read(q, v, context_);
      t.setLocalRotation(q);
    });
    read("scale", [&](const Json& v) {
      // Starts at one, so that an axis the codec leaves untouched keeps its size.
      Vector3 s = Vector3::one();
      FieldCodec<Vector3>::read(s, v, context_);
      t.setLocalScale(s);
    });
    context_.fieldPath = base;
  }

  // Serves both new objects and prefab copies: a missing key leaves the value the object already
  // has.
  void readObjectHeader(const Json& node, GameObject& object) {
    context_.fieldPath = "";
    if (node.contains("tag")) {
      if (node["tag"].is_string()) {
        object.setTag(node["tag"].get<std::string>());
      } else {
        context_.errorAt(context_.objectPath, "tag", "expected a string, found " + jsonTypeName(node["tag"]));
      }
    }
    if (node.contains("layer")) {
      const Json& layer = node["layer"];
      // The unsigned test comes first so that a huge value is refused before it is converted to a
      // signed type. 0 and 31 pass; -1, 32 and 3.0 don't, the last because JSON reads it as a
      // floating-point number.
      if (layer.is_number_integer() && !(layer.is_number_unsigned() && layer.get<std::uint64_t>() > 31) &&
          layer.get<std::int64_t>() >= 0 && layer.get<std::int64_t>() < 32) {
        object.setLayer(static_cast<int>(layer.get<std::int64_t>()));
      } else {
        context_.errorAt(context_.objectPath, "layer", "expected a layer number 0 to 31");
      }
    }
    if (node.contains("active")) {
      if (node["active"].is_boolean()) {
        object.setActive(node["active"].get<bool>());
      } else {
        context_.errorAt(context_.objectPath, "active", "expected true or false");
      }
    }
    if (node.contains("static")) {
      if (node["static"].is_boolean()) {
        object.setStatic(node["static"].get<bool>());
      } else {
        context_.errorAt(context_.objectPath, "static", "expected true or false, found " + jsonTypeName(node["static"]));
      }
    }
    readTransform(node, object.transform());
  }

  // A key missing from these lists is an error and fails the file, so a new property has to be
  // added here as well as in the code that reads it.
  static constexpr const char* kObjectKeys[] = {"name",   "tag",        "layer",    "active",
                                                "static", "persistent", "position", "rotation",
                                                "scale",  "components", "children"};
  // An instance takes its components and children from the prefab, so those two keys are refused
  // here and "overrides" is the way to change them.
  static constexpr const char* kInstanceKeys[] = {"name",   "tag",        "layer",    "active",
                                                  "static", "persistent", "position", "rotation",
                                                  "scale",  "prefab",     "overrides"};
  static constexpr const char* kOverrideKeys[] = {"path",     "active", "position", "rotation",
                                                  "scale",    "type",   "fields"};

  // Reports every key of `node` that is not in `known`; `field` prefixes the key.
  template <size_t N>
  void rejectUnknownKeys(const Json& node, const char* const (&known)[N], const char* what) {
    for (const auto& item : node.items()) {
      const std::string& key = item.key();
      if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) == std::end(known)) {
        context_.errorAt(context_.objectPath, key, std::string("unknown ") + what + " property '" + key + "'");
      }
    }
  }

  void readComponentFields(Component& component, const Json& fields) {
    const TypeInfo& type = component.typeInfo();
    // Field readers work on an untyped pointer, so they must be given the address that
    // fromComponent yields for this type, not the Component pointer itself.
    void* self = type.fromComponent(&component);
    for (const auto& [key, value] : fields.items()) {
      // These two keys sit beside the fields in a component entry and are handled by
      // readComponents.
      if (key == "type" || key == "enabled") continue;
      context_.fieldPath = type.name + "." + key;
      const FieldInfo* field = type.findField(key);
      if (!field) {
        context_.error("unknown field '" + key + "' of " + type.name);
        continue;
      }
      field->read(self, value, context_);
    }
    context_.fieldPath = "";
  }

  void readComponents(const Json& list, GameObject& object) {
    if (!list.is_array()) {
      context_.errorAt(context_.objectPath, "components", "expected an array");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      // Names the entry by its index until its type is known; readComponentFields then reports as
      // type and field.
      context_.fieldPath = "components[" + std::to_string(i) + "]";
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        context_.error("a component needs a \"type\"");
        continue;
      }
      std::string typeName = entry["type"].get<std::string>();
      Component* component = nullptr;
      if (typeName == "Transform") {
        // An object already has its Transform, so such an entry fills in the existing one instead
        // of adding a second.
        component = &object.transform();
      } else {
        const TypeInfo* type = TypeRegistry::global().find(typeName);
        if (!type || !type->createComponent) {
          context_.error("unknown component type '" + typeName + "'");
          continue;
        }
        // Attached before its fields are read, so the component already belongs to its object at
        // that point.
        component = object.adoptComponent(type->createComponent());
      }
      if (entry.contains("enabled")) {
        // The value is checked for every component, but takes effect only on a Behaviour.
        auto* b = dynamic_cast<Behaviour*>(component);
        if (!entry["enabled"].is_boolean()) {
          context_.fieldPath = typeName + ".enabled";
          context_.error("expected true or false, found " + jsonTypeName(entry["enabled"]));
        } else if (b) {
          b->setEnabled(entry["enabled"].get<bool>());
        }
      }
      readComponentFields(*component, entry);
    }
    context_.fieldPath = "";
  }

  // Every field of one component is read once, from the last override entry that sets it:
  // reading a field again would resize what earlier reference fixups of the file point into.
  struct ComponentOverride {
    Component* component;
    std::string objectPath;
    Json fields;
  };

  // Works in two passes. The first applies active and the transform keys at once, in file order,
  // and gathers component fields; the second reads those fields. If one entry sets speed 2 and
  // size 1 and a later one sets speed 5 on the same component, the merged fields are speed 5 and
  // size 1, each read once.
  void applyOverrides(const Json& overrides, GameObject& root) {
    if (!overrides.is_array()) {
      context_.errorAt(context_.objectPath, "overrides", "expected an array");
      return;
    }
    std::string rootPath = context_.objectPath;
    std::vector<ComponentOverride> merged;
    for (size_t i = 0; i < overrides.size(); ++i) {
      const Json& o = overrides[i];
      // Reset in each round, because the previous entry may have left the path at its own target.
      context_.objectPath = rootPath;
      std::string where = "overrides[" + std::to_string(i) + "]";
      if (!o.is_object()) {
        context_.errorAt(rootPath, where, "expected an object, found " + jsonTypeName(o));
        continue;
      }
      if (o.contains("path") && !o["path"].is_string()) {
        context_.errorAt(rootPath, where + ".path", "expected a string, found " + jsonTypeName(o["path"]));
        continue;
      }
      // The type check above has to come first: value() throws if the key holds something other
      // than a string.
      std::string path = o.value("path", std::string());
      GameObject* target = &root;
      if (!path.empty()) {
        Transform* t = root.transform().find(path);
        target = t ? &t->gameObject() : nullptr;
      }
      // Set before the target is tested, so that the error names the object that was looked for.
      context_.objectPath = rootPath + (path.empty() ? "" : "/" + path);
      if (!target) {
        context_.errorAt(context_.objectPath, "overrides", "no object '" + path + "' in the prefab");
        continue;
      }
      rejectUnknownKeys(o, kOverrideKeys, "override");
      if (o.contains("active")) {
        if (o["active"].is_boolean()) {
          target->setActive(o["active"].get<bool>());
        } else {
          context_.errorAt(context_.objectPath, where + ".active", "expected true or false, found " + jsonTypeName(o["active"]));
        }
      }
      readTransform(o, target->transform());
      if (!o.contains("type")) {
        if (o.contains("fields")) context_.errorAt(context_.objectPath, where + ".fields", "fields need a \"type\"");
        continue;
      }
      if (!o["type"].is_string()) {
        context_.errorAt(context_.objectPath, where + ".type", "expected a component type name, found " + jsonTypeName(o["type"]));
        continue;
      }
      std::string typeName = o["type"].get<std::string>();
      Component* component = typeName == "Transform" ? &target->transform() : target->getComponent(typeName);
      if (!component) {
        context_.errorAt(context_.objectPath, "overrides", "no " + typeName + " on the object");
        continue;
      }
      const Json fields = o.value("fields", Json::object());
      if (!fields.is_object()) {
        context_.errorAt(context_.objectPath, where + ".fields", "expected an object, found " + jsonTypeName(fields));
        continue;
      }
      // Matched by component address, so entries merge only if they reach the very same component.
      auto entry = std::find_if(merged.begin(), merged.end(), [&](const ComponentOverride& m) { return m.component == component; });
      if (entry == merged.end()) entry = merged.insert(merged.end(), {component, context_.objectPath, Json::object()});
      // A later value replaces the earlier one whole; nested objects and arrays are not merged.
      for (const auto& [key, value] : fields.items()) entry->fields[key] = value;
    }
    for (const ComponentOverride& m : merged) {
      context_.objectPath = m.objectPath;
      readComponentFields(*m.component, m.fields);
    }
    context_.objectPath = rootPath;
  }

  // Returns null only after an error has been recorded. The object path is extended for the time
  // of the call and put back before returning, so siblings start from the same parent path.
  GameObject* buildNode(const Json& node, Transform* parent, int depth = 1) {
    std::string parentPath = context_.objectPath;
    if (!node.is_object()) {
      context_.errorAt(parentPath, "", "an object entry must be a JSON object");
      return nullptr;
    }
    // The count starts at 1 for a root, so level 64 is accepted and level 65 refused. A prefab
    // file is built by its own builder and counts from 1 again.
    if (depth > kMaxObjectDepth) {
      context_.errorAt(parentPath, "children", "objects nested deeper than " + std::to_string(kMaxObjectDepth));
      return nullptr;
    }
    if (node.contains("name") && !node["name"].is_string()) {
      context_.errorAt(parentPath, "name", "expected a string, found " + jsonTypeName(node["name"]));
      return nullptr;
    }
    std::string name = node.value("name", std::string("GameObject"));
    // An unnamed instance takes the name of its prefab, which isn't known until the copy exists;
    // buildPrefabInstance then completes the path.
    if (!node.contains("name") && node.contains("prefab")) name = "";
    context_.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
    if (node.contains("persistent") && !node["persistent"].is_boolean()) {
      context_.errorAt(context_.objectPath, "persistent", "expected true or false, found " + jsonTypeName(node["persistent"]));
      context_.objectPath = parentPath;
      return nullptr;
    }
    GameObject* object = nullptr;
    if (node.contains("prefab")) {
      object = buildPrefabInstance(node, parent);
    } else {
      rejectUnknownKeys(node, kObjectKeys, "object");
      object = &runtime_.createDetached(name, scene_);
      // Attached as soon as it exists, because build discards only the roots on failure: a child
      // left loose would not be reached through them.
      if (parent) object->transform().setParent(parent, false);
      readObjectHeader(node, *object);
      if (node.contains("components")) readComponents(node["components"], *object);
      if (node.contains("children")) {
        if (!node["children"].is_array()) {
          context_.errorAt(context_.objectPath, "children", "expected an array");
        } else {
          for (const Json& child : node["children"]) buildNode(child, &object->transform(), depth + 1);
        }
      }
    }
    // Applies to roots only; on a child the key is accepted without effect. The object stays in
    // roots_, so it is still discarded or made live with the rest of the file, but the next scene
    // load doesn't unload it.
    if (object && node.value("persistent", false) && !parent) runtime_.setScene(*object, &runtime_.persistentScene());
    context_.objectPath = parentPath;
    return object;
  }

  // Changes only the copy, since the template is shared by all instances of the prefab. The order
  // matters: the header keys replace values from the prefab, and overrides come last, so an
  // override without a path wins over the header.
  GameObject* buildPrefabInstance(const Json& node, Transform* parent) {
    if (!node["prefab"].is_string()) {
      context_.errorAt(context_.objectPath, "prefab", "expected a prefab file name");
      return nullptr;
    }
    std::string file = node["prefab"].get<std::string>();
    std::string error;
    // May build the prefab file first. That runs in a separate FileBuilder, so the paths and
    // errors of this one are not disturbed.
    GameObject* prefab = runtime_.loadPrefab(file, error);
    if (!prefab) {
      context_.errorAt(context_.objectPath, "prefab", error);
      return nullptr;
    }
    GameObject* copy = nullptr;
    runtime_.copyHierarchyInto(*prefab, copy, scene_);
    // buildNode has already made sure that a name, if present, is a string.
    if (node.contains("name")) copy->setName(node["name"].get<std::string>());
    // Swaps the last part of the path for the copy's real name. For an unnamed instance under
    // "Hud" the path is "Hud/"; cutting at the slash leaves "Hud", and a copy called "Button"
    // gives "Hud/Button". A root gets just its name.
    std::string parentPath = context_.objectPath.substr(0, context_.objectPath.rfind('/') == std::string::npos ? 0 : context_.objectPath.rfind('/'));
    context_.objectPath = (parent ? parentPath + "/" : std::string()) + copy->name();
    if (parent) copy->transform().setParent(parent, false);
    rejectUnknownKeys(node, kInstanceKeys, "prefab instance");
    readObjectHeader(node, *copy);
    if (node.contains("overrides")) applyOverrides(node["overrides"], *copy);
    return copy;
  }

  Runtime& runtime_;
  Scene* scene_;
  LoadContext context_;
  // Top-level objects in file order, both the search list for resolve and the list to discard on
  // failure.
  std::vector<Ref<GameObject>> roots_;
};

}  // namespace

BuiltFile buildSceneObjects(Runtime& runtime, const Json& file, const std::string& fileName,
                            Scene* scene) {
  // A new builder for each call keeps nested prefab builds apart from the file that asked for
  // them.
  FileBuilder builder(runtime, fileName, scene);
  return builder.build(file);
}

}  // namespace bv
