#pragma once
// The CPU half of drawing the 3D scene: once per frame it gathers, from the render state,
// what each camera sees, which lights shine, and the mesh renderers grouped into batches of
// one mesh and one material (drawn instanced). No GL here, so it is measured and tested on
// its own. The builder keeps its storage between frames: a steady scene allocates nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/map_marks.h"
#include "frontend/particle_geometry.h"
#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/rect.h"
#include "platform/math/vector4.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "frontend/skinned_draws.h"

namespace bv {
class Runtime;
}

namespace bv::render {
class Camera;
class RenderTexture;
class Mesh;
class Material;
}  // namespace bv::render

namespace bv::frontend {

// At most this many lights shade one draw: directional lights first, then the point and spot
// lights nearest the camera.
inline constexpr int kMaxLightsPerDraw = 4;

struct LightItem {
  render::LightType type = render::LightType::Point;
  Vector3 position;
  Vector3 direction;  // where the light shines (directional and spot)
  Color color;        // colour times intensity
  float range = 10.0f;
  float spotCosine = 0.0f;  // cosine of half the spot angle
};

struct CameraView {
  const render::Camera* camera = nullptr;
  Matrix4x4 viewProjection;
  Vector3 position;
  Rect pixelRect;  // pixels, origin bottom left
  Color clearColor;
  std::vector<LightItem> lights;
  render::RenderTexture* target = nullptr;  // drawn into this texture; null: the screen
  MapShapes mapShapes;  // the mini-map's marks, drawn over what the camera sees
};

// Mesh renderers that share one mesh and one material: one instanced draw.
struct DrawBatch {
  std::shared_ptr<const render::Mesh> mesh;
  std::shared_ptr<const render::Material> material;  // null: plain white
  std::vector<Matrix4x4> models;
};

// A vertex of a strip of camera-facing segments (lines, trails).
struct ColoredVertex {
  Vector3 position;
  Color color;
};

// Batches are drawn in the order of the list: opaque before translucent (so blending sees
// what lies behind), and within each, grouped by texture and material so the GL state
// changes as little as it can. Mesh renderers wholly outside every camera's view are left
// out.
struct FrameDrawList {
  // Cameras that draw into textures first, then the screen's by depth (later ones on top).
  std::vector<CameraView> cameras;
  std::vector<DrawBatch> batches;   // only batches with at least one model
  std::vector<SkinnedDraw> skinned;  // one draw each, posed
  // Points in world space with a width each, drawn as camera-facing ribbons.
  struct Ribbon {
    std::vector<Vector3> points;
    std::vector<float> widths;
    std::vector<Color> colors;
    bool loop = false;
  };
  std::vector<Ribbon> ribbons;
  // Live particle emitters and the skid marks; each camera works out their quads.
  std::vector<ParticleEmitterItem> particleEmitters;
  SkidmarkItem skidmarks;
  // World texts, laid out in their object's XY plane (facing -Z, like a quad).
  struct WorldText {
    Matrix4x4 model;
    std::string text;
    float lineHeight = 1.0f;  // world units per line
    int anchor = 0;           // 0..8, upper left to lower right
    bool rich = true;
    Color color;
  };
  std::vector<WorldText> texts;
  // The scene-wide look.
  bool sky = false;  // a sky gradient behind perspective cameras (the scene has a skybox)
  Color skyColor;    // the skybox material's colour: the sky above
  render::AmbientMode ambientMode = render::AmbientMode::Flat;
  Color ambientSky, ambientEquator, ambientGround;
  bool fog = false;
  render::FogMode fogMode = render::FogMode::ExponentialSquared;
  Color fogColor;
  float fogDensity = 0.0f, fogStart = 0.0f, fogEnd = 0.0f;
  // The game's frame number (Time::frameCount): what may be reused from the last drawing (the
  // shadow map, a picture drawn every few frames) goes by how many frames were played since,
  // not by how many were drawn, so a picture asked for now and then is never out of date.
  int frame = 0;
  std::size_t meshRendererCount = 0;  // renderers in the batches this frame
  std::size_t culledRendererCount = 0;  // renderers outside every view
};

// The six planes of a view (left, right, bottom, top, near, far) from its view-projection
// matrix, pointing inwards and normalised, so a plane's value at a point is its distance.
std::array<Vector4, 6> viewPlanes(const Matrix4x4& viewProjection);
// False when the sphere lies wholly outside the planes.
bool sphereInView(const std::array<Vector4, 6>& planes, Vector3 center, float radius);

class DrawListBuilder {
 public:
  // Fills `out` from the runtime's render state.
  void build(Runtime& runtime, FrameDrawList& out);

 private:
  struct Key {
    const void* mesh;
    const void* material;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.mesh) * 31u ^ std::hash<const void*>()(k.material);
    }
  };
  struct CachedBounds {
    Vector3 center, halfSize;
    const void* vertices = nullptr;  // the vertex storage they were measured on
    std::size_t vertexCount = 0;
  };
  void addMesh(FrameDrawList& out, const std::shared_ptr<render::Mesh>& mesh,
               const std::shared_ptr<render::Material>& material, const Matrix4x4& model);
  // False when the mesh, placed by `model`, lies wholly outside every camera's view.
  bool seenByAnyCamera(const render::Mesh& mesh, const Matrix4x4& model);
  void sortBatchesByState(FrameDrawList& out);
  std::unordered_map<Key, std::size_t, KeyHash> batchIndex_;
  std::unordered_map<const render::Mesh*, CachedBounds> bounds_;
  std::vector<std::array<Vector4, 6>> frusta_;  // this frame's view planes, one set per camera
  bool batchesChanged_ = false;
};

}  // namespace bv::frontend
