#include "frontend/lit_shader.h"

#include "platform/render/model.h"

namespace bv::frontend {

namespace {

static_assert(render::kMaxSkinJoints == 32, "the vertex shaders declare uBones[32]");

// The part both vertex shaders share: the instance's model matrix and, for a skinned mesh,
// the blend of its bones.
#define BV_MESH_VERTEX_INPUTS                                               \
  "layout(location = 0) in vec3 aPosition;\n"                               \
  "layout(location = 1) in vec3 aNormal;\n"                                 \
  "layout(location = 2) in vec2 aUv;\n"                                     \
  "layout(location = 3) in vec4 aModel0;\n"                                 \
  "layout(location = 4) in vec4 aModel1;\n"                                 \
  "layout(location = 5) in vec4 aModel2;\n"                                 \
  "layout(location = 6) in vec4 aModel3;\n"                                 \
  "layout(location = 7) in vec4 aColor;\n"                                  \
  "layout(location = 8) in vec4 aBones;\n"                                  \
  "layout(location = 9) in vec4 aWeights;\n"                                \
  "uniform int uSkinned;\n"                                                 \
  "uniform mat4 uBones[32];\n"                                              \
  "mat4 skinMatrix() {\n"                                                   \
  "  if (uSkinned == 0) return mat4(1.0);\n"                                \
  "  return aWeights.x * uBones[int(aBones.x)] + aWeights.y * uBones[int(aBones.y)] +\n" \
  "         aWeights.z * uBones[int(aBones.z)] + aWeights.w * uBones[int(aBones.w)];\n" \
  "}\n"

}  // namespace

const char* const kLitVertexShader = BV_MESH_VERTEX_INPUTS R"(
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  mat4 skin = skinMatrix();
  vec4 world = model * (skin * vec4(aPosition, 1.0));
  vWorld = world.xyz;
  // Normals go by the cofactor matrix (the inverse transpose up to its scale): three cross
  // products instead of an inverse, right for stretched boxes too.
  mat3 linear = mat3(model) * mat3(skin);
  mat3 cofactor = mat3(cross(linear[1], linear[2]), cross(linear[2], linear[0]), cross(linear[0], linear[1]));
  vNormal = cofactor * aNormal;
  vUv = aUv * uUvTransform.zw + uUvTransform.xy;
  vColor = aColor;
  vShadow = uShadowMatrix * world;
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragmentShader = R"(
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform float uShadowTexel;
uniform vec4 uColor;
uniform int uLightCount;
uniform vec4 uLightPosition[4];
uniform vec4 uLightDirection[4];
uniform vec4 uLightColor[4];
uniform vec4 uLightParams[4];
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uAmbient;  // 0 flat, 1 trilight, 2 hemisphere (sky above, its darker ground below)
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec3 uCameraPosition;
out vec4 fragColor;

// How much of the sun reaches this point: four taps of the shadow map, fading out at its edge.
float sunVisibility(vec3 n, vec3 toLight) {
  if (uShadowOn == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - max(dot(n, toLight), 0.0);
  float bias = uShadowTexel * (1.5 + 3.0 * slope);
  float t = uShadowTexel;
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-t, -t) * 0.7, p.z - bias)) +
              texture(uShadowMap, vec3(p.xy + vec2(t, -t) * 0.7, p.z - bias)) +
              texture(uShadowMap, vec3(p.xy + vec2(-t, t) * 0.7, p.z - bias)) +
              texture(uShadowMap, vec3(p.xy + vec2(t, t) * 0.7, p.z - bias));
  vec2 edge = min(p.xy, 1.0 - p.xy);
  float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
  return mix(1.0, lit * 0.25, fade);
}

void main() {
  vec4 base = uColor * vColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
  vec3 n = normalize(vNormal);
  vec3 light = uAmbientSky;
  if (uAmbient == 1) {
    light = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y)
                       : mix(uAmbientEquator, uAmbientGround, -n.y);
  } else if (uAmbient == 2) {
    light = mix(uAmbientSky * vec3(0.52, 0.48, 0.42), uAmbientSky, n.y * 0.5 + 0.5);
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
    } else if (i == 0) {
      attenuation = sunVisibility(n, toLight);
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

const char* const kDepthVertexShader = BV_MESH_VERTEX_INPUTS R"(
uniform mat4 uViewProjection;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uViewProjection * (model * (skinMatrix() * vec4(aPosition, 1.0)));
}
)";

const char* const kDepthFragmentShader = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

}  // namespace bv::frontend
