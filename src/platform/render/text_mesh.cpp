/*
 * Registers every public field of TextMesh for reflection under its own member name, so data can
 * set the text, its layout and its look.
 */
#include "platform/render/text_mesh.h"

#include "platform/core/reflect.h"

namespace bv::render {

void TextMesh::reflect(TypeBuilder<TextMesh>& t) {
  t.field("text", &TextMesh::text)
      .field("fontSize", &TextMesh::fontSize)
      .field("characterSize", &TextMesh::characterSize)
      .field("lineSpacing", &TextMesh::lineSpacing)
      .field("anchor", &TextMesh::anchor)
      .field("alignment", &TextMesh::alignment)
      .field("color", &TextMesh::color)
      .field("richText", &TextMesh::richText);
}

}  // namespace bv::render
