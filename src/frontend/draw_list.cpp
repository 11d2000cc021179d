/*
 * Gathers what a frame shows into one list: look settings, camera views, mesh batches, ribbons,
 * particles, skidmarks and world texts. Cameras are handled first, because their view planes
 * decide which mesh renderers are kept. Meshes sharing a mesh and a material become one batch with
 * many model matrices, and batches survive between frames together with an index of their
 * positions. Any change to the set of batches must end in a sort, which rebuilds that index, so
 * the same list has to be passed to the builder every frame.
 */
#include "frontend/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/trail_renderer.h"

namespace bv::frontend {

namespace {

constexpr float kPi = 3.14159265358979f;

// Alpha is left alone, so an intensity changes brightness but not opacity.
Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Picks the lights for one camera. Directional lights rank at -1, ahead of any squared distance,
// and the others follow from nearest to farthest, so the cut to the limit drops the farthest
// first. The stable sort keeps equal ranks in their incoming order, which stops the choice from
// flickering between them.
std::vector<LightItem> lightsFor(const std::vector<render::Light*>& lights, Vector3 eye) {
  std::vector<const render::Light*> chosen(lights.begin(), lights.end());
  auto rank = [eye](const render::Light* l) {
    if (l->type == render::LightType::Directional) return -1.0f;
    return (l->transform().position() - eye).sqrMagnitude();
  };
  std::stable_sort(chosen.begin(), chosen.end(),
                   [&](const render::Light* a, const render::Light* b) { return rank(a) < rank(b); });
  if (chosen.size() > static_cast<std::size_t>(kMaxLightsPerDraw)) chosen.resize(kMaxLightsPerDraw);
  std::vector<LightItem> items;
  items.reserve(chosen.size());
  for (const render::Light* l : chosen) {
    LightItem item;
    item.type = l->type;
    item.position = l->transform().position();
    item.direction = l->transform().forward();
    item.color = scaled(l->color, l->intensity);
    item.range = std::max(l->range, 1e-3f);
    // The angle is the full cone, so 60 degrees gives the cosine of 30, about 0.866. The clamp
    // keeps the half angle below 90 degrees and the cosine positive.
    item.spotCosine = std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kPi / 180.0f);
    items.push_back(item);
  }
  return items;
}

// A missing material counts as opaque.
bool translucent(const render::Material* m) { return m && m->color.a < 1.0f; }

}  // namespace

// A point is in view when its clip coordinates x, y and z each lie between -w and w. Each bound,
// such as w + x >= 0, is a sum or difference of two matrix rows and so a plane in world space,
// with its normal pointing into the view.
std::array<Vector4, 6> viewPlanes(const Matrix4x4& vp) {
  auto row = [&vp](int r) { return Vector4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
  const Vector4 x = row(0), y = row(1), z = row(2), w = row(3);
  auto add = [](Vector4 a, Vector4 b, float k) {
    return Vector4{a.x + k * b.x, a.y + k * b.y, a.z + k * b.z, a.w + k * b.w};
  };
  std::array<Vector4, 6> planes = {add(w, x, 1), add(w, x, -1), add(w, y, 1),
                                   add(w, y, -1), add(w, z, 1), add(w, z, -1)};
  for (Vector4& p : planes) {
    float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    // Dividing all four parts by the normal's length makes the plane equation give a distance in
    // world units, which can be compared with a radius.
    if (length > 0.0f) p = {p.x / length, p.y / length, p.z / length, p.w / length};
  }
  return planes;
}

bool sphereInView(const std::array<Vector4, 6>& planes, Vector3 center, float radius) {
  for (const Vector4& p : planes) {
    // A centre 3 units outside a plane is rejected with radius 2 but kept with radius 4. Near the
    // corners a sphere outside the view may still pass, which costs a draw but loses nothing
    // visible.
    if (p.x * center.x + p.y * center.y + p.z * center.z + p.w < -radius) return false;
  }
  return true;
}

// Tests a placed mesh against the planes stored by build() for this frame; with no camera, nothing
// is seen. Bounds are cached by mesh address and measured again when the vertex storage or count
// differs.
bool DrawListBuilder::seenByAnyCamera(const render::Mesh& mesh, const Matrix4x4& model) {
  CachedBounds& b = bounds_[&mesh];
  if (b.vertices != mesh.vertices.data() || b.vertexCount != mesh.vertices.size()) {
    render::Bounds measured = mesh.bounds();
    b = {measured.center(), measured.size() * 0.5f, mesh.vertices.data(), mesh.vertices.size()};
  }
  // A sphere around the placed bounds: the centre moved by the model, the radius grown by
  // the model's largest axis scale.
  const Vector3 center = model.multiplyPoint3x4(b.center);
  auto axis = [&model](int c) {
    return Vector3{model.at(0, c), model.at(1, c), model.at(2, c)}.sqrMagnitude();
  };
  // Half sizes of 1, 2 and 2 have length 3; with a largest axis scale of 2 the radius is 6, which
  // covers the mesh in any rotation.
  const float radius = b.halfSize.magnitude() * std::sqrt(std::max({axis(0), axis(1), axis(2)}));
  for (const std::array<Vector4, 6>& planes : frusta_) {
    if (sphereInView(planes, center, radius)) return true;
  }
  return false;
}

// Puts opaque batches before translucent ones, then groups equal textures, materials and meshes so
// that neighbours share state. std::less is used because a plain < between unrelated pointers has
// no guaranteed order.
void DrawListBuilder::sortBatchesByState(FrameDrawList& out) {
  auto textureOf = [](const DrawBatch& b) -> const void* {
    return b.material ? b.material->mainTexture.get() : nullptr;
  };
  std::stable_sort(out.batches.begin(), out.batches.end(), [&](const DrawBatch& a, const DrawBatch& b) {
    bool ta = translucent(a.material.get()), tb = translucent(b.material.get());
    if (ta != tb) return tb;
    if (textureOf(a) != textureOf(b)) return std::less<const void*>()(textureOf(a), textureOf(b));
    if (a.material != b.material) return std::less<const void*>()(a.material.get(), b.material.get());
    return std::less<const void*>()(a.mesh.get(), b.mesh.get());
  });
  // Sorting moved the batches, so the old positions in the index no longer hold.
  batchIndex_.clear();
  for (std::size_t i = 0; i < out.batches.size(); ++i) {
    batchIndex_[{out.batches[i].mesh.get(), out.batches[i].material.get()}] = i;
  }
}

void DrawListBuilder::addMesh(FrameDrawList& out, const std::shared_ptr<render::Mesh>& mesh,
                              const std::shared_ptr<render::Material>& material,
                              const Matrix4x4& model) {
  Key key{mesh.get(), material.get()};
  // The current batch count is the position a new batch will take, so the index entry is right
  // once the batch is pushed.
  auto [it, added] = batchIndex_.try_emplace(key, out.batches.size());
  if (added) {
    out.batches.push_back(DrawBatch{mesh, material, {}});
    batchesChanged_ = true;
  }
  out.batches[it->second].models.push_back(model);
}

void DrawListBuilder::build(Runtime& runtime, FrameDrawList& out) {
  out.cameras.clear();
  // Batches keep their place and their storage from frame to frame; only their models go.
  for (DrawBatch& batch : out.batches) batch.models.clear();
  out.ribbons.clear();
  out.texts.clear();

  const auto* settings = runtime.findService<render::RenderSettings>();
  render::RenderSettings defaults;
  const render::RenderSettings& look = settings ? *settings : defaults;
  out.sky = look.skybox != nullptr;
  out.skyColor = look.skybox ? look.skybox->color : Color::black();
  out.ambientMode = look.ambientMode;
  out.ambientSky = scaled(look.ambientSkyColor, look.ambientIntensity);
  out.ambientEquator = scaled(look.ambientEquatorColor, look.ambientIntensity);
  out.ambientGround = scaled(look.ambientGroundColor, look.ambientIntensity);
  out.fog = look.fog;
  out.fogMode = look.fogMode;
  out.fogColor = look.fogColor;
  out.fogDensity = look.fogDensity;
  out.fogStart = look.fogStartDistance;
  out.fogEnd = look.fogEndDistance;
  out.frame = runtime.time().frameCount();

  std::vector<render::Light*> lights = runtime.findObjectsOfType<render::Light>();
  frusta_.clear();
  std::vector<render::Camera*> cameras = render::Camera::allCameras(runtime);
  // A picture is drawn before the screen cameras, whose frame may show it.
  std::stable_partition(cameras.begin(), cameras.end(),
                        [](const render::Camera* c) { return c->targetTexture != nullptr; });
  for (render::Camera* camera : cameras) {
    CameraView view;
    view.camera = camera;
    view.viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    view.position = camera->transform().position();
    view.pixelRect = camera->pixelRect();
    view.clearColor = look.skybox ? look.skybox->color : camera->backgroundColor;
    view.lights = lightsFor(lights, view.position);
    view.target = camera->targetTexture.get();
    if (view.target) collectMapMarks(runtime, *camera, view.mapShapes);
    // Planes are stored in world space for every camera, those drawing into a texture included, so
    // a mesh seen only in such a picture is kept.
    frusta_.push_back(viewPlanes(view.viewProjection));
    out.cameras.push_back(std::move(view));
  }

  out.meshRendererCount = 0;
  out.culledRendererCount = 0;
  for (render::MeshRenderer* renderer : runtime.findObjectsOfType<render::MeshRenderer>()) {
    render::MeshFilter* filter = renderer->meshFilter();
    if (!filter) continue;
    AssetRef<render::Mesh> mesh = filter->drawnMesh();
    if (!mesh || mesh->triangles.empty()) continue;
    Matrix4x4 model = renderer->transform().localToWorldMatrix();
    if (!seenByAnyCamera(*mesh, model)) {
      ++out.culledRendererCount;
      continue;
    }
    // A renderer without materials still gets one draw. With several, the whole mesh goes into a
    // batch for each slot, while the renderer is counted once.
    int slots = std::max(renderer->materialCount(), 1);
    for (int i = 0; i < slots; ++i) addMesh(out, mesh, renderer->drawnMaterial(i), model);
    ++out.meshRendererCount;
  }
  collectSkinnedDraws(runtime, out.skinned);
  out.meshRendererCount += out.skinned.size();

  for (render::LineRenderer* line : runtime.findObjectsOfType<render::LineRenderer>()) {
    FrameDrawList::Ribbon ribbon;
    int n = line->positionCount();
    for (int i = 0; i < n; ++i) {
      // Five points give 0, 0.25, 0.5, 0.75 and 1. A single point would divide by zero, so it gets
      // 0, and its ribbon is dropped below.
      float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
      ribbon.points.push_back(line->worldPosition(i));
      ribbon.widths.push_back(mathf::lerp(line->startWidth, line->endWidth, t));
      ribbon.colors.push_back(Color::lerp(line->startColor, line->endColor, t));
    }
    ribbon.loop = line->loop;
    if (n >= 2) out.ribbons.push_back(std::move(ribbon));
  }
  for (render::TrailRenderer* trail : runtime.findObjectsOfType<render::TrailRenderer>()) {
    FrameDrawList::Ribbon ribbon;
    // Oldest point first: the trail narrows towards its tail.
    std::vector<Vector3> points = trail->positions();
    int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
      // Reversed against the lines above: the oldest point gets 1 and the end width, the newest 0
      // and the start width.
      float t = n > 1 ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
      ribbon.points.push_back(points[static_cast<std::size_t>(i)]);
      ribbon.widths.push_back(mathf::lerp(trail->startWidth, trail->endWidth, t));
      ribbon.colors.push_back(Color::lerp(trail->startColor, trail->endColor, t));
    }
    if (n >= 2) out.ribbons.push_back(std::move(ribbon));
  }
  collectParticleEmitters(runtime, out.particleEmitters);
  out.skidmarks = collectSkidmarks(runtime);

  // A line of a world text at the default size (13) is `characterSize` units tall.
  for (render::TextMesh* text : runtime.findObjectsOfType<render::TextMesh>()) {
    if (text->text.empty()) continue;
    FrameDrawList::WorldText item;
    item.model = text->transform().localToWorldMatrix();
    item.text = text->text;
    float size = text->fontSize > 0 ? static_cast<float>(text->fontSize) : 13.0f;
    item.lineHeight = text->characterSize * size / 13.0f;
    item.anchor = static_cast<int>(text->anchor);
    item.rich = text->richText;
    item.color = text->color;
    out.texts.push_back(std::move(item));
  }

  // Batches no renderer uses this frame (none left, or all outside the views) leave.
  auto empty = [](const DrawBatch& b) { return b.models.empty(); };
  if (std::any_of(out.batches.begin(), out.batches.end(), empty)) {
    out.batches.erase(std::remove_if(out.batches.begin(), out.batches.end(), empty),
                      out.batches.end());
    // Erasing shifts the batches behind the gap, so the index must be rebuilt by the sort before
    // the next frame looks anything up.
    batchesChanged_ = true;
  }
  // The order is settled again only when the set of batches changed.
  if (batchesChanged_) sortBatchesByState(out);
  batchesChanged_ = false;
  // Meshes no longer drawn leave the bounds cache now and then.
  if (bounds_.size() > 4 * out.batches.size() + 64) bounds_.clear();
}

}  // namespace bv::frontend
