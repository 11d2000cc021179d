#pragma once
// TextMesh: text drawn in the world (a level number on a board, a label over a prop), not on
// a canvas. State only; a front end lays it out: `characterSize` world units per font-size
// unit, placed around the transform by `anchor`, lines aligned by `alignment`. A fontSize of
// 0 means the font's own size.

#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace bv::render {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
inline std::array<const char*, 9> bvEnumNames(TextAnchor) {
  return {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
          "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
}

enum class TextAlignment { Left, Center, Right };
inline std::array<const char*, 3> bvEnumNames(TextAlignment) {
  return {"Left", "Center", "Right"};
}

class TextMesh : public Component {
  BV_COMPONENT(TextMesh, Component)
 public:
  std::string text;
  int fontSize = 0;
  float characterSize = 1.0f;
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  Color color = Color::white();
  bool richText = true;

  static void reflect(TypeBuilder<TextMesh>& t);
};

}  // namespace bv::render
