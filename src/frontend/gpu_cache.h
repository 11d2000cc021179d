#pragma once
// GPU copies of meshes and textures, made when first drawn and kept while they are used.
// A mesh is uploaded again only when its arrays were replaced or resized; a texture when its
// pixels were. Entries nothing drew for a while are freed. Needs the window's GL context.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/math/vector3.h"

namespace bv {
struct Matrix4x4;
}

namespace bv::render {
class Mesh;
class RenderTexture;
class Texture;
}  // namespace bv::render

namespace bv::frontend {

class Font;

struct GpuMesh {
  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  unsigned instanceBuffer = 0;  // one model matrix per instance
  int indexCount = 0;
  std::size_t instanceCapacity = 0;
  // A sphere round the vertices (in the mesh's space), for drawing nearer meshes first.
  Vector3 center;
  float radius = 0.0f;
  bool seeThroughColors = false;  // some vertex colour has alpha below 1
};

// A texture that cameras draw into: its colour texture and a depth buffer, on one framebuffer.
struct GpuRenderTarget {
  unsigned framebuffer = 0;
  unsigned color = 0;
  unsigned depth = 0;
  int width = 0, height = 0;
  bool complete = false;
  bool drawn = false;  // a camera drew it since it was made
  int drawnFrame = 0;  // the game frame it was drawn on
};

// Draws `count` instances of the mesh, one model matrix each (the bound program's).
void drawInstances(GpuMesh& gpu, const Matrix4x4* models, std::size_t count);

class GpuCache {
 public:
  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  GpuMesh& mesh(const std::shared_ptr<const render::Mesh>& mesh);
  // The texture's GL name; the 1 x 1 white texture when it has no pixels. A render texture
  // gives what its camera last drew (cleared to clear black before the first time).
  unsigned texture(render::Texture* texture);
  // The framebuffer of a render texture, made (or remade at a new size) on first use.
  GpuRenderTarget& renderTarget(render::RenderTexture& texture);
  unsigned white() const { return white_; }
  // False when the texture, as last uploaded, has a texel that is not fully opaque.
  bool opaque(render::Texture* texture) const;
  // The font's glyph atlas (one 8-bit channel), uploaded again when glyphs were added.
  unsigned fontAtlas(Font& font);
  // Frees what was not used in the last few hundred frames.
  void endFrame();
  std::size_t uploads() const { return uploads_; }

 private:
  struct MeshEntry {
    std::weak_ptr<const render::Mesh> source;
    const void* vertices = nullptr;
    std::size_t vertexCount = 0, indexCount = 0;
    GpuMesh gpu;
    std::uint64_t lastUsed = 0;
  };
  struct TextureEntry {
    const void* pixels = nullptr;
    int width = 0, height = 0;
    unsigned id = 0;
    bool opaque = true;
    std::uint64_t lastUsed = 0;
  };
  struct TargetEntry {
    GpuRenderTarget gpu;
    std::uint64_t lastUsed = 0;
  };
  void upload(const render::Mesh& mesh, MeshEntry& entry);
  static void release(GpuMesh& gpu);
  static void release(GpuRenderTarget& target);

  std::unordered_map<const void*, MeshEntry> meshes_;
  std::unordered_map<const void*, TextureEntry> textures_;
  std::unordered_map<const void*, TargetEntry> targets_;
  unsigned white_ = 0;
  unsigned atlas_ = 0;
  std::uint64_t frame_ = 0;
  std::size_t uploads_ = 0;
};

}  // namespace bv::frontend
