#include "platform/core/scene_loader.h"


#include "platform/core/runtime.h"

namespace bv {

namespace {

class FileBuilder {
 public:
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
        if (GameObject* root = buildNode(node, nullptr)) roots_.emplace_back(root);
      }
      // Fixups may add more (a reference inside a nested record); run until none are left.
      for (size_t i = 0; i < context_.fixups.size(); ++i) context_.fixups[i]();
    }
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
      Vector3 s = Vector3::one();
      FieldCodec<Vector3>::read(s, v, context_);
      t.setLocalScale(s);
    });
    context_.fieldPath = base;
  }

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
      if (node["layer"].is_number_integer() && node["layer"].get<int>() >= 0 && node["layer"].get<int>() < 32) {
        object.setLayer(node["layer"].get<int>());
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
    if (node.contains("static")) object.setStatic(node.value("static", false));
    readTransform(node, object.transform());
  }

  static constexpr const char* kObjectKeys[] = {"name",  "tag",        "layer",    "active",
                                                "static", "persistent", "position", "rotation",
                                                "scale", "components", "children", "prefab",
                                                "overrides"};

  void readComponentFields(Component& component, const Json& fields) {
    const TypeInfo& type = component.typeInfo();
    void* self = type.fromComponent(&component);
    for (const auto& [key, value] : fields.items()) {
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
      context_.fieldPath = "components[" + std::to_string(i) + "]";
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        context_.error("a component needs a \"type\"");
        continue;
      }
      std::string typeName = entry["type"].get<std::string>();
      Component* component = nullptr;
      if (typeName == "Transform") {
        component = &object.transform();
      } else {
        const TypeInfo* type = TypeRegistry::global().find(typeName);
        if (!type || !type->createComponent) {
          context_.error("unknown component type '" + typeName + "'");
          continue;
        }
        component = object.adoptComponent(type->createComponent());
      }
      if (entry.contains("enabled")) {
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

  void applyOverrides(const Json& overrides, GameObject& root) {
    if (!overrides.is_array()) {
      context_.errorAt(context_.objectPath, "overrides", "expected an array");
      return;
    }
    std::string rootPath = context_.objectPath;
    for (const Json& o : overrides) {
      std::string path = o.value("path", std::string());
      GameObject* target = &root;
      if (!path.empty()) {
        Transform* t = root.transform().find(path);
        target = t ? &t->gameObject() : nullptr;
      }
      context_.objectPath = rootPath + (path.empty() ? "" : "/" + path);
      if (!target) {
        context_.errorAt(context_.objectPath, "overrides", "no object '" + path + "' in the prefab");
        continue;
      }
      if (o.contains("active") && o["active"].is_boolean()) target->setActive(o["active"].get<bool>());
      readTransform(o, target->transform());
      if (!o.contains("type")) continue;
      std::string typeName = o["type"].get<std::string>();
      Component* component = typeName == "Transform" ? &target->transform() : target->getComponent(typeName);
      if (!component) {
        context_.errorAt(context_.objectPath, "overrides", "no " + typeName + " on the object");
        continue;
      }
      readComponentFields(*component, o.value("fields", Json::object()));
    }
    context_.objectPath = rootPath;
  }

  GameObject* buildNode(const Json& node, Transform* parent) {
    std::string parentPath = context_.objectPath;
    if (!node.is_object()) {
      context_.errorAt(parentPath, "", "an object entry must be a JSON object");
      return nullptr;
    }
    std::string name = node.value("name", std::string("GameObject"));
    if (!node.contains("name") && node.contains("prefab")) name = "";
    context_.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
    GameObject* object = nullptr;
    if (node.contains("prefab")) {
      object = buildPrefabInstance(node, parent);
    } else {
      for (const auto& [key, value] : node.items()) {
        bool known = false;
        for (const char* k : kObjectKeys) known = known || key == k;
        if (!known) context_.errorAt(context_.objectPath, key, "unknown object property '" + key + "'");
      }
      object = &runtime_.createDetached(name, scene_);
      if (parent) object->transform().setParent(parent, false);
      readObjectHeader(node, *object);
      if (node.contains("components")) readComponents(node["components"], *object);
      if (node.contains("children")) {
        if (!node["children"].is_array()) {
          context_.errorAt(context_.objectPath, "children", "expected an array");
        } else {
          for (const Json& child : node["children"]) buildNode(child, &object->transform());
        }
      }
    }
    if (object && node.value("persistent", false) && !parent) runtime_.setScene(*object, &runtime_.persistentScene());
    context_.objectPath = parentPath;
    return object;
  }

  GameObject* buildPrefabInstance(const Json& node, Transform* parent) {
    if (!node["prefab"].is_string()) {
      context_.errorAt(context_.objectPath, "prefab", "expected a prefab file name");
      return nullptr;
    }
    std::string file = node["prefab"].get<std::string>();
    GameObject* prefab = runtime_.prefab(file);
    if (!prefab) {
      context_.errorAt(context_.objectPath, "prefab", "missing prefab '" + file + "'");
      return nullptr;
    }
    GameObject* copy = nullptr;
    runtime_.copyHierarchyInto(*prefab, copy, scene_);
    if (node.contains("name")) copy->setName(node["name"].get<std::string>());
    std::string parentPath = context_.objectPath.substr(0, context_.objectPath.rfind('/') == std::string::npos ? 0 : context_.objectPath.rfind('/'));
    context_.objectPath = (parent ? parentPath + "/" : std::string()) + copy->name();
    if (parent) copy->transform().setParent(parent, false);
    readObjectHeader(node, *copy);
    if (node.contains("overrides")) applyOverrides(node["overrides"], *copy);
    return copy;
  }

  Runtime& runtime_;
  Scene* scene_;
  LoadContext context_;
  std::vector<Ref<GameObject>> roots_;
};

}  // namespace

BuiltFile buildSceneObjects(Runtime& runtime, const Json& file, const std::string& fileName,
                            Scene* scene) {
  FileBuilder builder(runtime, fileName, scene);
  return builder.build(file);
}

}  // namespace bv
