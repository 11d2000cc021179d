#pragma once

namespace bv::render {

// Makes the render components and assets known to scene files by type name.
void registerRenderTypes();

}  // namespace bv::render
