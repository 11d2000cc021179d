#pragma once
// Draws the UI list over the 3D scene in screen pixels: quads (plain, textured, filled in
// the image fill modes), labels from the font atlas, the caret of the focused input field.
// Consecutive elements with one texture share a draw. Needs the window's GL context.

#include <string>
#include <vector>

#include "frontend/font.h"
#include "frontend/gl_program.h"
#include "frontend/gpu_cache.h"
#include "frontend/text_layout.h"
#include "frontend/ui_layout.h"

namespace bv::frontend {

class UiRenderer {
 public:
  UiRenderer(const std::string& shaderHeader, GpuCache& cache, Font& font);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void draw(const std::vector<UiElement>& elements, int width, int height);
  int drawCalls() const { return drawCalls_; }

 private:
  void quad(Rect r, Rect uv, Color c, float mode);
  void filledQuad(const UiElement& e);
  void vertex(float x, float y, float u, float v, Color c, float mode);
  void flush();
  void useTexture(unsigned texture);

  GpuCache& cache_;
  Font& font_;
  GlProgram pictures_;
  GlProgram glyphs_;
  bool glyphsPending_ = false;  // the vertices waiting for flush() are glyphs
  unsigned vertexArray_ = 0, vertexBuffer_ = 0;
  unsigned boundTexture_ = 0;
  std::vector<float> vertices_;
  TextLayout layout_;
  int drawCalls_ = 0;
};

}  // namespace bv::frontend
