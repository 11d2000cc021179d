#include "frontend/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "frontend/text_layout.h"
#include "frontend/textured_vertex.h"
#include "platform/render/mesh.h"

namespace bv::frontend {

namespace {

const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vUv = aUv * uUvTransform.zw + uUvTransform.xy;
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uLightCount;
uniform vec4 uLightPosition[4];
uniform vec4 uLightDirection[4];
uniform vec4 uLightColor[4];
uniform vec4 uLightParams[4];
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uTrilight;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
  vec4 base = uColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
  vec3 n = normalize(vNormal);
  vec3 light = uAmbientSky;
  if (uTrilight == 1) {
    light = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y)
                       : mix(uAmbientEquator, uAmbientGround, -n.y);
  }
  for (int i = 0; i < 4; ++i) {
    if (i >= uLightCount) break;
    vec3 toLight = -uLightDirection[i].xyz;
    float attenuation = 1.0;
    if (uLightPosition[i].w > 0.5) {
      vec3 d = uLightPosition[i].xyz - vWorld;
      float dist = length(d);
      toLight = d / max(dist, 1e-4);
      attenuation = clamp(1.0 - dist / uLightParams[i].x, 0.0, 1.0);
      attenuation *= attenuation;
      if (uLightPosition[i].w > 1.5) {
        float c = dot(-toLight, uLightDirection[i].xyz);
        float edge = uLightParams[i].y;
        attenuation *= smoothstep(edge, mix(edge, 1.0, 0.2), c);
      }
    }
    light += uLightColor[i].rgb * max(dot(n, toLight), 0.0) * attenuation;
  }
  vec3 color = base.rgb * light;
  if (uFogMode > 0) {
    float dist = length(vWorld - uCameraPosition);
    float f;
    if (uFogMode == 1) {
      f = clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    } else if (uFogMode == 2) {
      f = exp(-uFogParams.x * dist);
    } else {
      float k = uFogParams.x * dist;
      f = exp(-k * k);
    }
    color = mix(uFogColor, color, f);
  }
  fragColor = vec4(color, base.a);
}
)";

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

const char* kTextFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";

// Glyphs are rendered at this many pixels per line and scaled into the world.
constexpr float kWorldTextPixels = 64.0f;

void pushVertex(std::vector<float>& out, Vector3 p, Color c) {
  out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

void pushQuad(std::vector<float>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color ca, Color cb) {
  // a-b one edge, c-d the other; two triangles.
  pushVertex(out, a, ca);
  pushVertex(out, b, ca);
  pushVertex(out, c, cb);
  pushVertex(out, b, ca);
  pushVertex(out, d, cb);
  pushVertex(out, c, cb);
}

}  // namespace

SceneRenderer::SceneRenderer(const std::string& shaderHeader, GpuCache& cache, Font& font)
    : cache_(cache),
      font_(font),
      lit_(shaderHeader, kLitVertex, kLitFragment),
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
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const CameraView& view : list.cameras) drawCamera(list, view);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
}

void SceneRenderer::drawCamera(const FrameDrawList& list, const CameraView& view) {
  auto x = static_cast<GLint>(std::lround(view.pixelRect.x));
  auto y = static_cast<GLint>(std::lround(view.pixelRect.y));
  auto w = static_cast<GLsizei>(std::lround(view.pixelRect.width));
  auto h = static_cast<GLsizei>(std::lround(view.pixelRect.height));
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Front faces wind clockwise on screen (left-handed meshes through a left-handed camera).
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  glUseProgram(lit_.id());
  glUniformMatrix4fv(lit_.uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
  glUniform3f(lit_.uniform("uCameraPosition"), view.position.x, view.position.y, view.position.z);
  glUniform3f(lit_.uniform("uAmbientSky"), list.ambientSky.r, list.ambientSky.g, list.ambientSky.b);
  glUniform3f(lit_.uniform("uAmbientEquator"), list.ambientEquator.r, list.ambientEquator.g, list.ambientEquator.b);
  glUniform3f(lit_.uniform("uAmbientGround"), list.ambientGround.r, list.ambientGround.g, list.ambientGround.b);
  glUniform1i(lit_.uniform("uTrilight"), list.ambientMode == render::AmbientMode::Trilight ? 1 : 0);
  int fogMode = 0;
  if (list.fog) {
    fogMode = list.fogMode == render::FogMode::Linear        ? 1
              : list.fogMode == render::FogMode::Exponential ? 2
                                                             : 3;
  }
  glUniform1i(lit_.uniform("uFogMode"), fogMode);
  glUniform3f(lit_.uniform("uFogColor"), list.fogColor.r, list.fogColor.g, list.fogColor.b);
  glUniform3f(lit_.uniform("uFogParams"), list.fogDensity, list.fogStart, list.fogEnd);

  float positions[16] = {}, directions[16] = {}, colors[16] = {}, params[16] = {};
  int count = static_cast<int>(std::min<std::size_t>(view.lights.size(), kMaxLightsPerDraw));
  for (int i = 0; i < count; ++i) {
    const LightItem& l = view.lights[static_cast<std::size_t>(i)];
    float kind = l.type == render::LightType::Directional ? 0.0f : l.type == render::LightType::Point ? 1.0f : 2.0f;
    float* p = positions + i * 4;
    p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z, p[3] = kind;
    float* d = directions + i * 4;
    d[0] = l.direction.x, d[1] = l.direction.y, d[2] = l.direction.z;
    float* c = colors + i * 4;
    c[0] = l.color.r, c[1] = l.color.g, c[2] = l.color.b, c[3] = 1.0f;
    params[i * 4] = l.range;
    params[i * 4 + 1] = l.spotCosine;
  }
  glUniform1i(lit_.uniform("uLightCount"), count);
  glUniform4fv(lit_.uniform("uLightPosition"), 4, positions);
  glUniform4fv(lit_.uniform("uLightDirection"), 4, directions);
  glUniform4fv(lit_.uniform("uLightColor"), 4, colors);
  glUniform4fv(lit_.uniform("uLightParams"), 4, params);
  glUniform1i(lit_.uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);

  GLint colorAt = lit_.uniform("uColor");
  GLint uvAt = lit_.uniform("uUvTransform");
  for (const DrawBatch& batch : list.batches) {
    if (batch.models.empty()) continue;
    GpuMesh& gpu = cache_.mesh(batch.mesh);
    const render::Material* m = batch.material.get();
    Color c = m ? m->color : Color::white();
    glUniform4f(colorAt, c.r, c.g, c.b, c.a);
    if (m) {
      glUniform4f(uvAt, m->mainTextureOffset.x, m->mainTextureOffset.y, m->mainTextureScale.x,
                  m->mainTextureScale.y);
    } else {
      glUniform4f(uvAt, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    glBindTexture(GL_TEXTURE_2D, cache_.texture(m ? m->mainTexture.get() : nullptr));
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceBuffer);
    std::size_t bytes = batch.models.size() * sizeof(Matrix4x4);
    if (batch.models.size() > gpu.instanceCapacity) {
      gpu.instanceCapacity = batch.models.size() * 2;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.instanceCapacity * sizeof(Matrix4x4)),
                   nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.models.data());
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.models.size()));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  drawColored(list, view);
  drawParticles(list, view);
  drawTexts(list, view);
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::drawParticles(const FrameDrawList& list, const CameraView& view) {
  if (!view.camera || (list.particleEmitters.empty() && !list.skidmarks.manager)) return;
  const Transform& eye = view.camera->transform();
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
    float unit = t.lineHeight / std::max(layout.lineHeight, 1.0f);
    for (const GlyphQuad& g : layout.quads) {
      auto corner = [&](float x, float y) { return t.model.multiplyPoint3x4(Vector3{x * unit, y * unit, 0.0f}); };
      Vector3 p00 = corner(g.rect.x, g.rect.y), p10 = corner(g.rect.x + g.rect.width, g.rect.y);
      Vector3 p01 = corner(g.rect.x, g.rect.y + g.rect.height);
      Vector3 p11 = corner(g.rect.x + g.rect.width, g.rect.y + g.rect.height);
      auto push = [&](Vector3 p, float u, float v) {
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
  glDepthMask(GL_TRUE);
}

void SceneRenderer::drawColored(const FrameDrawList& list, const CameraView& view) {
  coloredVertices_.clear();
  Vector3 eye = view.position;
  for (const FrameDrawList::Ribbon& ribbon : list.ribbons) {
    std::size_t n = ribbon.points.size();
    std::size_t segments = ribbon.loop ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      std::size_t j = (i + 1) % n;
      Vector3 a = ribbon.points[i], b = ribbon.points[j];
      Vector3 side = Vector3::cross(b - a, eye - a).normalized();
      Vector3 sa = side * (ribbon.widths[i] * 0.5f), sb = side * (ribbon.widths[j] * 0.5f);
      pushQuad(coloredVertices_, a - sa, a + sa, b - sb, b + sb, ribbon.colors[i], ribbon.colors[j]);
    }
  }
  if (coloredVertices_.empty()) return;
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(colored_.id());
  glUniformMatrix4fv(colored_.uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
  glBindVertexArray(coloredArray_);
  glBindBuffer(GL_ARRAY_BUFFER, coloredBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(coloredVertices_.size() * sizeof(float)),
               coloredVertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(coloredVertices_.size() / 7));
  ++drawCalls_;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace bv::frontend
