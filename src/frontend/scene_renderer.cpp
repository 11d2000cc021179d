/*
 * Draws a frame's list with GL: first the cameras that render into textures, then the screen's
 * cameras over a cleared window. Each camera goes through the same sequence: shadows, opaque
 * meshes, sky, see-through meshes, ribbons, particles and world text. The passes share GL state,
 * so their order matters: the later ones rely on the blending and depth test set up before them,
 * and each one that turns depth writes off turns them on again. Vertex and batch lists are
 * members, cleared and refilled for each use so that their storage is kept.
 */
#include "frontend/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "frontend/lit_shader.h"
#include "frontend/text_layout.h"
#include "frontend/textured_vertex.h"
#include "platform/render/mesh.h"

namespace bv::frontend {

namespace {

// Positions arrive already in world space, so there is no model matrix.
const char* kColoredVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kColoredFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The atlas's red channel is the glyph's coverage and only scales alpha; the colour comes whole
// from the vertex.
const char* kTextFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";

// Glyphs are rendered at this many pixels per line and scaled into the world.
constexpr float kWorldTextPixels = 64.0f;

// Seven floats a vertex, position then colour. The attribute layout in the constructor and the
// division by 7 in `drawColoredVertices` must agree with this.
void pushVertex(std::vector<float>& out, Vector3 p, Color c) {
  out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

void pushQuad(std::vector<float>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color ca, Color cb) {
  // a-b one edge, c-d the other; two triangles.
  pushVertex(out, a, ca);
  // The triangles a-b-c and b-d-c share the diagonal b-c, so a and c must lie on the same side of
  // the strip; swapping c and d would cross the quad over itself. Colour is constant along each
  // edge and fades from `ca` to `cb` between them.
  pushVertex(out, b, ca);
  pushVertex(out, c, cb);
  pushVertex(out, b, ca);
  pushVertex(out, d, cb);
  pushVertex(out, c, cb);
}

}  // namespace

// The lit shader is built twice from the same sources, the second time with point lights defined,
// so views lit only by directional lights run the shorter variant. The GL context must be current,
// as programs, arrays and buffers are made here.
SceneRenderer::SceneRenderer(const std::string& shaderHeader, GpuCache& cache, Font& font)
    : cache_(cache),
      font_(font),
      lit_(shaderHeader, kLitVertexShader, kLitFragmentShader),
      litPoints_(shaderHeader + "#define BV_POINT_LIGHTS 1\n", kLitVertexShader, kLitFragmentShader),
      shadow_(shaderHeader, cache),
      sky_(shaderHeader),
      colored_(shaderHeader, kColoredVertex, kColoredFragment),
      text_(shaderHeader, kTexturedVertexShader, kTextFragment),
      particles_(shaderHeader, cache) {
  glGenVertexArrays(1, &textArray_);
  glGenBuffers(1, &textBuffer_);
  glBindVertexArray(textArray_);
  glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
  describeTexturedVertices();
  glGenVertexArrays(1, &coloredArray_);
  glGenBuffers(1, &coloredBuffer_);
  glBindVertexArray(coloredArray_);
  glBindBuffer(GL_ARRAY_BUFFER, coloredBuffer_);
  glEnableVertexAttribArray(0);
  // A vertex is 28 bytes: the position at byte 0, the colour at byte 12. The pointers refer to the
  // buffer bound just above, so the binding has to come first.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  glDeleteBuffers(1, &textBuffer_);
  glDeleteVertexArrays(1, &textArray_);
  glDeleteBuffers(1, &coloredBuffer_);
  glDeleteVertexArrays(1, &coloredArray_);
}

void SceneRenderer::draw(const FrameDrawList& list, int width, int height) {
  drawCalls_ = 0;
  // Reset once a frame, so the particle time adds up over all cameras drawn in it.
  particles_.resetMilliseconds();
  GLint screen = 0;
  // The window's framebuffer need not be number 0, so the one bound on entry is remembered and
  // bound again after the pictures.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
  // Pictures first: the screen's cameras and the HUD may show them.
  for (const CameraView& view : list.cameras) {
    if (!view.target) continue;
    GpuRenderTarget& target = cache_.renderTarget(*view.target);
    if (!target.complete) continue;
    const int interval = std::max(view.target->refreshInterval, 1);
    // With an interval of 3, a picture drawn in frame 10 is kept through 11 and 12 and drawn again
    // in 13. A frame number lower than the last drawn one, as after a restarted count, redraws at
    // once instead of waiting for the count to catch up.
    if (target.drawn && list.frame >= target.drawnFrame && list.frame < target.drawnFrame + interval) continue;
    target.drawn = true;
    target.drawnFrame = list.frame;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    // Pictures keep their rows from the top, as files do, so everything that shows a texture
    // reads them alike: the view is drawn upside down, which also turns its winding round.
    CameraView flipped = view;
    Matrix4x4 flip = Matrix4x4::identity();
    // Negates clip-space y: a point at the top edge, y = 1, lands at -1. It multiplies from the
    // left so that it acts after the projection.
    flip.at(1, 1) = -1.0f;
    flipped.viewProjection = flip * view.viewProjection;
    // The rectangle is mirrored along with the image: in a target 256 high, a view at y = 0 with
    // height 64 moves to 256 - 0 - 64 = 192.
    flipped.pixelRect.y = static_cast<float>(target.height) - view.pixelRect.y - view.pixelRect.height;
    drawCamera(list, flipped);
    drawMapShapes(flipped);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
  // A clear obeys the scissor, so one left on by a picture's camera would limit this clear to its
  // rectangle.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const CameraView& view : list.cameras) {
    if (!view.target) drawCamera(list, view);
  }
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
}

// Runs right after `drawCamera` for the same view, whose viewport and scissor still place and clip
// the shapes. The scissor is turned off at the end.
void SceneRenderer::drawMapShapes(const CameraView& view) {
  if (view.mapShapes.empty()) return;
  coloredVertices_.clear();
  for (std::size_t i = 0; i < view.mapShapes.positions.size(); ++i) {
    pushVertex(coloredVertices_, view.mapShapes.positions[i], view.mapShapes.colors[i]);
  }
  // Over everything the map camera drew, in the order they were given.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  drawColoredVertices(view);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
}

// Draws whatever the caller has put in `coloredVertices_` as world-space triangles. Blend, depth
// and culling are left to the caller, since map shapes ignore depth while ribbons are tested
// against it.
void SceneRenderer::drawColoredVertices(const CameraView& view) {
  glUseProgram(colored_.id());
  glUniformMatrix4fv(colored_.uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
  glBindVertexArray(coloredArray_);
  glBindBuffer(GL_ARRAY_BUFFER, coloredBuffer_);
  // Respecifying the whole buffer lets the driver hand out new storage instead of waiting for an
  // earlier draw that still reads the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(coloredVertices_.size() * sizeof(float)),
               coloredVertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(coloredVertices_.size() / 7));
  ++drawCalls_;
  glBindVertexArray(0);
}

void SceneRenderer::drawCamera(const FrameDrawList& list, const CameraView& view) {
  auto x = static_cast<GLint>(std::lround(view.pixelRect.x));
  auto y = static_cast<GLint>(std::lround(view.pixelRect.y));
  auto w = static_cast<GLsizei>(std::lround(view.pixelRect.width));
  auto h = static_cast<GLsizei>(std::lround(view.pixelRect.height));
  // An empty rectangle ends the work before any shadow is rendered or any state changed.
  if (w <= 0 || h <= 0) return;
  bool perspective = view.camera && !view.camera->orthographic && shadowsAndSky_;
  // Shadows come before the viewport, scissor and clear, which are then set for this view whatever
  // the shadow pass left behind. Orthographic views get neither shadows nor sky.
  bool shadows = perspective && shadow_.render(list, view);
  drawCalls_ += shadow_.drawCalls();
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
  // Clearing depth needs depth writes on; with the mask off the old depths would stay.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so something drawn exactly at the far plane still shows against the
  // cleared depth of 1.
  glDepthFunc(GL_LEQUAL);
  // Front faces wind clockwise on screen (left-handed meshes through a left-handed camera).
  glEnable(GL_CULL_FACE);
  // Views into a texture are drawn upside down, which reverses the winding on screen, so their
  // front faces are the counter-clockwise ones.
  glFrontFace(view.target ? GL_CCW : GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  // The pixel-lit variant only when a point or spot light shines on this view.
  bool pointLights = std::any_of(view.lights.begin(), view.lights.end(), [](const LightItem& l) {
    return l.type != render::LightType::Directional;
  });
  const GlProgram& lit = pointLights ? litPoints_ : lit_;
  glUseProgram(lit.id());
  glUniformMatrix4fv(lit.uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
  glUniform3f(lit.uniform("uCameraPosition"), view.position.x, view.position.y, view.position.z);
  glUniform3f(lit.uniform("uAmbientSky"), list.ambientSky.r, list.ambientSky.g, list.ambientSky.b);
  glUniform3f(lit.uniform("uAmbientEquator"), list.ambientEquator.r, list.ambientEquator.g, list.ambientEquator.b);
  glUniform3f(lit.uniform("uAmbientGround"), list.ambientGround.r, list.ambientGround.g, list.ambientGround.b);
  // Skybox ambient lights from above with the sky and from below with a darker ground.
  glUniform1i(lit.uniform("uAmbient"), list.ambientMode == render::AmbientMode::Trilight ? 1
                                       : list.ambientMode == render::AmbientMode::Skybox ? 2
                                                                                        : 0);
  glUniform1i(lit.uniform("uShadowOn"), shadows ? 1 : 0);
  glUniformMatrix4fv(lit.uniform("uShadowMatrix"), 1, GL_FALSE, shadow_.matrix().m.data());
  glUniform1f(lit.uniform("uShadowTexel"), shadow_.texel());
  glUniform1i(lit.uniform("uShadowMap"), 1);
  // The shadow map stays on unit 1 for the whole view. Unit 0 is made active again before any
  // material is bound, or the material's texture would replace the shadow map.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_.depthTexture());
  int fogMode = 0;
  // Fog is distance from the eye: it means nothing to a parallel (map) view.
  if (list.fog && !(view.camera && view.camera->orthographic)) {
    fogMode = list.fogMode == render::FogMode::Linear        ? 1
              : list.fogMode == render::FogMode::Exponential ? 2
                                                             : 3;
  }
  glUniform1i(lit.uniform("uFogMode"), fogMode);
  glUniform3f(lit.uniform("uFogColor"), list.fogColor.r, list.fogColor.g, list.fogColor.b);
  glUniform3f(lit.uniform("uFogParams"), list.fogDensity, list.fogStart, list.fogEnd);

  float positions[16] = {}, directions[16] = {}, colors[16] = {}, params[16] = {};
  // Lights past the limit are dropped in list order, so the earlier ones in the view win.
  int count = static_cast<int>(std::min<std::size_t>(view.lights.size(), kMaxLightsPerDraw));
  for (int i = 0; i < count; ++i) {
    const LightItem& l = view.lights[static_cast<std::size_t>(i)];
    float kind = l.type == render::LightType::Directional ? 0.0f : l.type == render::LightType::Point ? 1.0f : 2.0f;
    float* p = positions + i * 4;
    // The fourth component carries the kind of light: 0 directional, 1 point, 2 spot.
    p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z, p[3] = kind;
    float* d = directions + i * 4;
    d[0] = l.direction.x, d[1] = l.direction.y, d[2] = l.direction.z;
    float* c = colors + i * 4;
    c[0] = l.color.r, c[1] = l.color.g, c[2] = l.color.b, c[3] = 1.0f;
    params[i * 4] = l.range;
    params[i * 4 + 1] = l.spotCosine;
  }
  glUniform1i(lit.uniform("uLightCount"), count);
  glUniform4fv(lit.uniform("uLightPosition"), 4, positions);
  glUniform4fv(lit.uniform("uLightDirection"), 4, directions);
  glUniform4fv(lit.uniform("uLightColor"), 4, colors);
  glUniform4fv(lit.uniform("uLightParams"), 4, params);
  glUniform1i(lit.uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);

  // The locations are looked up once here because the material lambda runs for every batch.
  GLint colorAt = lit.uniform("uColor");
  GLint uvAt = lit.uniform("uUvTransform");
  GLint skinnedAt = lit.uniform("uSkinned");
  GLint bonesAt = lit.uniform("uBones");
  auto useMaterial = [&](const render::Material* m) {
    Color c = m ? m->color : Color::white();
    glUniform4f(colorAt, c.r, c.g, c.b, c.a);
    if (m) {
      glUniform4f(uvAt, m->mainTextureOffset.x, m->mainTextureOffset.y, m->mainTextureScale.x,
                  m->mainTextureScale.y);
    } else {
      glUniform4f(uvAt, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    glBindTexture(GL_TEXTURE_2D, cache_.texture(m ? m->mainTexture.get() : nullptr));
  };
  // Opaque meshes nearest first without blending, so hidden pixels fail the depth test before
  // they are shaded; then the sky, only where nothing was drawn; then the see-through ones in
  // the list's order, blended over both.
  // Each view draws only the instances in its own frustum (the list holds what any camera sees:
  // the mini-map's camera sees the whole city).
  const std::array<Vector4, 6> planes = viewPlanes(view.viewProjection);
  // Scratch lists, emptied for each camera. The visible matrices of all batches go into one array,
  // and each batch remembers its first index and count.
  opaque_.clear();
  seeThrough_.clear();
  visibleModels_.clear();
  for (const DrawBatch& batch : list.batches) {
    if (batch.models.empty()) continue;
    const render::Material* m = batch.material.get();
    GpuMesh& gpu = cache_.mesh(batch.mesh);
    float nearest = std::numeric_limits<float>::max(), largest = 0.0f;
    std::size_t first = visibleModels_.size();
    for (const Matrix4x4& model : batch.models) {
      auto axis = [&model](int c) {
        // The squared length of a matrix column is the squared scale along that axis. For scales
        // 1, 2 and 3 the largest is 9, so a mesh radius of 0.5 grows to 0.5 * 3 = 1.5, enough to
        // enclose the mesh however it is stretched.
        return model.at(0, c) * model.at(0, c) + model.at(1, c) * model.at(1, c) + model.at(2, c) * model.at(2, c);
      };
      float radius = gpu.radius * std::sqrt(std::max({axis(0), axis(1), axis(2)}));
      Vector3 center = model.multiplyPoint3x4(gpu.center);
      if (!sphereInView(planes, center, radius)) continue;
      visibleModels_.push_back(model);
      // Distance to the sphere's near side: a centre 10 away with radius 4 gives 6, with radius 12
      // gives -2, meaning the eye is inside.
      nearest = std::min(nearest, (center - view.position).magnitude() - radius);
      largest = std::max(largest, radius);
    }
    // No instance passed the frustum test, so the batch gets no entry and no draw.
    if (visibleModels_.size() == first) continue;
    // An index is stored, not a pointer, because later batches may make the array reallocate.
    VisibleBatch visible{nearest, largest, &batch, first, visibleModels_.size() - first};
    cache_.texture(m ? m->mainTexture.get() : nullptr);  // uploaded, so its opacity is known
    // One see-through source is enough to need blending: the material's alpha, its texture or the
    // mesh's vertex colours. Without a material only the vertex colours count.
    bool solid = (!m || (m->color.a >= 1.0f && cache_.opaque(m->mainTexture.get()))) && !gpu.seeThroughColors;
    (solid ? opaque_ : seeThrough_).push_back(visible);
  }
  // Among what the eye stands in (the ground, the street it is on) the smaller first, so the
  // streets cover the land under them before the land is drawn, not after.
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const VisibleBatch& a, const VisibleBatch& b) {
    // Negative distances count as 0, so everything around the eye ties and radius decides: land at
    // -500 and a street at -20 both become 0, and the smaller street goes first. Full ties keep
    // the list's order.
    float da = std::max(a.distance, 0.0f), db = std::max(b.distance, 0.0f);
    return da != db ? da < db : a.radius < b.radius;
  });
  auto drawBatch = [&](const VisibleBatch& v) {
    // Taking pointers into `visibleModels_` is valid here because nothing is added to it once the
    // batches are gathered.
    useMaterial(v.batch->material.get());
    drawInstances(cache_.mesh(v.batch->mesh), visibleModels_.data() + v.first, v.count);
    ++drawCalls_;
  };

  glDisable(GL_BLEND);
  glUniform1i(skinnedAt, 0);
  for (const VisibleBatch& v : opaque_) drawBatch(v);
  // Skinned meshes are drawn unblended, one at a time and without a frustum test. One without
  // bones is drawn like a rigid mesh with its model matrix.
  for (const SkinnedDraw& draw : list.skinned) {
    useMaterial(draw.material.get());
    glUniform1i(skinnedAt, draw.bones.empty() ? 0 : 1);
    if (!draw.bones.empty())
      glUniformMatrix4fv(bonesAt, static_cast<GLsizei>(draw.bones.size()), GL_FALSE, draw.bones.front().m.data());
    drawInstances(cache_.mesh(draw.mesh), &draw.model, 1);
    ++drawCalls_;
  }
  // The flag stays in the program between draws, so it is cleared, or the see-through batches
  // would be skinned with the last mesh's bones.
  glUniform1i(skinnedAt, 0);
  glEnable(GL_BLEND);
  if (perspective && list.sky) {
    sky_.draw(list, view);
    ++drawCalls_;
    // The sky uses a program of its own; the see-through batches need the lit one back, with
    // culling on.
    glUseProgram(lit.id());
    glEnable(GL_CULL_FACE);
  }
  for (const VisibleBatch& v : seeThrough_) drawBatch(v);
  glBindVertexArray(0);
  // These three test against the scene's depth without writing it, so where they overlap the later
  // covers the earlier: text over particles over ribbons.
  drawColored(list, view);
  drawParticles(list, view);
  drawTexts(list, view);
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::drawParticles(const FrameDrawList& list, const CameraView& view) {
  if (!view.camera || (list.particleEmitters.empty() && !list.skidmarks.manager)) return;
  const Transform& eye = view.camera->transform();
  // Sprites are turned with the camera's own axes, so a view without a camera draws no particles.
  ParticleCamera camera{view.position, eye.forward(), eye.right(), eye.up()};
  drawCalls_ += particles_.draw(list.particleEmitters, list.skidmarks, camera, view.viewProjection.m.data());
}

void SceneRenderer::drawTexts(const FrameDrawList& list, const CameraView& view) {
  if (list.texts.empty()) return;
  textVertices_.clear();
  TextLayout layout;
  for (const FrameDrawList::WorldText& t : list.texts) {
    TextParams params;
    params.text = t.text;
    params.fontSize = kWorldTextPixels;
    params.rich = t.rich;
    params.anchor = t.anchor;
    params.wrap = false;
    // Laid out in pixels around the origin, then scaled so a line is lineHeight units.
    layOutText(font_, params, Rect{}, 1.0f, t.color, layout);
    // A line laid out 80 pixels high that should be 2 units high gives 0.025, so a 40 pixel glyph
    // becomes 1 unit. The lower bound of 1 keeps an empty layout from dividing by zero.
    float unit = t.lineHeight / std::max(layout.lineHeight, 1.0f);
    for (const GlyphQuad& g : layout.quads) {
      auto corner = [&](float x, float y) { return t.model.multiplyPoint3x4(Vector3{x * unit, y * unit, 0.0f}); };
      Vector3 p00 = corner(g.rect.x, g.rect.y), p10 = corner(g.rect.x + g.rect.width, g.rect.y);
      Vector3 p01 = corner(g.rect.x, g.rect.y + g.rect.height);
      Vector3 p11 = corner(g.rect.x + g.rect.width, g.rect.y + g.rect.height);
      auto push = [&](Vector3 p, float u, float v) {
        // Nine floats a vertex: position, texture coordinates, colour. The vertex count below
        // divides by the same 9.
        textVertices_.insert(textVertices_.end(), {p.x, p.y, p.z, u, v, g.color.r, g.color.g, g.color.b, g.color.a});
      };
      // Atlas v runs from the glyph's top (v0) to its bottom (v1).
      push(p00, g.u0, g.v1);
      push(p10, g.u1, g.v1);
      push(p01, g.u0, g.v0);
      push(p10, g.u1, g.v1);
      push(p11, g.u1, g.v0);
      push(p01, g.u0, g.v0);
    }
  }
  if (textVertices_.empty()) return;
  unsigned atlas = cache_.fontAtlas(font_);
  // Text can be seen from behind too. Depth writes are off so that the clear parts of a glyph's
  // quad do not hide what is drawn after it.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(text_.id());
  glUniformMatrix4fv(text_.uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
  glUniform1i(text_.uniform("uAtlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas);
  glBindVertexArray(textArray_);
  glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(textVertices_.size() * sizeof(float)),
               textVertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(textVertices_.size() / 9));
  ++drawCalls_;
  glBindVertexArray(0);
  // The screen's clear in `draw` does not set the mask itself, so leaving it off would keep old
  // depths.
  glDepthMask(GL_TRUE);
}

void SceneRenderer::drawColored(const FrameDrawList& list, const CameraView& view) {
  coloredVertices_.clear();
  Vector3 eye = view.position;
  for (const FrameDrawList::Ribbon& ribbon : list.ribbons) {
    std::size_t n = ribbon.points.size();
    // Four points make three segments, or four when looped: the index wraps, so the last segment
    // runs from point 3 back to point 0.
    std::size_t segments = ribbon.loop ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      std::size_t j = (i + 1) % n;
      Vector3 a = ribbon.points[i], b = ribbon.points[j];
      // Perpendicular to both the segment and the line of sight, which turns the ribbon's flat
      // side to the eye. For a segment along z seen from straight above, the side runs along x,
      // and a width of 0.2 puts the edges 0.1 either way.
      Vector3 side = Vector3::cross(b - a, eye - a).normalized();
      Vector3 sa = side * (ribbon.widths[i] * 0.5f), sb = side * (ribbon.widths[j] * 0.5f);
      pushQuad(coloredVertices_, a - sa, a + sa, b - sb, b + sb, ribbon.colors[i], ribbon.colors[j]);
    }
  }
  if (coloredVertices_.empty()) return;
  glDisable(GL_CULL_FACE);
  // Overlapping ribbons blend instead of cutting each other off, while the depth test still hides
  // them behind solid meshes.
  glDepthMask(GL_FALSE);
  drawColoredVertices(view);
  glDepthMask(GL_TRUE);
}

}  // namespace bv::frontend
