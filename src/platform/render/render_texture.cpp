#include "platform/render/render_texture.h"

#include "platform/core/reflect.h"

namespace bv::render {

void RenderTexture::reflect(TypeBuilder<RenderTexture>&) {}

std::string RenderTexture::afterLoad(const std::filesystem::path&) {
  if (!file.empty()) return "a render texture is drawn by a camera and takes no file";
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    return "a render texture needs a width and height from 1 to " + std::to_string(kMaxSide) + ", not " +
           std::to_string(width) + "x" + std::to_string(height);
  }
  return {};
}

}  // namespace bv::render
