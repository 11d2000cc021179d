#pragma once
// A window for a test, or a skip when this machine has no display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "frontend/frontend.h"
#include "platform/core/runtime.h"

namespace bv::frontend::testing {

inline bool haveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// Where a test leaves its screenshots, for a person to look at.
inline std::filesystem::path shotPath(const std::string& name) {
  const char* dir = std::getenv("BV_BINARY_DIR");
  std::filesystem::path root = dir ? std::filesystem::path(dir) / "screenshots" : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(root);
  return root / name;
}

struct Rgb {
  int r, g, b;
};
inline Rgb rgbAt(const Picture& p, int x, int y) {
  std::uint32_t v = p.at(x, y);
  return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255)};
}

}  // namespace bv::frontend::testing

#define BV_NEED_DISPLAY()                                                        \
  do {                                                                           \
    if (!::bv::frontend::testing::haveDisplay()) GTEST_SKIP() << "no display"; \
  } while (0)
