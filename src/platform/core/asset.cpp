/*
 * Loads shared assets by data-root path and builds them from JSON through the type registry. A
 * request by path tries the cache, then the loader registered for the file's extension, then a
 * JSON file passed to fromJson. Inline scene objects enter at fromJson directly and never reach
 * the cache. Failures return null with an error text and are not cached, so a later request for
 * the same path tries again.
 */
#include "platform/core/asset.h"


#include "platform/core/field_codec.h"
#include "platform/core/json_file.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

void Asset::reflect(TypeBuilder<Asset>&) {}

namespace {

// A function-local static is built on first use, so a loader can be registered before the other
// globals of the program are ready.
std::map<std::string, FileAssetLoader>& fileAssetLoaders() {
  static std::map<std::string, FileAssetLoader> loaders;
  return loaders;
}

}  // namespace

void registerFileAssetLoader(const std::string& extension, FileAssetLoader loader) {
  // The key keeps its leading dot (".glb"), as load looks it up with extension(). Registering the
  // same extension again replaces the earlier loader.
  fileAssetLoaders()[extension] = std::move(loader);
}

AssetDatabase::AssetDatabase(Runtime& runtime, std::filesystem::path dataRoot)
    : runtime_(runtime), dataRoot_(std::move(dataRoot)) {}

std::shared_ptr<Asset> AssetDatabase::load(const std::string& path, const TypeInfo& expected,
                                           std::string& error) {
  auto cached = cache_.find(path);
  if (cached != cache_.end()) {
    // The cache is keyed by path alone, so one path can be requested as different types. The
    // templated load casts the result without checking, so a mismatch has to be stopped here.
    if (!cached->second->typeInfo().isA(expected)) {
      error = path + ": is a " + cached->second->typeInfo().name + ", not a " + expected.name;
      return nullptr;
    }
    return cached->second;
  }
  if (path.find("..") != std::string::npos) {
    error = path + ": asset paths stay inside the data folder";
    return nullptr;
  }
  // "models/city.glb#Tree" gives the file "models/city.glb" and the part "Tree". Without a '#',
  // find returns npos and substr keeps the whole path.
  std::string file = path.substr(0, path.find('#'));
  auto loader = fileAssetLoaders().find(std::filesystem::path(file).extension().string());
  if (loader != fileAssetLoaders().end()) {
    std::string part = file.size() < path.size() ? path.substr(file.size() + 1) : std::string();
    std::shared_ptr<Asset> asset = loader->second(*this, file, part, error);
    if (!asset) return nullptr;
    if (!asset->typeInfo().isA(expected)) {
      error = path + ": is a " + asset->typeInfo().name + ", not a " + expected.name;
      return nullptr;
    }
    asset->path = path;
    // Keyed by the full path with its part, so "city.glb#Tree" and "city.glb" are separate
    // entries.
    cache_[path] = asset;
    return asset;
  }
  std::error_code ec;
  if (!std::filesystem::exists(dataRoot_ / path, ec)) {
    error = path + ": missing asset file";
    return nullptr;
  }
  std::optional<Json> json = readJsonFile(dataRoot_ / path, error);
  if (!json) return nullptr;
  auto asset = fromJson(*json, expected, path, error);
  if (asset) cache_[path] = asset;
  return asset;
}

std::shared_ptr<Asset> AssetDatabase::fromJson(const Json& json, const TypeInfo& expected,
                                               const std::string& path, std::string& error) {
  std::string where = path.empty() ? "inline asset" : path;
  if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
    error = where + ": an asset needs a \"type\"";
    return nullptr;
  }
  const TypeInfo* type = TypeRegistry::global().find(json["type"].get<std::string>());
  // Abstract types and types without a default constructor have no createAsset, so naming one is
  // reported as an unknown type.
  if (!type || !type->createAsset) {
    error = where + ": unknown asset type '" + json["type"].get<std::string>() + "'";
    return nullptr;
  }
  if (!type->isA(expected)) {
    error = where + ": is a " + type->name + ", not a " + expected.name;
    return nullptr;
  }
  if (json.contains("name") && !json["name"].is_string()) {
    error = where + ": name: expected a string, found " + jsonTypeName(json["name"]);
    return nullptr;
  }
  std::shared_ptr<Asset> asset = type->createAsset();
  asset->path = path;
  // Without a "name", "audio/click.json" is called "click"; an inline asset with an empty path
  // gets an empty name.
  asset->name = json.value("name", std::filesystem::path(path).stem().string());
  LoadContext context{runtime_, where, "", "", {}, {}, [this](const std::string& p) {
                        return runtime_.findIncludingInactive(p);
                      }};
  // Both keys are consumed above and are not reflected by Asset, so they are taken out of a copy
  // before the type's own fields are read.
  Json fields = json;
  fields.erase("type");
  fields.erase("name");
  readRecord(type->fromAsset(asset.get()), *type, fields, context);
  // By index: a fixup may add more.
  for (size_t i = 0; i < context.fixups.size(); ++i) context.fixups[i]();
  // Tested after the fixups, so an error recorded while they run also fails the load. Only the
  // first error is passed on.
  if (!context.ok()) {
    error = context.errors.front();
    return nullptr;
  }
  std::string failure = asset->afterLoad(dataRoot_);
  if (!failure.empty()) {
    error = where + ": " + failure;
    return nullptr;
  }
  return asset;
}

}  // namespace bv
