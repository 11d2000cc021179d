#pragma once
// The cross-promotion catalogue as it arrives in remote configuration:
//   {"iconAdsdata": [{"ImageLink": "...", "AppUrl": "...?id=pkg"}], "InterstatialAdsdata": [...]}
// Members other than these are ignored; missing ones stay empty.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"
#include "platform/services/json_records.h"

namespace bv {

struct CpAdsData {
  std::string ImageLink;
  std::string AppUrl;
  // Filled in once the download succeeds; never part of the JSON.
  std::shared_ptr<render::Texture> image;
};

struct Data {
  std::vector<CpAdsData> iconAdsdata;
  std::vector<CpAdsData> InterstatialAdsdata;
};

inline void readJson(services::JsonReader& in, CpAdsData& out) {
  in.field("ImageLink", out.ImageLink);
  in.field("AppUrl", out.AppUrl);
}

inline void readJson(services::JsonReader& in, Data& out) {
  in.field("iconAdsdata", out.iconAdsdata);
  in.field("InterstatialAdsdata", out.InterstatialAdsdata);
}

}  // namespace bv
