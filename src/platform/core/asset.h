#pragma once
// Assets: shared, immutable-after-load data (clips, textures, materials, prefabs, ...).
// An asset type derives from Asset, declares BV_ASSET and reflects its fields; the asset
// database loads it from a JSON file `{"type": "AudioClip", "length": 2.5}` under the data
// root, or from the same object written inline in a scene. Fields hold AssetRef<T>.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/type_info.h"

namespace bv {

class Asset {
 public:
  virtual ~Asset() = default;
  virtual const TypeInfo& typeInfo() const = 0;
  static constexpr const char* kTypeName = "Asset";
  using Base = void;
  static void bvDescribeKind(TypeInfo&) {}

  std::string name;
  std::string path;  // data-root relative path it was loaded from; empty when inline

  // Called after the fields were read; returns an error text, or empty when fine.
  virtual std::string afterLoad(const std::filesystem::path& /*dataRoot*/) { return {}; }
  static void reflect(TypeBuilder<Asset>& t);
};

template <class T>
using AssetRef = std::shared_ptr<T>;

template <class T>
void describeAsset(TypeInfo& info) {
  info.fromAsset = [](Asset* a) -> void* { return static_cast<T*>(a); };
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.createAsset = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
  }
}

class Runtime;
class AssetDatabase;

// Reads an asset file that is not JSON (a model, ".glb"), or a named part of one: a
// reference "models/city.glb#Tree" calls the loader of ".glb" with the file and "Tree".
// Returns null with `error` set on failure.
using FileAssetLoader = std::function<std::shared_ptr<Asset>(
    AssetDatabase& database, const std::string& file, const std::string& part,
    std::string& error)>;
// Registered once, like the types, by the module that owns the kind of file.
void registerFileAssetLoader(const std::string& extension, FileAssetLoader loader);

class AssetDatabase {
 public:
  AssetDatabase(Runtime& runtime, std::filesystem::path dataRoot);

  const std::filesystem::path& dataRoot() const { return dataRoot_; }
  void setDataRoot(std::filesystem::path root) { dataRoot_ = std::move(root); }
  // Loads (once) the asset file at a data-root relative path; null with `error` set when
  // the file is missing, malformed or of another type. "file.glb#part" names a part of a
  // file read by a registered file loader.
  std::shared_ptr<Asset> load(const std::string& path, const TypeInfo& expected,
                              std::string& error);
  template <class T>
  std::shared_ptr<T> load(const std::string& path, std::string& error) {
    return std::static_pointer_cast<T>(load(path, typeOf<T>(), error));
  }
  // Builds an asset from an inline JSON object (scene data).
  std::shared_ptr<Asset> fromJson(const Json& json, const TypeInfo& expected,
                                  const std::string& path, std::string& error);
  void clear() { cache_.clear(); }

 private:
  Runtime& runtime_;
  std::filesystem::path dataRoot_;
  std::map<std::string, std::shared_ptr<Asset>> cache_;
};

}  // namespace bv
