/*
 * Holds the GLSL text of two programs, one that lights surfaces and one that writes depth only.
 * Both vertex stages start with the same macro of inputs and bone blending, so a mesh is posed
 * alike in the picture and in the shadow map. The lit vertex stage sums the light it can and keeps
 * light 0 apart when that is directional, so a shadow dims it alone; the fragment stage then adds
 * the rest, multiplies by the surface colour and mixes in fog. BV_POINT_LIGHTS has to be defined
 * for both lit stages or for neither, since vWorld and vNormal pass between them.
 */
#include "frontend/lit_shader.h"

#include "platform/render/model.h"

namespace bv::frontend {

namespace {

// The array size sits inside a string literal, where the C++ constant can't reach it, so a change
// of kMaxSkinJoints stops the build here until uBones is resized too. The attribute locations in
// the macro are literals as well and must be kept equal to MeshAttribute by hand. skinMatrix()
// uses the weights as given: they have to sum to 1, or the blended position's w is no longer 1. A
// slot of zero weight still indexes uBones, so its index must also lie in 0 to 31.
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

// Lighting is split by what changes across a face. Every model is flat shaded, so the
// ambient and the directional lights are the same all over a face and are worked out per
// vertex, fog too (linear in the distance, which a face interpolates well); per pixel are
// only the texture, the sun's shadow and, in the variant with BV_POINT_LIGHTS defined, the
// point and spot lights, whose pools of light are smaller than the faces they fall on.
// Under a software renderer the pixel work is most of a frame's cost.
const char* const kLitVertexShader = BV_MESH_VERTEX_INPUTS R"(
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uUvTransform;
uniform int uLightCount;
uniform vec4 uLightPosition[4];
uniform vec4 uLightDirection[4];
uniform vec4 uLightColor[4];
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uAmbient;  // 0 flat, 1 trilight, 2 hemisphere (sky above, its darker ground below)
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uCameraPosition;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;  // ambient and every directional light but the sun
out vec3 vSun;    // the sun (the first light, when directional), before its shadow
out float vFog;   // 1 clear, 0 all fog
out vec4 vShadow;
#ifdef BV_POINT_LIGHTS
out vec3 vWorld;
out vec3 vNormal;
#endif
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  mat4 skin = skinMatrix();
  vec4 world = model * (skin * vec4(aPosition, 1.0));
  // Normals go by the cofactor matrix (the inverse transpose up to its scale): three cross
  // products instead of an inverse, right for stretched boxes too.
  mat3 linear = mat3(model) * mat3(skin);
  mat3 cofactor = mat3(cross(linear[1], linear[2]), cross(linear[2], linear[0]), cross(linear[0], linear[1]));
  vec3 n = normalize(cofactor * aNormal);
  vec3 light = uAmbientSky;
  if (uAmbient == 1) {
    light = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
  } else if (uAmbient == 2) {
    light = mix(uAmbientSky * vec3(0.52, 0.48, 0.42), uAmbientSky, n.y * 0.5 + 0.5);
  }
  vSun = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    if (i >= uLightCount) break;
    if (uLightPosition[i].w > 0.5) continue;  // point and spot lights: per pixel
    vec3 lit = uLightColor[i].rgb * max(dot(n, -uLightDirection[i].xyz), 0.0);
    if (i == 0) vSun = lit; else light += lit;
  }
  vLight = light;
  vFog = 1.0;
  if (uFogMode > 0) {
    float dist = length(world.xyz - uCameraPosition);
    if (uFogMode == 1) {
      vFog = clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    } else if (uFogMode == 2) {
      vFog = exp(-uFogParams.x * dist);
    } else {
      float k = uFogParams.x * dist;
      vFog = exp(-k * k);
    }
  }
#ifdef BV_POINT_LIGHTS
  vWorld = world.xyz;
  vNormal = n;
#endif
  vUv = aUv * uUvTransform.zw + uUvTransform.xy;
  vColor = aColor;
  vShadow = uShadowMatrix * world;
  gl_Position = uViewProjection * world;
}
)";

// A light's position.w picks its kind: below 0.5 directional, about 1 a point light, above 1.5 a
// spot. The vertex stage skips what this stage adds, so no light counts twice. uLightParams.x is
// the range and must be above zero, as it divides; at half the range the squared falloff leaves
// 0.25. uLightParams.y is the cosine of a spot's rim: with 0.5, light starts there and is full at
// 0.6. Points outside the shadow map count as sunlit, and shadows reach full strength 1/12 of the
// map in from its edge: at 0.04, fade is 0.48, so a shadowed point keeps 0.52 of the sun.
const char* const kLitFragmentShader = R"(
precision highp sampler2DShadow;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in vec3 vSun;
in float vFog;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform float uShadowTexel;
uniform vec4 uColor;
uniform vec3 uFogColor;
#ifdef BV_POINT_LIGHTS
in vec3 vWorld;
in vec3 vNormal;
uniform int uLightCount;
uniform vec4 uLightPosition[4];
uniform vec4 uLightDirection[4];
uniform vec4 uLightColor[4];
uniform vec4 uLightParams[4];
#endif
out vec4 fragColor;

// How much of the sun reaches this point: one filtered tap of the shadow map (the sampler
// compares the four texels round it), fading out at the map's edge.
float sunVisibility() {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float lit = texture(uShadowMap, vec3(p.xy, p.z - uShadowTexel * 2.5));
  vec2 edge = min(p.xy, 1.0 - p.xy);
  float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
  return mix(1.0, lit, fade);
}

void main() {
  vec4 base = uColor * vColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
  vec3 light = vLight;
  // Faces turned from the sun get nothing from it, and need no shadow look-up.
  if (vSun.r + vSun.g + vSun.b > 0.0) light += vSun * (uShadowOn == 1 ? sunVisibility() : 1.0);
#ifdef BV_POINT_LIGHTS
  vec3 n = normalize(vNormal);
  for (int i = 0; i < 4; ++i) {
    if (i >= uLightCount) break;
    if (uLightPosition[i].w < 0.5) continue;
    vec3 d = uLightPosition[i].xyz - vWorld;
    float dist = length(d);
    vec3 toLight = d / max(dist, 1e-4);
    float attenuation = clamp(1.0 - dist / uLightParams[i].x, 0.0, 1.0);
    attenuation *= attenuation;
    if (uLightPosition[i].w > 1.5) {
      float c = dot(-toLight, uLightDirection[i].xyz);
      float edge = uLightParams[i].y;
      attenuation *= smoothstep(edge, mix(edge, 1.0, 0.2), c);
    }
    light += uLightColor[i].rgb * max(dot(n, toLight), 0.0) * attenuation;
  }
#endif
  fragColor = vec4(mix(uFogColor, base.rgb * light, vFog), base.a);
}
)";

// Multiplies bones, model and view-projection in the same order as the lit shader, so a surface
// lands where the shadow look-up expects it. For that, uViewProjection here must hold the matrix
// the lit program gets as uShadowMatrix, in plain clip space: sunVisibility() itself maps -1..1 to
// 0..1, so a clip x of 0 reads the map at 0.5.
const char* const kDepthVertexShader = BV_MESH_VERTEX_INPUTS R"(
uniform mat4 uViewProjection;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uViewProjection * (model * (skinMatrix() * vec4(aPosition, 1.0)));
}
)";

// The colour is a constant because the shadow look-up compares depth, which the rasteriser writes
// by itself. No texture or alpha is read here, so a see-through part of a mesh drawn with this
// program casts the same shadow as a solid one.
const char* const kDepthFragmentShader = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

}  // namespace bv::frontend
