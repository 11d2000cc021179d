#include "frontend/map_marks.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/kits/minimap.h"
#include "platform/render/camera.h"

namespace bv::frontend {

namespace {

constexpr float kTurn = 6.28318530717959f;  // a whole turn in radians
constexpr int kDiscSides = 12;
// Sizes as parts of the map's range (centre to edge), so they look the same at any range.
constexpr float kMarkRadius = 0.05f;
constexpr float kArrowLength = 0.14f;
constexpr float kRing = 1.35f;  // the dark ring round a shape, times its size
const Color kRingColor{0.05f, 0.06f, 0.08f, 0.9f};
const Color kArrowColor{1.0f, 0.92f, 0.35f, 1.0f};

void triangle(MapShapes& out, Vector3 a, Vector3 b, Vector3 c, Color color) {
  out.positions.insert(out.positions.end(), {a, b, c});
  out.colors.insert(out.colors.end(), {color, color, color});
}

void disc(MapShapes& out, Vector3 centre, float radius, Color color) {
  for (int i = 0; i < kDiscSides; ++i) {
    float a0 = kTurn * static_cast<float>(i) / kDiscSides;
    float a1 = kTurn * static_cast<float>(i + 1) / kDiscSides;
    triangle(out, centre, centre + Vector3{std::cos(a0), 0.0f, std::sin(a0)} * radius,
             centre + Vector3{std::cos(a1), 0.0f, std::sin(a1)} * radius, color);
  }
}

// A dart: tip ahead, two wings behind and a notch between them.
void arrow(MapShapes& out, Vector3 centre, Vector3 ahead, float length, Color color) {
  Vector3 side{ahead.z, 0.0f, -ahead.x};
  Vector3 tip = centre + ahead * (length * 0.6f);
  Vector3 left = centre - ahead * (length * 0.4f) - side * (length * 0.45f);
  Vector3 right = centre - ahead * (length * 0.4f) + side * (length * 0.45f);
  Vector3 notch = centre - ahead * (length * 0.15f);
  triangle(out, tip, right, notch, color);
  triangle(out, tip, notch, left, color);
}

}  // namespace

void collectMapMarks(Runtime& runtime, const render::Camera& camera, MapShapes& out) {
  out.positions.clear();
  out.colors.clear();
  kits::MiniMap* map = kits::MiniMap::Instance(runtime);
  if (!map || map->camera.get() != &camera) return;
  const Vector3 eye = camera.transform().position();
  // Just past the near plane, so nothing of the city lies between the marks and the camera.
  const float plane = eye.y - camera.nearClipPlane - 0.5f;
  const Vector3 centre = map->target ? map->target->position() : Vector3{};
  const float unit = camera.orthographicSize;
  for (const kits::MiniMapMark& mark : map->marks()) {
    Vector3 at{centre.x + mark.offset.x, plane, centre.z + mark.offset.y};
    float radius = kMarkRadius * unit * std::max(mark.item->size, 0.1f);
    disc(out, at, radius * kRing, kRingColor);
    disc(out, at, radius, mark.item->color);
  }
  if (map->target) {
    Vector2 h = map->heading();
    Vector3 ahead{h.x, 0.0f, h.y};
    Vector3 at{centre.x, plane, centre.z};
    arrow(out, at, ahead, kArrowLength * unit * kRing, kRingColor);
    arrow(out, at, ahead, kArrowLength * unit, kArrowColor);
  }
}

}  // namespace bv::frontend
