/*
 * Checks how renderers and mesh filters share materials and meshes, and that built-in and loaded
 * meshes are well formed. A shared asset is used as it stands until a component asks for its own
 * copy; from then on that component draws the copy and the others keep the shared one. Scene and
 * mesh data in JSON go through the same runtime, which builds inline assets and reports bad ones.
 */
#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/register_render_types.h"

namespace bv::render {
namespace {

class MaterialTest : public ::testing::Test {
 protected:
  // The JSON scene names its components and assets by type, so these must be known before it
  // loads.
  void SetUp() override { registerRenderTypes(); }
  Runtime runtime;
};

TEST_F(MaterialTest, EachRendererGetsItsOwnCopyOfASharedMaterial) {
  auto paint = std::make_shared<Material>();
  paint->name = "Paint";
  auto* first = runtime.createObject("First").addComponent<MeshRenderer>();
  auto* second = runtime.createObject("Second").addComponent<MeshRenderer>();
  first->setSharedMaterial(paint);
  second->setSharedMaterial(paint);

  // Asking for the material makes this renderer's private copy, while sharedMaterial still returns
  // the original.
  AssetRef<Material> own = first->material();
  ASSERT_NE(nullptr, own);
  EXPECT_NE(paint, own);
  EXPECT_EQ("Paint (Instance)", own->name);
  EXPECT_EQ(own, first->material());  // made once
  own->color = Color::red();
  EXPECT_EQ(Color::white(), paint->color);
  EXPECT_EQ(paint, first->sharedMaterial());
  EXPECT_EQ(own, first->drawnMaterial());
  EXPECT_EQ(paint, second->drawnMaterial());

  // Changing the shared asset reaches every renderer still drawing it.
  auto texture = Texture::fromPixels(1, 1, {255, 0, 0, 255});
  // The copy was made before the texture was set, so it does not receive it. The second renderer
  // draws the shared asset itself and does.
  paint->mainTexture = texture;
  EXPECT_EQ(texture, second->drawnMaterial()->mainTexture);
  EXPECT_EQ(nullptr, first->drawnMaterial()->mainTexture);

  // A new shared material replaces the copy.
  auto other = std::make_shared<Material>();
  // Setting a shared material drops the private copy, so the red colour goes with it.
  first->setSharedMaterial(other);
  EXPECT_EQ(other, first->drawnMaterial());
}

TEST_F(MaterialTest, SlotsAndCopiesSurviveInstantiateAsSharedAssetsOnly) {
  auto a = std::make_shared<Material>();
  auto b = std::make_shared<Material>();
  auto* renderer = runtime.createObject("Car").addComponent<MeshRenderer>();
  // Filling slot 1 first stretches the list to two and leaves slot 0 empty.
  renderer->setSharedMaterial(b, 1);
  EXPECT_EQ(2, renderer->materialCount());
  EXPECT_EQ(nullptr, renderer->sharedMaterial(0));
  EXPECT_EQ(nullptr, renderer->material(0));  // an empty slot has nothing to copy
  renderer->setSharedMaterial(a, 0);
  // Gives the original a private copy of b, so the test can show that instantiate does not pass it
  // on.
  renderer->material(1)->color = Color::blue();

  auto& copy = runtime.instantiate(renderer->gameObject());
  auto* copied = copy.getComponent<MeshRenderer>();
  EXPECT_EQ((std::vector<AssetRef<Material>>{a, b}), copied->sharedMaterials());
  // The new renderer draws b itself, not the blue copy made from it.
  EXPECT_EQ(b, copied->drawnMaterial(1));
  // Reading past the last slot gives null and is not an error.
  EXPECT_EQ(nullptr, copied->sharedMaterial(5));
}

TEST_F(MaterialTest, MeshFilterCopyIsIndependentOfTheSharedMesh) {
  auto quad = Mesh::create(PrimitiveType::Quad);
  auto* one = runtime.createObject("One").addComponent<MeshFilter>();
  auto* two = runtime.createObject("Two").addComponent<MeshFilter>();
  one->setSharedMesh(quad);
  two->setSharedMesh(quad);
  // Asking for the mesh copies it just as material() copies a material, so the new coordinates
  // reach only this filter.
  one->mesh()->uv = {{0.5f, 0.5f}, {1, 0.5f}, {0.5f, 1}, {1, 1}};
  EXPECT_EQ(Vector2(0, 0), quad->uv[0]);
  EXPECT_EQ(Vector2(0.5f, 0.5f), one->drawnMesh()->uv[0]);
  EXPECT_EQ(quad, two->drawnMesh());
}

TEST_F(MaterialTest, ScenesNameRenderersWithInlineAssets) {
  Json scene = Json::parse(R"({"objects": [{"name": "Board", "components": [
      {"type": "MeshFilter", "mesh": {"type": "Mesh", "primitive": "Quad"}},
      {"type": "MeshRenderer", "enabled": false, "materials": [
        {"type": "Material", "name": "Picture", "color": [1, 0, 0, 1],
         "mainTexture": {"type": "Texture", "width": 256, "height": 128}}]}]}]})");
  ASSERT_TRUE(runtime.loadSceneJson(scene, "board.json"));
  GameObject* board = runtime.find("Board");
  ASSERT_NE(nullptr, board);
  auto* renderer = board->getComponent<MeshRenderer>();
  EXPECT_FALSE(renderer->enabled());
  EXPECT_EQ(Color::red(), renderer->sharedMaterial()->color);
  EXPECT_EQ(256, renderer->sharedMaterial()->mainTexture->width);
  // The renderer finds the filter that sits on the same object.
  ASSERT_NE(nullptr, renderer->meshFilter());
  EXPECT_EQ(4, renderer->meshFilter()->sharedMesh()->vertexCount());
  // A lookup by the base type finds the derived component.
  EXPECT_EQ(renderer, board->getComponent<Renderer>());
}

TEST(MeshTest, QuadCornersAreBottomLeftBottomRightTopLeftTopRight) {
  auto quad = Mesh::create(PrimitiveType::Quad);
  EXPECT_EQ((std::vector<Vector3>{
                {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}),
            quad->vertices);
  EXPECT_EQ((std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}), quad->uv);
}

TEST(MeshTest, PrimitivesAreValidClosedOutwardFacing) {
  struct Case {
    PrimitiveType type;
    int vertices;
    Vector3 size;
  };
  // The counts are those of vertices, not of distinct corners: a cube has 6 faces of 4, so that
  // each face can have its own normals. The plane's 121 is 11 * 11, the corners of a 10 by 10
  // grid.
  const Case cases[] = {
      {PrimitiveType::Cube, 24, {1, 1, 1}},
      {PrimitiveType::Quad, 4, {1, 1, 0}},
      {PrimitiveType::Plane, 121, {10, 0, 10}},
      {PrimitiveType::Sphere, 25 * 17, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(bvEnumNames(c.type)[static_cast<size_t>(c.type)]);
    auto mesh = Mesh::create(c.type);
    EXPECT_EQ("", mesh->validate());
    EXPECT_EQ(c.vertices, mesh->vertexCount());
    EXPECT_EQ(c.size, mesh->bounds().size());
    EXPECT_EQ(mesh->vertices.size(), mesh->normals.size());
    // Clockwise seen from the front: cross(b - a, c - a) points out of the surface.
    for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
      Vector3 a = mesh->vertices[static_cast<size_t>(mesh->triangles[i])];
      Vector3 b = mesh->vertices[static_cast<size_t>(mesh->triangles[i + 1])];
      Vector3 d = mesh->vertices[static_cast<size_t>(mesh->triangles[i + 2])];
      // For a = (0, 0, 0), b = (0, 1, 0) and d = (1, 0, 0) the result is (0, 0, -1), towards a
      // viewer on the -Z side, who sees the three in clockwise order.
      Vector3 facing = Vector3::cross(b - a, d - a);
      // A zero cross product means a triangle without area, whose facing could not be judged
      // below.
      ASSERT_GT(facing.magnitude(), 0.0f) << "degenerate triangle " << i / 3;
      Vector3 outward = mesh->normals[static_cast<size_t>(mesh->triangles[i])];
      // Only the sign matters, so the normal of the first corner is enough even on the curved
      // sphere.
      EXPECT_GT(Vector3::dot(facing, outward), 0.0f) << "triangle " << i / 3;
    }
  }
}

TEST_F(MaterialTest, MeshDataIsCheckedWhenLoaded) {
  struct Case {
    const char* json;
    const char* error;  // empty: loads
  };
  // Three vertices allow indexes 0 to 2, so 3 is refused. The uv list must match the vertex count,
  // triangles come in threes, and a named primitive cannot be mixed with explicit data.
  const Case cases[] = {
      {R"({"type": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,2,1]})", ""},
      {R"({"type": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,2,3]})",
       "triangles[2] = 3 is not a vertex index"},
      {R"({"type": "Mesh", "vertices": [[0,0,0]], "uv": [[0,0],[1,1]]})", "uv has 2 entries"},
      {R"({"type": "Mesh", "vertices": [[0,0,0]], "triangles": [0, 0]})", "multiple of three"},
      {R"({"type": "Mesh", "primitive": "Cube", "triangles": [0, 1, 2]})", "takes no vertices"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    auto asset = runtime.assets().fromJson(Json::parse(c.json), typeOf<Mesh>(), "", error);
    if (std::string(c.error).empty()) {
      EXPECT_NE(nullptr, asset) << error;
    } else {
      EXPECT_EQ(nullptr, asset);
      // The expected text is only part of the message, so the wording around it may differ.
      EXPECT_NE(std::string::npos, error.find(c.error)) << error;
    }
  }
}

}  // namespace
}  // namespace bv::render
