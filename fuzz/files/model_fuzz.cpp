// The glTF model reader: whatever the bytes, it returns a model or a named error, and every
// mesh of a model it returns holds together (whole triangles naming its own vertices, one
// normal, uv and colour per vertex or none).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/render/mesh.h"
#include "platform/render/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::shared_ptr<bv::render::Model> model =
      bv::render::Model::fromBytes(std::string(reinterpret_cast<const char*>(data), size), error);
  if (!model) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  for (const bv::render::ModelNode& node : model->nodes) {
    const std::shared_ptr<bv::render::Mesh> mesh = model->nodeMesh(node.name);
    if (!mesh) continue;
    const std::size_t vertices = mesh->vertices.size();
    if (mesh->triangles.size() % 3 != 0) std::abort();
    for (int index : mesh->triangles) {
      if (index < 0 || static_cast<std::size_t>(index) >= vertices) std::abort();
    }
    for (std::size_t n : {mesh->normals.size(), mesh->uv.size(), mesh->colors.size()}) {
      if (n != 0 && n != vertices) std::abort();
    }
  }
  return 0;
}
