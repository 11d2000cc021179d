#pragma once
// Builds object hierarchies from scene and prefab files. A file is read completely into
// objects that are not live yet (no callbacks run); references are resolved once every
// object exists; only when nothing failed do the objects go live. A file with any error
// leaves nothing behind and reports every error with the file, the object path and the field.

#include <string>
#include <vector>

#include "platform/core/field_codec.h"

namespace bv {

class Runtime;

// How deep objects may nest in a scene or prefab file (children of children ...).
inline constexpr int kMaxSceneObjectDepth = 64;

struct BuiltFile {
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

// Reads {"objects": [...]} into `scene`. On failure the created objects are discarded.
BuiltFile buildSceneObjects(Runtime& runtime, const Json& file, const std::string& fileName,
                            Scene* scene);

// The inspector dump and the scene writer: the same format the loader reads.
Json dumpObject(Runtime& runtime, const GameObject& object);
Json dumpScene(Runtime& runtime, const Scene& scene);

}  // namespace bv
