/*
 * Draws a flat list of UI elements in list order, gathering their triangles into as few draw calls
 * as that order allows. Pictures, glyphs and carets all become vertices in one shared array, which
 * is flushed when the texture or the program has to change and once more at the end. draw() makes
 * two passes: the first uploads textures and lays out the labels, the second emits the geometry.
 * Pictures sample texture unit 0 and glyphs sample the atlas on unit 1, so switching between them
 * needs no rebinding of the atlas.
 */
#include "frontend/ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/text.h"

namespace bv::frontend {

namespace {

// Pixels map to clip space with the origin at the bottom left: on a screen 1280 wide, x = 320
// becomes -0.5.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;  // which program draws it; not read here
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 0: a picture tinted by the colour; mode 1: glyph coverage from the atlas. One program
// each: a branch on the mode would read both textures for every pixel under a software
// renderer, a large part of the HUD's cost.
const char* kPictureFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// The atlas's red channel is the coverage and scales only alpha, so the glyph's edges fade without
// darkening its colour.
const char* kGlyphFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";

// Must match the attribute offsets in the constructor and the order in which vertex() appends;
// flush() divides by it to count vertices.
constexpr int kFloatsPerVertex = 9;
constexpr float kPi = 3.14159265358979f;

// Positive angles turn anticlockwise, since y points up.
Vector2 rotate(Vector2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Distance from `from` along `d` to the edge of `r` (from inside or on the edge).
float toEdge(Rect r, Vector2 from, Vector2 d) {
  float t = std::numeric_limits<float>::max();
  // The nearest side wins. The 1e-6 threshold matters in fans centred on an edge or corner: a
  // rotated direction can come out with a component near -4e-8 instead of 0, and dividing a zero
  // distance by it would give t = 0 and collapse the last triangle.
  if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - from.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.x - from.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - from.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.y - from.y) / d.y);
  return t == std::numeric_limits<float>::max() ? 0.0f : std::max(t, 0.0f);
}

}  // namespace

UiRenderer::UiRenderer(const std::string& shaderHeader, GpuCache& cache, Font& font)
    : cache_(cache),
      font_(font),
      pictures_(shaderHeader, kUiVertex, kPictureFragment),
      glyphs_(shaderHeader, kUiVertex, kGlyphFragment) {
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Position starts at float 0, texture coordinates at 2, colour at 4 and mode at 8. The vertex
  // array remembers the buffer along with these offsets, so draw() only has to bind the array.
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  glBindVertexArray(0);

}

UiRenderer::~UiRenderer() {
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

void UiRenderer::vertex(float x, float y, float u, float v, Color c, float mode) {
  bool glyph = mode > 0.5f;
  // The waiting vertices belong to the other program, so they are flushed before the flag changes.
  // quad() passes one mode for all its corners, so a switch cannot split a triangle.
  if (glyph != glyphsPending_) {
    flush();
    glyphsPending_ = glyph;
  }
  vertices_.insert(vertices_.end(), {x, y, u, v, c.r, c.g, c.b, c.a, mode});
}

// `uv` is a region with its origin at the picture's bottom left; textures are stored from
// their top row, so v is flipped here.
void UiRenderer::quad(Rect r, Rect uv, Color c, float mode) {
  float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  float u0 = uv.x, u1 = uv.x + uv.width;
  // For a full picture region the bottom edge gets v = 1 and the top edge v = 0. Glyph regions
  // arrive in atlas coordinates and are used unflipped.
  float v0 = mode > 0.5f ? uv.y : 1.0f - uv.y;
  float v1 = mode > 0.5f ? uv.y + uv.height : 1.0f - (uv.y + uv.height);
  vertex(x0, y0, u0, v0, c, mode);
  vertex(x1, y0, u1, v0, c, mode);
  vertex(x0, y1, u0, v1, c, mode);
  vertex(x1, y0, u1, v0, c, mode);
  vertex(x1, y1, u1, v1, c, mode);
  vertex(x0, y1, u0, v1, c, mode);
}

void UiRenderer::filledQuad(const UiElement& e) {
  Rect r = e.rect;
  float amount = std::clamp(e.fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  // Maps a screen point in the box to its texture coordinate, with the same v flip as a picture in
  // quad(). A box without width or height maps to the region's start instead of dividing by zero.
  auto uvAt = [&](Vector2 p) {
    float fx = r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f;
    float fy = r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f;
    return Vector2{e.uv.x + fx * e.uv.width, 1.0f - (e.uv.y + fy * e.uv.height)};
  };
  // Straight fills crop the picture rather than squeeze it. A box 200 wide at 0.25 draws 50 pixels
  // with the first quarter of the region; with origin 1 it starts 150 pixels in and shows the last
  // quarter.
  if (e.fillMethod == ui::FillMethod::Horizontal || e.fillMethod == ui::FillMethod::Vertical) {
    Rect part = r;
    if (e.fillMethod == ui::FillMethod::Horizontal) {
      part.width = r.width * amount;
      if (e.fillOrigin == 1) part.x = r.x + r.width - part.width;
    } else {
      part.height = r.height * amount;
      if (e.fillOrigin == 1) part.y = r.y + r.height - part.height;
    }
    Vector2 a = uvAt({part.x, part.y}), b = uvAt({part.x + part.width, part.y + part.height});
    float x0 = part.x, y0 = part.y, x1 = part.x + part.width, y1 = part.y + part.height;
    vertex(x0, y0, a.x, a.y, e.color, 0);
    vertex(x1, y0, b.x, a.y, e.color, 0);
    vertex(x0, y1, a.x, b.y, e.color, 0);
    vertex(x1, y0, b.x, a.y, e.color, 0);
    vertex(x1, y1, b.x, b.y, e.color, 0);
    vertex(x0, y1, a.x, b.y, e.color, 0);
    return;
  }
  // Radial fills: a fan from the centre (360), an edge's middle (180) or a corner (90),
  // sweeping from the origin side clockwise or against it.
  Vector2 centre = r.center();
  Vector2 start{0.0f, -1.0f};
  float sweep = 2.0f * kPi;
  // Wraps any origin into 0..3 so that it can index the tables below: 5 becomes 1 and -1 becomes
  // 3.
  int origin = ((e.fillOrigin % 4) + 4) % 4;
  if (e.fillMethod == ui::FillMethod::Radial360) {
    const Vector2 starts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // bottom, right, top, left
    start = starts[origin];
  } else if (e.fillMethod == ui::FillMethod::Radial180) {
    sweep = kPi;
    const Vector2 centres[4] = {{centre.x, r.y}, {r.x, centre.y}, {centre.x, r.y + r.height}, {r.x + r.width, centre.y}};
    const Vector2 inward[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    centre = centres[origin];
    // Starts along the edge itself, a quarter turn from inward, so the half-turn sweep stays
    // inside the box. From the bottom edge, a clockwise fill starts at the left and passes through
    // the top.
    start = rotate(inward[origin], e.fillClockwise ? kPi * 0.5f : -kPi * 0.5f);
  } else {
    sweep = kPi * 0.5f;
    const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    const Vector2 firstSide[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    centre = corners[origin];
    start = firstSide[origin];
    // The anticlockwise fill starts on the corner's other side and sweeps back over the same
    // quarter.
    if (!e.fillClockwise) start = rotate(start, -kPi * 0.5f);
  }
  float direction = e.fillClockwise ? -1.0f : 1.0f;
  // Steps follow the angle covered: a whole turn gets 96, half of a quarter-turn fill about 12.
  int steps = std::max(2, static_cast<int>(std::ceil(96.0f * amount * sweep / (2.0f * kPi))));
  Vector2 uvCentre = uvAt(centre);
  auto edgePoint = [&](int i) {
    Vector2 d = rotate(start, direction * sweep * amount * static_cast<float>(i) / static_cast<float>(steps));
    float t = toEdge(r, centre, d);
    return Vector2{centre.x + d.x * t, centre.y + d.y * t};
  };
  Vector2 previous = edgePoint(0);
  for (int i = 1; i <= steps; ++i) {
    Vector2 next = edgePoint(i);
    Vector2 pu = uvAt(previous), nu = uvAt(next);
    vertex(centre.x, centre.y, uvCentre.x, uvCentre.y, e.color, 0);
    vertex(previous.x, previous.y, pu.x, pu.y, e.color, 0);
    vertex(next.x, next.y, nu.x, nu.y, e.color, 0);
    previous = next;
  }
}

void UiRenderer::useTexture(unsigned texture) {
  if (texture != boundTexture_) {
    // Has to come before the assignment, because flush() binds boundTexture_ for the vertices
    // already waiting.
    flush();
    boundTexture_ = texture;
  }
}

void UiRenderer::flush() {
  // Lets callers flush at any state change without issuing or counting an empty draw.
  if (vertices_.empty()) return;
  glUseProgram(glyphsPending_ ? glyphs_.id() : pictures_.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, boundTexture_ ? boundTexture_ : cache_.white());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
  ++drawCalls_;
  vertices_.clear();
}

void UiRenderer::draw(const std::vector<UiElement>& elements, int width, int height) {
  drawCalls_ = 0;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE for the source so that coverage adds up: 0.5 drawn over an opaque target
  // leaves 1, where GL_SRC_ALPHA would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const GlProgram* program : {&pictures_, &glyphs_}) {
    glUseProgram(program->id());
    glUniform2f(program->uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
  }
  glUseProgram(pictures_.id());
  glUniform1i(pictures_.uniform("uTexture"), 0);
  glUseProgram(glyphs_.id());
  glUniform1i(glyphs_.uniform("uAtlas"), 1);
  glBindVertexArray(vertexArray_);
  boundTexture_ = cache_.white();

  // Lay out every label first so the atlas holds all glyphs before anything is drawn.
  std::vector<std::vector<GlyphQuad>> labels;
  std::vector<Vector2> carets;
  std::vector<float> caretHeights;
  for (const UiElement& e : elements) {
    // Textures drawn for the first time are uploaded now, before the atlas is bound to its
    // unit: an upload binds its texture to the active unit and would take the atlas's place.
    if (e.kind == UiKind::Quad && e.texture) cache_.texture(e.texture);
    if (e.kind == UiKind::Quad || !e.text) continue;
    layOutText(font_, *e.text, e.rect, e.scale, e.color, layout_);
    if (e.kind == UiKind::Text) {
      // Copied, because layout_ is filled again for the next label.
      labels.push_back(layout_.quads);
    } else {
      carets.push_back(layout_.end);
      caretHeights.push_back(layout_.lineHeight);
    }
  }
  unsigned atlas = cache_.fontAtlas(font_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, atlas);

  // These indices pair elements with the first pass's results, so both passes must accept the same
  // Text and Caret elements in the same order.
  std::size_t label = 0, caret = 0;
  for (const UiElement& e : elements) {
    if (e.kind == UiKind::Quad) {
      // A wholly clear picture (a faded-out warning over the whole screen) would cost a full
      // pass of blending for nothing; it stays in the list for taps.
      if (e.color.a <= 0.0f) continue;
      useTexture(e.texture ? cache_.texture(e.texture) : cache_.white());
      if (e.filled) {
        filledQuad(e);
      } else {
        quad(e.rect, e.uv, e.color, 0.0f);
      }
    } else if (e.kind == UiKind::Text && e.text) {
      for (const GlyphQuad& g : labels[label]) {
        // A glyph's v1 belongs to its bottom edge, so the region starts there and extends to v0 at
        // the top.
        quad(g.rect, Rect{g.u0, g.v1, g.u1 - g.u0, g.v0 - g.v1}, g.color, 1.0f);
      }
      ++label;
    } else if (e.kind == UiKind::Caret && e.text) {
      Vector2 at = carets[caret];
      float h = caretHeights[caret];
      ++caret;
      useTexture(cache_.white());
      // The caret runs from 20% of the line height below the baseline to 80% above. Its width is
      // 6% of that height but at least 2 pixels: 3 at a height of 50, 2 at 20.
      quad(Rect{at.x + 1.0f, at.y - h * 0.2f, std::max(2.0f, h * 0.06f), h}, Rect{0, 0, 1, 1}, e.color, 0.0f);
    }
  }
  // Sends the last batch while the vertex array is still bound.
  flush();
  glBindVertexArray(0);
}

}  // namespace bv::frontend
