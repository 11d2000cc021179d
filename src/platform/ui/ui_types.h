#pragma once

namespace bv::ui {

// Registers every UI component and asset type by name for scene files (and the render
// Texture that RawImage and Sprite refer to). Safe to call more than once.
void registerUiTypes();

}  // namespace bv::ui
