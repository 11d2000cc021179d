/*
 * Registers the render module's assets first and then its components, in one call, so that scene
 * files can name them.
 */
#include "platform/render/register_render_types.h"

#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"
#include "platform/render/trail_renderer.h"

namespace bv::render {

void registerRenderTypes() {
  registerType<Texture>();
  registerType<RenderTexture>();
  registerType<Material>();
  registerType<Mesh>();
  registerType<Model>();
  // Registers no type of its own: it adds the loading of .glb references, whose results are the
  // Model and Mesh types registered just above.
  registerModelFiles();
  registerType<Camera>();
  registerType<Light>();
  // The common part of the mesh, line and trail renderers, listed ahead of them.
  registerType<Renderer>();
  registerType<MeshFilter>();
  registerType<MeshRenderer>();
  registerType<SkinnedMeshRenderer>();
  registerType<ParticleSystem>();
  registerType<TrailRenderer>();
  registerType<LineRenderer>();
  registerType<TextMesh>();
}

}  // namespace bv::render
