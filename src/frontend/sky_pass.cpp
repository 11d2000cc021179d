/*
 * Paints the sky as one screen-covering triangle whose pixels take their colour from the direction
 * of the view ray. The vertex shader unprojects each corner to the near and far planes, and the
 * fragment shader turns the two points into a ray, a gradient and a sun glow. The draw tests depth
 * but does not write it, so it relies on the opaque meshes' depth already being there.
 */
#include "frontend/sky_pass.h"

#include <epoxy/gl.h>

#include "platform/render/camera.h"

namespace bv::frontend {

namespace {

// The sky is drawn after the opaque meshes, on the far plane, so only the pixels they left
// are shaded. The view ray's two ends are linear across the screen: worked out per vertex.
const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec4 vNear;
out vec4 vFar;
void main() {
  // One triangle over the whole viewport.
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNear = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The division by w waits until here because only the undivided points are linear across the
// screen. The gradient reaches the full zenith colour at h = 0.625; at h = 0.3 the mix is 0.48 to
// the power 0.55, about 0.67. Below the horizon it darkens to 82% by h = -0.2.
const char* kSkyFragment = R"(
in vec4 vNear;
in vec4 vFar;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
  float h = dir.y;
  vec3 color = h >= 0.0 ? mix(uHorizon, uZenith, pow(min(h * 1.6, 1.0), 0.55))
                        : mix(uHorizon, uHorizon * 0.82, min(-h * 5.0, 1.0));
  float s = max(dot(dir, uSunDirection), 0.0);
  color += uSunColor * (pow(s, 900.0) * 3.0 + pow(s, 24.0) * 0.25);
  fragColor = vec4(color, 1.0);
}
)";

Color mixColor(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

}  // namespace

Color horizonColor(const FrameDrawList& list) {
  // Without fog, a sky channel of 0.2 becomes 0.2 + 0.8 * 0.45 = 0.56.
  return list.fog ? list.fogColor : mixColor(list.skyColor, Color::white(), 0.45f);
}

SkyPass::SkyPass(const std::string& shaderHeader) : program_(shaderHeader, kSkyVertex, kSkyFragment) {
  glGenVertexArrays(1, &emptyArray_);
}

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &emptyArray_); }

void SkyPass::draw(const FrameDrawList& list, const CameraView& view) {
  Color zenith = list.skyColor;
  Color horizon = horizonColor(list);
  Vector3 sun{0, 1, 0};
  // Black adds nothing in the shader, so without a directional light there is no disc or glow.
  Color sunColor{0, 0, 0, 1};
  if (!view.lights.empty() && view.lights.front().type == render::LightType::Directional) {
    sun = view.lights.front().direction * -1.0f;
    sunColor = view.lights.front().color;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // on the far plane: where the depth is still the cleared 1
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_.id());
  Matrix4x4 inverse = view.viewProjection.inverse();
  glUniformMatrix4fv(program_.uniform("uInverseViewProjection"), 1, GL_FALSE, inverse.m.data());
  glUniform3f(program_.uniform("uZenith"), zenith.r, zenith.g, zenith.b);
  glUniform3f(program_.uniform("uHorizon"), horizon.r, horizon.g, horizon.b);
  glUniform3f(program_.uniform("uSunDirection"), sun.x, sun.y, sun.z);
  glUniform3f(program_.uniform("uSunColor"), sunColor.r, sunColor.g, sunColor.b);
  glBindVertexArray(emptyArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Depth writes go back on because a later depth clear obeys this mask too.
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace bv::frontend
