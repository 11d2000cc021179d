#pragma once
// The shaders of the 3D world: lit surfaces (vertex colour times material, skinned on the GPU
// when the mesh has bones, hemisphere or trilight ambient, up to four lights, the sun's shadow,
// fog) and the depth-only variant that fills the sun's shadow map. Written once for
// GL ES 3.0 and desktop GL 3.3; the window adds the version line.

namespace bv::frontend {

// Vertex attribute locations shared by the mesh uploads and the shaders.
enum MeshAttribute : unsigned {
  kAttribPosition = 0,
  kAttribNormal = 1,
  kAttribUv = 2,
  kAttribModel = 3,  // four columns: 3 to 6, one per instance
  kAttribColor = 7,
  kAttribBones = 8,
  kAttribWeights = 9,
};

extern const char* const kLitVertexShader;
extern const char* const kLitFragmentShader;
extern const char* const kDepthVertexShader;
extern const char* const kDepthFragmentShader;

}  // namespace bv::frontend
