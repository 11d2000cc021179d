#include "platform/core/scene_loader.h"

#include <fstream>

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

Json dumpObject(Runtime& runtime, const GameObject& object) {
  WriteContext w{runtime};
  Json j = Json::object();
  j["name"] = object.name();
  j["tag"] = object.tag();
  j["layer"] = object.layer();
  j["active"] = object.activeSelf();
  if (object.isStatic()) j["static"] = true;
  const Transform& t = object.transform();
  j["position"] = FieldCodec<Vector3>::write(t.localPosition(), w);
  j["rotation"] = FieldCodec<Quaternion>::write(t.localRotation(), w);
  j["scale"] = FieldCodec<Vector3>::write(t.localScale(), w);
  Json components = Json::array();
  for (const auto& c : object.components()) {
    if (c.get() == &t) continue;
    const TypeInfo& type = c->typeInfo();
    Json entry = writeRecord(type.fromComponent(c.get()), type, w);
    entry["type"] = type.name;
    if (auto* b = dynamic_cast<const Behaviour*>(c.get())) entry["enabled"] = b->enabled();
    components.push_back(std::move(entry));
  }
  j["components"] = std::move(components);
  Json children = Json::array();
  for (Transform* child : t.children()) children.push_back(dumpObject(runtime, child->gameObject()));
  j["children"] = std::move(children);
  return j;
}

Json dumpScene(Runtime& runtime, const Scene& scene) {
  Json objects = Json::array();
  for (GameObject* root : runtime.rootObjects(scene)) objects.push_back(dumpObject(runtime, *root));
  Json j = Json::object();
  j["objects"] = std::move(objects);
  return j;
}

// ---------------------------------------------------------------- Runtime: scenes

namespace {
bool readJsonFile(const std::filesystem::path& path, Json& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path.string() + ": cannot open the file";
    return false;
  }
  try {
    out = Json::parse(in);
  } catch (const Json::parse_error& e) {
    error = path.string() + ": not valid JSON: " + e.what();
    return false;
  }
  return true;
}
bool safeRelative(const std::string& path) {
  return !path.empty() && path.front() != '/' && path.find("..") == std::string::npos;
}
}  // namespace

int Runtime::sceneCountInBuildSettings() {
  if (!buildListRead_) {
    buildListRead_ = true;
    Json json;
    std::string error;
    if (!readJsonFile(dataRoot() / "build.json", json, error)) {
      log_.error("Build list: " + error);
      return 0;
    }
    if (!json.is_object() || !json.contains("scenes") || !json["scenes"].is_array()) {
      log_.error("Build list: expected {\"scenes\": [file, ...]}");
      return 0;
    }
    for (const Json& s : json["scenes"]) {
      if (s.is_string()) buildList_.push_back(s.get<std::string>());
    }
  }
  return static_cast<int>(buildList_.size());
}

std::string Runtime::scenePathOf(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) return {};
  return buildList_[static_cast<size_t>(buildIndex)];
}

void Runtime::loadScene(int buildIndex) {
  pendingLoad_ = PendingLoad{};
  pendingLoad_->buildIndex = buildIndex;
}

std::shared_ptr<AsyncOperation> Runtime::loadSceneAsync(int buildIndex) {
  pendingLoad_ = PendingLoad{};
  pendingLoad_->buildIndex = buildIndex;
  pendingLoad_->operation = std::make_shared<AsyncOperation>();
  return pendingLoad_->operation;
}

bool Runtime::loadSceneNow(int buildIndex) {
  std::string path = scenePathOf(buildIndex);
  if (path.empty()) {
    log_.error("Scene " + std::to_string(buildIndex) + " is not in the build list");
    return false;
  }
  return loadSceneFile(path, buildIndex);
}

bool Runtime::loadSceneFile(const std::string& path, int buildIndex) {
  Json json;
  std::string error;
  if (!safeRelative(path) || !readJsonFile(dataRoot() / path, json, error)) {
    log_.error("Scene load failed: " + (error.empty() ? path + ": not a data file" : error));
    return false;
  }
  return replaceScenes(json, path, buildIndex);
}

bool Runtime::loadSceneJson(const Json& json, const std::string& name, int buildIndex) {
  return replaceScenes(json, name, buildIndex);
}

bool Runtime::replaceScenes(const Json& json, const std::string& path, int buildIndex) {
  auto scene = std::make_unique<Scene>();
  scene->handle = nextSceneHandle_++;
  scene->path = path;
  scene->name = std::filesystem::path(path).stem().string();
  scene->buildIndex = buildIndex;
  Scene* fresh = scene.get();
  scenes_.push_back(std::move(scene));

  BuiltFile built = buildSceneObjects(*this, json, path, fresh);
  if (!built.ok()) {
    for (const std::string& e : built.errors) log_.error("Scene load failed: " + e);
    std::erase_if(scenes_, [fresh](const auto& s) { return s.get() == fresh; });
    return false;
  }
  // Unload every regular scene except the new one.
  for (auto& s : scenes_) {
    if (s.get() == fresh || s->kind != Scene::Kind::Regular) continue;
    for (GameObject* root : rootObjects(*s)) tearDown(*root, true);
  }
  std::erase_if(scenes_, [fresh](const auto& s) {
    return s.get() != fresh && s->kind == Scene::Kind::Regular;
  });
  activeScene_ = fresh;
  time_.levelLoadTime_ = time_.time_;
  for (GameObject* root : built.roots) {
    if (!root->destroyed()) goLive(*root);
  }
  for (Subsystem* s : sortedSubsystems()) s->sceneLoaded(*fresh);
  log_.info("Scene loaded: " + path);
  return true;
}

void Runtime::processPendingLoad() {
  if (!pendingLoad_) return;
  PendingLoad& load = *pendingLoad_;
  auto fail = [&](const std::string& error) {
    log_.error("Scene load failed: " + error);
    if (load.operation) {
      load.operation->failed_ = true;
      load.operation->done_ = true;
    }
    pendingLoad_.reset();
  };
  if (!load.operation) {
    int index = load.buildIndex;
    pendingLoad_.reset();
    loadSceneNow(index);
    return;
  }
  // Background load: read and parse on one frame, build on a later one, so that a loading
  // bar sees the progress move and the activation can be held back.
  if (!load.parsed) {
    std::string path = scenePathOf(load.buildIndex);
    if (path.empty()) return fail("scene " + std::to_string(load.buildIndex) + " is not in the build list");
    Json json;
    std::string error;
    if (!safeRelative(path) || !readJsonFile(dataRoot() / path, json, error)) return fail(error);
    load.parsed = std::move(json);
    load.operation->progress_ = 0.9f;
    return;
  }
  if (!load.operation->allowSceneActivation) return;
  auto operation = load.operation;
  Json json = std::move(*load.parsed);
  int index = load.buildIndex;
  pendingLoad_.reset();
  bool ok = replaceScenes(json, scenePathOf(index), index);
  operation->failed_ = !ok;
  operation->progress_ = 1.0f;
  operation->done_ = true;
}

GameObject* Runtime::prefab(const std::string& path) {
  auto it = prefabs_.find(path);
  if (it != prefabs_.end()) return it->second;
  Json json;
  std::string error;
  if (!safeRelative(path) || !readJsonFile(dataRoot() / path, json, error)) {
    log_.error("Prefab load failed: " + (error.empty() ? path + ": not a data file" : error));
    return nullptr;
  }
  BuiltFile built = buildSceneObjects(*this, json, path, templates_);
  if (built.ok() && built.roots.size() != 1) {
    built.errors.push_back(path + ": a prefab file holds exactly one root object");
    for (GameObject* root : built.roots) discard(*root);
  }
  if (!built.ok()) {
    for (const std::string& e : built.errors) log_.error("Prefab load failed: " + e);
    return nullptr;
  }
  prefabs_[path] = built.roots.front();
  return built.roots.front();
}

}  // namespace bv
