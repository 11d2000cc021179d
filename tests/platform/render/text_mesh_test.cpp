/*
 * Loads a scene from JSON text and checks that the text component's fields arrive, that a copy
 * made at run time carries them, and that an unknown anchor name makes the load fail with a log
 * entry naming the field. The render types are registered first, because the scene names its
 * component by a type string.
 */
#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/render/register_render_types.h"
#include "platform/render/text_mesh.h"

namespace bv::render {
namespace {

TEST(TextMeshTest, SceneDataNamesItsLayoutAndACopyKeepsIt) {
  registerRenderTypes();
  Runtime runtime;
  Json scene = Json::parse(R"({"objects": [{"name": "LevelNo", "components": [
      {"type": "TextMesh", "text": "LEVEL 1", "fontSize": 40, "characterSize": 0.1,
       "anchor": "MiddleCenter", "alignment": "Center", "color": [1, 1, 0, 1]}]}]})");
  ASSERT_TRUE(runtime.loadSceneJson(scene, "board.json"));
  GameObject* board = runtime.find("LevelNo");
  ASSERT_NE(nullptr, board);
  auto* label = board->getComponent<TextMesh>();
  ASSERT_NE(nullptr, label);
  EXPECT_EQ("LEVEL 1", label->text);
  EXPECT_EQ(40, label->fontSize);
  EXPECT_FLOAT_EQ(0.1f, label->characterSize);
  EXPECT_EQ(TextAnchor::MiddleCenter, label->anchor);
  EXPECT_EQ(TextAlignment::Center, label->alignment);
  EXPECT_EQ(Color(1, 1, 0, 1), label->color);

  // Changed after loading, so a copy rebuilt from the scene data would show itself by reading
  // LEVEL 1.
  label->text = "LEVEL 7";
  auto* copy = runtime.instantiate(*board).getComponent<TextMesh>();
  EXPECT_EQ("LEVEL 7", copy->text);
  EXPECT_EQ(TextAnchor::MiddleCenter, copy->anchor);

  Json broken = Json::parse(R"({"objects": [{"name": "Bad", "components": [
      {"type": "TextMesh", "anchor": "Middle"}]}]})");
  EXPECT_FALSE(runtime.loadSceneJson(broken, "bad.json"));
  EXPECT_TRUE(runtime.log().contains("anchor"));
}

}  // namespace
}  // namespace bv::render
