/*
 * Renders request extras and screen orientations as text; extras come out in the map's key order,
 * so "npa"="1" added before "a"="2" still prints as {a=2, npa=1}.
 */
#include "platform/services/ads/ads_types.h"

namespace bv::ads {

std::string formatExtras(const AdRequest& request) {
  std::string text = "{";
  bool first = true;
  for (const auto& [key, value] : request.extras) {
    if (!first) text += ", ";
    first = false;
    text += key;
    text += '=';
    text += value;
  }
  text += '}';
  return text;
}

const char* toString(ScreenOrientation orientation) {
  switch (orientation) {
    case ScreenOrientation::Portrait: return "Portrait";
    case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight: return "LandscapeRight";
  }
  // Reached only by a value outside the four enumerators.
  return "Unknown";
}

}  // namespace bv::ads
