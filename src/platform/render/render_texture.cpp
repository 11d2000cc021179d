/*
 * Checks a render texture's settings at load, where a returned text is the error and an empty one
 * means success.
 */
#include "platform/render/render_texture.h"

#include "platform/core/reflect.h"

namespace bv::render {

void RenderTexture::reflect(TypeBuilder<RenderTexture>& t) {
  t.field("refreshInterval", &RenderTexture::refreshInterval);
}

// Replaces Texture's version, so no image is opened: the size must come from the asset's own
// fields.
std::string RenderTexture::afterLoad(const std::filesystem::path&) {
  if (!file.empty()) return "a render texture is drawn by a camera and takes no file";
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    return "a render texture needs a width and height from 1 to " + std::to_string(kMaxSide) + ", not " +
           std::to_string(width) + "x" + std::to_string(height);
  }
  if (refreshInterval < 1 || refreshInterval > 60) {
    return "a render texture's refreshInterval is 1 to 60 frames, not " + std::to_string(refreshInterval);
  }
  return {};
}

}  // namespace bv::render
