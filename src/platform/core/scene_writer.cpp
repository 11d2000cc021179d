/*
 * Writes objects and scenes back to the JSON layout the loader reads: dumpScene collects the
 * roots, and dumpObject describes one object and calls itself for each child.
 */
#include "platform/core/scene_loader.h"

#include "platform/core/runtime.h"

namespace bv {

Json dumpObject(Runtime& runtime, const GameObject& object) {
  WriteContext w{runtime};
  Json j = Json::object();
  j["name"] = object.name();
  j["tag"] = object.tag();
  j["layer"] = object.layer();
  j["active"] = object.activeSelf();
  // Left out when false, since the loader leaves the flag alone if the key is absent.
  if (object.isStatic()) j["static"] = true;
  const Transform& t = object.transform();
  j["position"] = FieldCodec<Vector3>::write(t.localPosition(), w);
  j["rotation"] = FieldCodec<Quaternion>::write(t.localRotation(), w);
  j["scale"] = FieldCodec<Vector3>::write(t.localScale(), w);
  Json components = Json::array();
  for (const auto& c : object.components()) {
    // The transform is skipped, its position, rotation and scale being written as keys of the
    // object above.
    if (c.get() == &t) continue;
    const TypeInfo& type = c->typeInfo();
    Json entry = writeRecord(type.fromComponent(c.get()), type, w);
    // Added after writeRecord, because readComponents needs the type to pick the component.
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

}  // namespace bv
