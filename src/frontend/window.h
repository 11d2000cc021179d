#pragma once
// The desktop window and its OpenGL context. The context is OpenGL ES 3.0 where the driver
// offers one (the calls and shaders stay within it, so a browser build can follow), else
// desktop OpenGL 3.3 core, with the same shaders under a desktop version line.

#include <memory>
#include <string>

struct SDL_Window;

namespace bv::frontend {

class Window {
 public:
  // Opens a window of `width` x `height` screen units; null with `error` set when there is no
  // display or no usable OpenGL context.
  static std::unique_ptr<Window> open(int width, int height, const std::string& title,
                                      std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* handle() const { return window_; }
  unsigned id() const;
  // The size in pixels of what is drawn (may differ from the window's units on dense screens),
  // at most the driver's largest viewport: a window stretched beyond it draws its lower-left
  // part instead of handing the driver a size it cannot take.
  int drawableWidth() const;
  int drawableHeight() const;
  // Window units to pixels, for pointer positions.
  float pixelScale() const;
  void resize(int width, int height);
  void swap();
  bool isGles() const { return gles_; }
  // The first lines of every shader for this context.
  std::string shaderHeader() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  int maxWidth_ = 16384;  // GL_MAX_VIEWPORT_DIMS once the context exists
  int maxHeight_ = 16384;
};

}  // namespace bv::frontend
