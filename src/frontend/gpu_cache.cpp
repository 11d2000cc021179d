/*
 * Keeps GL copies of meshes, textures and render targets, found by the address of the object they
 * were made from. A request creates the copy if there is none, makes it again when the source's
 * storage or size has changed, and stamps it with the current frame. endFrame advances that frame
 * count and frees what has long gone unused. Textures that cannot be sampled are replaced by a
 * single white texel, so callers get a usable name. The methods that touch GL, the destructor
 * among them, need the context to be current.
 */
#include "frontend/gpu_cache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "frontend/font.h"
#include "frontend/lit_shader.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace bv::frontend {

namespace {

// Counted in calls of endFrame, so about ten seconds at 60 frames a second.
constexpr std::uint64_t kUnusedFrames = 600;

// Per-vertex normals from the faces around each vertex, for meshes that come without.
std::vector<Vector3> faceNormals(const render::Mesh& mesh) {
  std::vector<Vector3> normals(mesh.vertices.size(), Vector3{});
  // Leftover indices that make no whole triangle are ignored: 7 indices give two triangles.
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    auto a = static_cast<std::size_t>(mesh.triangles[t]);
    auto b = static_cast<std::size_t>(mesh.triangles[t + 1]);
    auto c = static_cast<std::size_t>(mesh.triangles[t + 2]);
    // The cross product is as long as twice the triangle's area, so large faces weigh more in the
    // sum. The corners (0,0,0), (2,0,0), (0,2,0) give (0,0,4) for an area of 2.
    Vector3 n = Vector3::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    normals[a] = normals[a] + n;
    normals[b] = normals[b] + n;
    normals[c] = normals[c] + n;
  }
  for (Vector3& n : normals) n = n.normalized();
  return normals;
}

}  // namespace

GpuCache::GpuCache() {
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const unsigned char pixel[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  // GL's default minifying filter reads mip levels; with only level 0 present the texture would be
  // incomplete, so the filter must be set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Must run before the window takes the context away, which is why Frontend resets the cache first.
GpuCache::~GpuCache() {
  for (auto& [key, entry] : meshes_) release(entry.gpu);
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
  for (auto& [key, entry] : targets_) release(entry.gpu);
  glDeleteTextures(1, &white_);
  if (atlas_) glDeleteTextures(1, &atlas_);
}

unsigned GpuCache::fontAtlas(Font& font) {
  bool fresh = atlas_ == 0;
  if (fresh) {
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // takeDirty stands first so that it is called even for a fresh texture. The other way round it
  // would be skipped, the flag would stay set and the next call would upload the same atlas again.
  if (font.takeDirty() || fresh) {
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The whole atlas is sent each time, 2048 x 2048 bytes or 4 MiB, with the coverage in the red
    // channel.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, font.atlas().data());
    ++uploads_;
  }
  return atlas_;
}

void GpuCache::release(GpuMesh& gpu) {
  glDeleteVertexArrays(1, &gpu.vertexArray);
  GLuint buffers[] = {gpu.vertexBuffer, gpu.indexBuffer, gpu.instanceBuffer};
  glDeleteBuffers(3, buffers);
  // Clears the old names, so an entry that is used again generates new ones; GL ignores the
  // deletion of name 0.
  gpu = GpuMesh{};
}

void GpuCache::upload(const render::Mesh& mesh, MeshEntry& entry) {
  GpuMesh& gpu = entry.gpu;
  // A changed mesh keeps its GL names and only has their contents replaced.
  if (!gpu.vertexArray) {
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glGenBuffers(1, &gpu.instanceBuffer);
  }
  std::vector<Vector3> computed;
  const std::vector<Vector3>* normals = &mesh.normals;
  // Normals are used only when there is one for each vertex; any other count has them computed.
  if (mesh.normals.size() != mesh.vertices.size()) {
    computed = faceNormals(mesh);
    normals = &computed;
  }
  // Position, normal, uv, colour, bone indices, bone weights: 20 floats a vertex.
  constexpr std::size_t kFloats = 20;
  std::vector<float> interleaved;
  interleaved.reserve(mesh.vertices.size() * kFloats);
  // One bone index per vertex marks a skinned mesh. The weights are then read by the same index,
  // so there must be as many of them.
  const bool skinned = mesh.boneIndices.size() == mesh.vertices.size();
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3& p = mesh.vertices[i];
    const Vector3& n = (*normals)[i];
    // Short or absent uv and colour lists are filled up with zero and white, so every vertex has
    // the full layout.
    Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
    Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
    Vector4 b = skinned ? mesh.boneIndices[i] : Vector4{};
    // Without skinning the full weight lies on the first bone, so the weights still add up to 1.
    Vector4 w = skinned ? mesh.boneWeights[i] : Vector4{1, 0, 0, 0};
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a,
                                           b.x, b.y, b.z, b.w, w.x, w.y, w.z, w.w});
  }
  std::vector<unsigned> indices(mesh.triangles.begin(), mesh.triangles.end());
  render::Bounds bounds = mesh.bounds();
  gpu.center = bounds.center();
  // Half the diagonal of the box, so the sphere encloses it: a size of (2, 4, 4) halves to (1, 2,
  // 2) and gives a radius of 3.
  gpu.radius = (bounds.size() * 0.5f).magnitude();
  gpu.seeThroughColors = std::any_of(mesh.colors.begin(), mesh.colors.end(), [](const Color& c) { return c.a < 1.0f; });

  // The vertex array records the attribute setup and the index buffer binding made while it is
  // bound, so it is bound before both.
  glBindVertexArray(gpu.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
               interleaved.data(), GL_STATIC_DRAW);
  // 20 floats of 4 bytes make 80 bytes from one vertex to the next.
  const GLsizei stride = kFloats * sizeof(float);
  auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    // Reads from the buffer bound to GL_ARRAY_BUFFER at this moment, so the vertex buffer must
    // still be bound here and the instance buffer only afterwards. Offsets are given in floats and
    // turned into bytes.
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
  };
  attribute(kAttribPosition, 3, 0);
  attribute(kAttribNormal, 3, 3);
  attribute(kAttribUv, 2, 6);
  attribute(kAttribColor, 4, 8);
  attribute(kAttribBones, 4, 12);
  attribute(kAttribWeights, 4, 16);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
               indices.data(), GL_STATIC_DRAW);
  // The model matrix of each instance: four columns, one attribute each.
  glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceBuffer);
  // The columns start at bytes 0, 16, 32 and 48 of a 64-byte matrix. The buffer gets its storage
  // later, in drawInstances.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(kAttribModel + column);
    glVertexAttribPointer(kAttribModel + column, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                          reinterpret_cast<void*>(column * 4 * sizeof(float)));
    // Advances once per instance instead of once per vertex.
    glVertexAttribDivisor(kAttribModel + column, 1);
  }
  // Unbound so that a later index buffer binding does not change this mesh's vertex array.
  glBindVertexArray(0);
  gpu.indexCount = static_cast<int>(indices.size());
  // What mesh() compares at the next request to decide whether this upload still holds.
  entry.vertices = mesh.vertices.data();
  entry.vertexCount = mesh.vertices.size();
  entry.indexCount = mesh.triangles.size();
  ++uploads_;
}

void drawInstances(GpuMesh& gpu, const Matrix4x4* models, std::size_t count) {
  if (count == 0) return;
  glBindVertexArray(gpu.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceBuffer);
  // Reserves twice what is needed, so a slowly growing batch does not reallocate each frame: 10
  // models that do not fit reserve room for 20, and the next growth comes at 21.
  if (count > gpu.instanceCapacity) {
    gpu.instanceCapacity = count * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.instanceCapacity * sizeof(Matrix4x4)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  // The matrices are copied as raw bytes, so Matrix4x4 must be 16 packed floats in the column
  // order that upload describes to GL.
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Matrix4x4)), models);
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

GpuMesh& GpuCache::mesh(const std::shared_ptr<const render::Mesh>& mesh) {
  MeshEntry& entry = meshes_[mesh.get()];
  // The weak reference catches a new mesh allocated at a freed one's address. Changes are noticed
  // by storage address and counts, not by content, so an edit in place with the same counts keeps
  // the earlier upload.
  bool same = !entry.source.expired() && entry.source.lock() == mesh &&
              entry.vertices == mesh->vertices.data() && entry.vertexCount == mesh->vertices.size() &&
              entry.indexCount == mesh->triangles.size();
  if (!same) {
    entry.source = mesh;
    upload(*mesh, entry);
  }
  entry.lastUsed = frame_;
  return entry.gpu;
}

void GpuCache::release(GpuRenderTarget& target) {
  glDeleteFramebuffers(1, &target.framebuffer);
  glDeleteTextures(1, &target.color);
  glDeleteRenderbuffers(1, &target.depth);
  target = GpuRenderTarget{};
}

GpuRenderTarget& GpuCache::renderTarget(render::RenderTexture& texture) {
  TargetEntry& entry = targets_[&texture];
  entry.lastUsed = frame_;
  GpuRenderTarget& gpu = entry.gpu;
  // An incomplete target of the right size is also returned as it is; callers have to look at its
  // complete flag.
  if (gpu.framebuffer && gpu.width == texture.width && gpu.height == texture.height) return gpu;
  if (gpu.framebuffer) release(gpu);
  gpu.width = texture.width;
  gpu.height = texture.height;
  GLint previous = 0;
  // This can be called while another framebuffer is being drawn into, so the binding is kept and
  // put back at the end.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenTextures(1, &gpu.color);
  glBindTexture(GL_TEXTURE_2D, gpu.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gpu.width, gpu.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &gpu.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, gpu.width, gpu.height);
  glGenFramebuffers(1, &gpu.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
  gpu.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (gpu.complete) {
    // A picture shown before its camera first drew is clear, not whatever the memory held.
    glDisable(GL_SCISSOR_TEST);
    // Only the framebuffer binding is restored. The viewport, clear colour and scissor test stay
    // changed, so a caller must set its own afterwards.
    glViewport(0, 0, gpu.width, gpu.height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  ++uploads_;
  return gpu;
}

unsigned GpuCache::texture(render::Texture* texture) {
  if (!texture) return white_;
  // A render texture's picture is on the GPU, so it is served from its target and not from pixels.
  if (texture->typeInfo().isA(typeOf<render::RenderTexture>())) {
    GpuRenderTarget& target = renderTarget(static_cast<render::RenderTexture&>(*texture));
    return target.complete ? target.color : white_;
  }
  const std::vector<std::uint8_t>& pixels = texture->pixels();
  // Four bytes a texel: 64 x 32 needs exactly 8192. The cast makes the product a size_t, and a
  // mismatch would have GL read past the data.
  if (pixels.empty() || pixels.size() != static_cast<std::size_t>(texture->width) * texture->height * 4) {
    return white_;
  }
  TextureEntry& entry = textures_[texture];
  entry.lastUsed = frame_;
  // As with meshes, new pixels are recognised by their address or size, not by comparing them.
  if (entry.id && entry.pixels == pixels.data() && entry.width == texture->width &&
      entry.height == texture->height) {
    return entry.id;
  }
  if (!entry.id) glGenTextures(1, &entry.id);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // The nearest mip level, filtered within it: half the texel reads of blending two levels,
  // which under a software renderer is much of a textured surface's cost.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  entry.opaque = true;
  // Starts at the first alpha byte and stops at the first one below 255, so only fully opaque
  // textures are read to the end.
  for (std::size_t i = 3; i < pixels.size(); i += 4) {
    if (pixels[i] != 255) {
      entry.opaque = false;
      break;
    }
  }
  entry.pixels = pixels.data();
  entry.width = texture->width;
  entry.height = texture->height;
  ++uploads_;
  return entry.id;
}

bool GpuCache::opaque(render::Texture* texture) const {
  if (!texture) return true;
  auto it = textures_.find(texture);
  // Transparency is known only after texture() has uploaded the pixels; until then, and for render
  // textures, which are kept elsewhere, the answer is true.
  return it == textures_.end() || it->second.opaque;
}

void GpuCache::endFrame() {
  ++frame_;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // An entry last used in frame 100 is kept up to frame 700 and freed at 701. A mesh that no
    // longer exists is freed at once.
    if (frame_ - it->second.lastUsed > kUnusedFrames || it->second.source.expired()) {
      release(it->second.gpu);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    // Textures and targets go by age alone. The key is not followed here, since the object behind
    // it may be gone.
    if (frame_ - it->second.lastUsed > kUnusedFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (frame_ - it->second.lastUsed > kUnusedFrames) {
      release(it->second.gpu);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace bv::frontend
