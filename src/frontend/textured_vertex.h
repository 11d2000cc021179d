#pragma once
// Vertices of textured, tinted quads (world texts, particles): position, texture coordinates
// and colour, nine floats. The vertex shader they share and the layout of their buffer.

#include <epoxy/gl.h>

namespace bv::frontend {

inline constexpr int kTexturedVertexFloats = 9;

inline constexpr const char* kTexturedVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Points the bound vertex array's three attributes into the bound array buffer.
inline void describeTexturedVertices() {
  constexpr GLsizei stride = kTexturedVertexFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
}

}  // namespace bv::frontend
