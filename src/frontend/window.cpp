/*
 * Opens a resizable SDL window with an OpenGL context and answers size questions about it. Opening
 * starts SDL's video part if needed, then tries one kind of context after the other; the first
 * that works sets `gles_`, which later picks the shader version line. The drawable sizes are
 * clamped to viewport limits read once the context exists, and the pointer scale builds on that
 * clamped width.
 */
#include "frontend/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace bv::frontend {

namespace {

// SDL's video and event parts, started once per process and kept: SDL may not be started
// again cleanly after SDL_Quit in the same process on every platform.
bool startVideo(std::string& error) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display available (") + SDL_GetError() + ")";
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing: a window nobody sees is
  // not a window, unless one of them was asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // An explicit request must match the driver that started: with SDL_VIDEODRIVER unset,
  // "offscreen" is refused; with it set to "offscreen", the same driver passes.
  if ((driver == "offscreen" || driver == "dummy") && (!asked || driver != asked)) {
    // Undoing the start makes SDL_WasInit report false again, so a later open() repeats this check
    // instead of accepting the hidden driver.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = "no display available (only SDL's " + driver +
            " driver started; set SDL_VIDEODRIVER=offscreen to draw without a display)";
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Window> Window::open(int width, int height, const std::string& title,
                                     std::string& error) {
  if (!startVideo(error)) return nullptr;
  std::unique_ptr<Window> w(new Window());
  struct Attempt {
    int profile, major, minor;
    bool gles;
  };
  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true},
                              {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}};
  std::string failures;
  for (const Attempt& a : attempts) {
    // SDL reads these attributes when it creates the window and context, so they are set before
    // both, and reset so nothing carries over from the previous attempt.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
      failures += std::string(failures.empty() ? "" : "; ") + SDL_GetError();
      continue;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      w->gles_ = a.gles;
      break;
    }
    failures += std::string(failures.empty() ? "" : "; ") + SDL_GetError();
    // Each attempt needs a window made with its own attributes. The pointer is cleared because
    // after the last attempt the destructor would otherwise destroy the same window twice.
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->context_) {
    error = "no usable OpenGL context (" + failures + ")";
    return nullptr;
  }
  // Creating the context also made it current, which this call and the query below rely on.
  // Interval 0 means swap() does not wait for the display's refresh.
  SDL_GL_SetSwapInterval(0);
  GLint dims[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
  // If the query leaves the zeros in place, the default limits of 16384 stay.
  if (dims[0] > 0 && dims[1] > 0) {
    w->maxWidth_ = dims[0];
    w->maxHeight_ = dims[1];
  }
  return w;
}

Window::~Window() {
  // The context goes before the window it was created for; either may be null after a failed
  // open().
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

unsigned Window::id() const { return SDL_GetWindowID(window_); }

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return std::min(w, maxWidth_);
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return std::min(h, maxHeight_);
}

float Window::pixelScale() const {
  int units = 0, h = 0;
  SDL_GetWindowSize(window_, &units, &h);
  // A window 800 units wide with 1600 drawable pixels gives 2.0; a width of zero gives 1.0 instead
  // of a division by zero.
  return units > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(units) : 1.0f;
}

void Window::resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void Window::swap() { SDL_GL_SwapWindow(window_); }

std::string Window::shaderHeader() const {
  return gles_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               : "#version 330 core\n";
}

}  // namespace bv::frontend
