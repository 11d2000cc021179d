#pragma once
// Names of files inside the data folder, as scenes, prefabs, build lists and the command line
// give them: relative, and never stepping out of the folder.

#include <string_view>

namespace bv {

// True for a non-empty relative path with no ".." anywhere in it.
inline bool isDataRelative(std::string_view path) {
  return !path.empty() && path.front() != '/' && path.find("..") == std::string_view::npos;
}

}  // namespace bv
