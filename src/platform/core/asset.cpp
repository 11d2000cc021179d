#include "platform/core/asset.h"

#include <fstream>

#include "platform/core/field_codec.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

void Asset::reflect(TypeBuilder<Asset>&) {}

AssetDatabase::AssetDatabase(Runtime& runtime, std::filesystem::path dataRoot)
    : runtime_(runtime), dataRoot_(std::move(dataRoot)) {}

std::shared_ptr<Asset> AssetDatabase::load(const std::string& path, const TypeInfo& expected,
                                           std::string& error) {
  auto cached = cache_.find(path);
  if (cached != cache_.end()) {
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
  std::ifstream in(dataRoot_ / path);
  if (!in) {
    error = path + ": missing asset file";
    return nullptr;
  }
  Json json = Json::parse(in, nullptr, false);
  if (json.is_discarded()) {
    error = path + ": not valid JSON";
    return nullptr;
  }
  auto asset = fromJson(json, expected, path, error);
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
  if (!type || !type->createAsset) {
    error = where + ": unknown asset type '" + json["type"].get<std::string>() + "'";
    return nullptr;
  }
  if (!type->isA(expected)) {
    error = where + ": is a " + type->name + ", not a " + expected.name;
    return nullptr;
  }
  std::shared_ptr<Asset> asset = type->createAsset();
  asset->path = path;
  asset->name = json.value("name", std::filesystem::path(path).stem().string());
  LoadContext context{runtime_, where, "", "", {}, {}, [this](const std::string& p) {
                        return runtime_.findIncludingInactive(p);
                      }};
  Json fields = json;
  fields.erase("type");
  fields.erase("name");
  readRecord(type->fromAsset(asset.get()), *type, fields, context);
  for (auto& fixup : context.fixups) fixup();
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
