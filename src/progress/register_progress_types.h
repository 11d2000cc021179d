#pragma once

namespace bv::progress {

// Makes DataHandler known to scene files.
void registerProgressTypes();

}  // namespace bv::progress
