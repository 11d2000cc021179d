#pragma once
// RenderTexture: a picture a camera draws into (the mini-map's top-down view), shown like
// any other texture by a raw image or a material. Its pixels live on the GPU only, so
// pixels() stays empty; `width` and `height` size the picture and the camera's viewport.
// Loaded as `{"type": "RenderTexture", "width": 256, "height": 256}`; a file of its own
// when a camera and a picture share it. Main thread only.

#include "platform/render/texture.h"

namespace bv::render {

class RenderTexture : public Texture {
  BV_ASSET(RenderTexture, Texture)
 public:
  // Sides beyond this are refused at load: a map or a monitor needs far less, and a GPU
  // buffer this size already takes 64 MiB with its depth.
  static constexpr int kMaxSide = 4096;

  // Its camera draws it every this many frames (a map need not follow every frame; each
  // drawing costs as much as the scene it shows). 1 to 60.
  int refreshInterval = 1;

  std::string afterLoad(const std::filesystem::path& dataRoot) override;
  static void reflect(TypeBuilder<RenderTexture>& t);
};

}  // namespace bv::render
