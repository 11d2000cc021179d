#include "vehicle_models.h"

#include <algorithm>
#include <cmath>

namespace bv::vehicles {

namespace {

using models::MeshBuilder;
namespace pal = models::palette;

const Color kPaint = pal::white;
const Color kGlass{0.22f, 0.30f, 0.38f};
const Color kHeadlight{1.0f, 0.96f, 0.80f};
const Color kTaillight{0.85f, 0.08f, 0.06f};
const Color kTrimDark{0.12f, 0.12f, 0.13f};
const Color kChrome{0.75f, 0.77f, 0.80f};

// Lights, bumpers and number plates at both ends of a body of w x l whose bottom is at y.
void lightsAndBumpers(MeshBuilder& trim, float w, float y, float l, float lightY) {
  for (float side : {-1.0f, 1.0f}) {
    trim.box({side * (w / 2 - 0.25f), lightY, l / 2 + 0.01f}, {0.35f, 0.14f, 0.04f}, kHeadlight);
    trim.box({side * (w / 2 - 0.22f), lightY, -l / 2 - 0.01f}, {0.30f, 0.12f, 0.04f}, kTaillight);
  }
  trim.box({0, y + 0.12f, l / 2 + 0.04f}, {w * 0.98f, 0.16f, 0.1f}, kTrimDark, 0.04f);
  trim.box({0, y + 0.12f, -l / 2 - 0.04f}, {w * 0.98f, 0.16f, 0.1f}, kTrimDark, 0.04f);
  trim.box({0, y + 0.28f, -l / 2 - 0.03f}, {0.45f, 0.11f, 0.02f}, pal::white);
}

// A car's glass cabin: its length and the offset of its middle (fractions of the car's
// length), its height and how much shorter its roof is than its base.
struct Cabin {
  float length, offset, height, topScale;
};

Cabin carCabin(int item, bool offRoad) {
  const Cabin cabins[5] = {{0.46f, -0.06f, 0.50f, 0.70f},   // saloon
                           {0.40f, -0.02f, 0.44f, 0.62f},   // sports coupe, low and raked
                           {0.56f, -0.12f, 0.54f, 0.86f},   // hatchback, long roof
                           {0.36f, -0.10f, 0.40f, 0.58f},   // roadster
                           {0.50f, -0.16f, 0.56f, 0.80f}};  // estate
  return offRoad ? Cabin{0.55f, -0.10f, 0.70f, 0.92f} : cabins[(item - 1) % 5];
}

// Where along a boat its steering console stands.
float boatConsoleZ(int item) { return item % 2 ? 0.2f : -0.3f; }

// The city cars borrow three of the five car looks.
int cityCarLook(int item) { return item == 1 ? 1 : item == 2 ? 3 : 5; }

// A car of the body box w x h x l: the lower body, and a glass cabin under a painted roof.
// The item varies the cabin's length and place, the bonnet and the extras.
Look car(int item, float w, float h, float l, bool offRoad) {
  Look look;
  float y0 = -h / 2, top = h / 2;
  look.body.box({0, 0, 0}, {w, h, l}, kPaint, 0.12f);
  Cabin c = carCabin(item, offRoad);
  float cl = l * c.length, cz = l * c.offset;
  look.trim.taperedBox({0, top, cz}, {w * 0.9f, 0, cl}, {w * 0.78f, cl * c.topScale}, c.height, kGlass);
  // The painted roof and pillars over the glass.
  look.body.box({0, top + c.height + 0.03f, cz}, {w * 0.8f, 0.06f, cl * c.topScale + 0.05f}, kPaint);
  for (float side : {-1.0f, 1.0f}) {
    look.body.box({side * w * 0.42f, top + c.height / 2, cz}, {0.06f, c.height, 0.08f}, kPaint);
  }
  if (item == 2) look.body.box({0, top + 0.18f, -l / 2 + 0.2f}, {w * 0.9f, 0.05f, 0.3f}, kPaint);  // spoiler
  if (item == 4) look.body.box({0, top + 0.05f, l * 0.22f}, {0.5f, 0.1f, 0.8f}, kPaint, 0.05f);    // scoop
  if (offRoad) {
    // Roll bar, spare wheel and a bull bar.
    look.trim.box({0, top + c.height + 0.12f, cz - cl * 0.1f}, {w * 0.85f, 0.06f, 0.06f}, kTrimDark);
    look.trim.cylinder({0, y0 + h * 0.6f, -l / 2 - 0.15f}, 2, 0.38f, 0.22f, 12, pal::rubber);
    look.trim.box({0, y0 + 0.35f, l / 2 + 0.12f}, {w * 0.7f, 0.35f, 0.06f}, kChrome);
  }
  lightsAndBumpers(look.trim, w, y0, l, y0 + h * 0.62f);
  for (float side : {-1.0f, 1.0f}) {
    look.trim.box({side * (w / 2 + 0.01f), y0 + h * 0.45f, 0}, {0.02f, 0.05f, l * 0.7f}, kChrome);  // side strip
    look.trim.box({side * (w / 2 + 0.08f), top + 0.12f, cz + cl / 2 - 0.05f}, {0.14f, 0.1f, 0.08f}, kTrimDark);  // mirror
  }
  return look;
}

Look truck(int item, float w, float h, float l) {
  Look look;
  float y0 = -h / 2, top = h / 2;
  float cabLength = 1.9f;
  float front = l / 2;
  // The chassis (the body's box), then the cab at the front.
  look.trim.box({0, y0 + 0.25f, 0}, {w * 0.9f, 0.5f, l}, kTrimDark);
  look.body.box({0, top + 0.6f, front - cabLength / 2}, {w, 1.2f + h, cabLength}, kPaint, 0.15f);
  look.trim.box({0, top + 0.85f, front + 0.01f}, {w * 0.85f, 0.7f, 0.04f}, kGlass);
  for (float side : {-1.0f, 1.0f})
    look.trim.box({side * (w / 2 + 0.01f), top + 0.85f, front - 0.6f}, {0.04f, 0.6f, 0.8f}, kGlass);
  look.trim.box({0, y0 + 0.9f, front + 0.03f}, {w * 0.6f, 0.5f, 0.04f}, kChrome);  // grille
  float bedLength = l - cabLength - 0.3f, bedZ = front - cabLength - 0.3f - bedLength / 2;
  switch ((item - 1) % 5) {
    case 0:  // box van
      look.body.box({0, top + 0.9f, bedZ}, {w, 1.8f + h, bedLength}, kPaint, 0.05f);
      break;
    case 1:  // tanker
      look.trim.cylinder({0, top + 0.6f, bedZ - bedLength / 2}, 2, w * 0.48f, bedLength, 16, kChrome);
      break;
    case 2:  // flatbed with crates
      look.body.box({0, top + 0.1f, bedZ}, {w, 0.2f, bedLength}, kPaint);
      look.trim.box({0, top + 0.7f, bedZ + 1.0f}, {1.4f, 1.0f, 1.4f}, pal::door);
      look.trim.box({0.2f, top + 0.6f, bedZ - 1.2f}, {1.2f, 0.8f, 1.2f}, models::shade(pal::door, 1.2f));
      break;
    case 3:  // tipper
      look.body.taperedBox({0, top, bedZ}, {w * 0.9f, 0, bedLength}, {w, bedLength}, 1.2f, kPaint);
      break;
    default:  // curtain-side with a painted roof
      look.trim.box({0, top + 0.9f, bedZ}, {w * 0.98f, 1.7f, bedLength}, models::shade(pal::metal, 0.9f));
      look.body.box({0, top + 1.8f, bedZ}, {w, 0.12f, bedLength}, kPaint);
      break;
  }
  lightsAndBumpers(look.trim, w, y0, l, y0 + 0.7f);
  return look;
}

Look bike(int item, float w, float h, float l) {
  Look look;
  float y0 = -h / 2;
  (void)w;
  // Tank, seat cowl and front fairing painted; frame, engine, bars and seat in trim.
  look.body.box({0, y0 + h * 0.85f, 0.15f}, {0.36f, 0.28f, 0.6f}, kPaint, 0.1f);
  look.body.taperedBox({0, y0 + h * 0.7f, -0.55f}, {0.3f, 0, 0.5f}, {0.2f, 0.4f}, 0.2f, kPaint);
  if (item % 2 == 1) {
    // Sports bikes get a fairing and a screen.
    look.body.taperedBox({0, y0 + h * 0.45f, 0.6f}, {0.42f, 0, 0.45f}, {0.3f, 0.25f}, 0.55f, kPaint, 0.05f);
    look.trim.box({0, y0 + h * 1.1f, 0.72f}, {0.3f, 0.2f, 0.03f}, kGlass);
  }
  look.trim.box({0, y0 + h * 0.35f, 0}, {0.3f, 0.35f, 0.55f}, kChrome, 0.06f);  // engine
  look.trim.box({0, y0 + h * 0.78f, -0.3f}, {0.28f, 0.08f, 0.6f}, kTrimDark);    // seat
  look.trim.box({0, y0 + h * 0.5f, l * 0.35f}, {0.08f, h * 0.9f, 0.08f}, kChrome); // fork
  look.trim.box({0, y0 + h * 1.0f, l * 0.32f}, {0.7f, 0.05f, 0.05f}, kTrimDark);   // bars
  look.trim.box({0, y0 + h * 0.9f, l * 0.42f}, {0.16f, 0.14f, 0.08f}, kHeadlight);
  look.trim.box({0, y0 + h * 0.72f, -l * 0.42f}, {0.14f, 0.08f, 0.05f}, kTaillight);
  look.trim.cylinder({0.12f, y0 + 0.25f, -0.9f}, 2, 0.06f, 0.7f, 8, kChrome);      // exhaust
  return look;
}

Look boat(int item, float w, float h, float l) {
  Look look;
  float y0 = -h / 2, top = h / 2;
  // A hull narrowing to the keel, a pointed bow, the deck on top.
  look.body.taperedBox({0, y0, -0.4f}, {w * 0.4f, 0, l - 1.2f}, {w, l - 0.8f}, h, kPaint);
  std::vector<Vector2> bow = {{0, y0}, {-w / 2, top}, {w / 2, top}};
  Vector3 b0{0, y0, l / 2 - 1.2f}, tip{0, top, l / 2 + 0.2f};
  Vector3 left{-w / 2, top, l / 2 - 1.2f}, right{w / 2, top, l / 2 - 1.2f};
  look.body.triangle(b0, left, tip, kPaint);
  look.body.triangle(b0, tip, right, kPaint);
  look.trim.triangle(left, {0, top + 0.01f, l / 2 + 0.2f}, right, pal::white);
  look.trim.box({0, top + 0.01f, -0.4f}, {w * 0.95f, 0.02f, l - 0.9f}, Color{0.85f, 0.82f, 0.74f});  // deck
  look.trim.box({0, top + 0.12f, 0}, {w * 1.02f, 0.06f, l - 0.6f}, models::shade(pal::metal, 0.8f));   // rub rail
  float consoleZ = boatConsoleZ(item);
  look.body.box({0, top + 0.45f, consoleZ}, {0.9f, 0.9f, 0.8f}, kPaint, 0.08f);
  look.trim.taperedBox({0, top + 0.9f, consoleZ + 0.35f}, {1.0f, 0, 0.1f}, {0.9f, 0.05f}, 0.45f, kGlass, -0.15f);
  look.trim.box({0, top + 0.35f, -l / 2 + 1.0f}, {w * 0.7f, 0.7f, 0.6f}, Color{0.75f, 0.72f, 0.64f});  // bench
  look.trim.box({0, top + 0.1f, -l / 2 - 0.2f}, {0.5f, 1.1f, 0.45f}, kTrimDark, 0.1f);                 // outboard
  if (item >= 4) look.trim.box({0, top + 1.6f, consoleZ - 0.2f}, {0.05f, 1.2f, 0.05f}, kChrome);          // aerial
  return look;
}

Look helicopter(int item, float w, float h, float l) {
  Look look;
  float y0 = -h / 2;
  // The cabin pod, the tail boom and fins, skids below.
  look.body.sphere({0, 0.05f, l * 0.12f}, {w * 0.55f, h * 0.55f, l * 0.3f}, 12, 8, kPaint);
  look.trim.sphere({0, 0.2f, l * 0.22f}, {w * 0.5f, h * 0.42f, l * 0.22f}, 12, 8, kGlass);
  look.body.cylinder({0, 0.25f, l * -0.1f}, 2, 0.22f, -l * 0.42f, 8, kPaint);
  look.body.taperedBox({0.0f, 0.1f, -l / 2 + 0.2f}, {0.08f, 0, 0.7f}, {0.06f, 0.4f}, 1.2f, kPaint, -0.2f);
  look.body.box({0, 0.3f, -l / 2 + 0.5f}, {1.2f, 0.06f, 0.35f}, kPaint);
  look.trim.box({0, h * 0.5f + 0.1f, 0}, {0.4f, 0.3f, 0.8f}, kTrimDark, 0.1f);  // engine cowl
  for (float side : {-1.0f, 1.0f}) {
    look.trim.box({side * w * 0.45f, y0 + 0.05f, l * 0.05f}, {0.08f, 0.08f, l * 0.5f}, kTrimDark);
    look.trim.box({side * w * 0.45f, y0 + 0.25f, l * 0.2f}, {0.06f, 0.4f, 0.06f}, kTrimDark);
    look.trim.box({side * w * 0.45f, y0 + 0.25f, l * -0.1f}, {0.06f, 0.4f, 0.06f}, kTrimDark);
  }
  if (item >= 3) look.trim.box({0, y0 + 0.15f, l * 0.3f}, {0.25f, 0.25f, 0.3f}, kTrimDark, 0.08f);  // camera ball
  look.trim.box({0, y0 + 0.2f, -0.2f}, {0.12f, 0.05f, 0.12f}, kTaillight);
  return look;
}

Look droneLook(float w, float h, float l) {
  Look look;
  look.body.box({0, 0, 0}, {w * 0.45f, h, l * 0.45f}, kPaint, 0.06f);
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      // Arms out to the four propellers, a motor under each.
      Vector3 end{sx * 0.45f, 0.05f, sz * 0.45f};
      look.body.box(end * 0.5f, {std::fabs(end.x) * 1.2f + 0.05f, 0.05f, 0.06f}, kPaint);
      look.body.box({end.x * 0.5f, 0.05f, end.z * 0.5f}, {0.06f, 0.05f, std::fabs(end.z) * 1.2f}, kPaint);
      look.trim.cylinder({end.x, 0.0f, end.z}, 1, 0.05f, 0.14f, 8, kTrimDark);
    }
  }
  look.trim.sphere({0, -h * 0.6f, l * 0.15f}, {0.08f, 0.08f, 0.08f}, 8, 6, kTrimDark);  // camera
  look.trim.box({0, 0.0f, l * 0.23f}, {0.1f, 0.04f, 0.02f}, kHeadlight);
  return look;
}

}  // namespace

namespace {

Look shapedLook(Kind kind, int item, float w, float h, float l) {
  switch (kind) {
    case Kind::Bike: return bike(item, w, h, l);
    case Kind::Car: return car(item, w, h, l, false);
    case Kind::CityCar: return car(cityCarLook(item), w, h, l, false);
    case Kind::Jeep: return car(1, w, h, l, true);
    case Kind::Truck: return truck(item, w, h, l);
    case Kind::Boat: return boat(item, w, h, l);
    case Kind::Helicopter: return helicopter(item, w, h, l);
    case Kind::Drone: return droneLook(w, h, l);
  }
  return {};
}

bool sameColour(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

// Moves the faces of one colour out of `from` into a mesh of their own.
MeshBuilder takeFaces(MeshBuilder& from, Color colour) {
  MeshBuilder kept, taken;
  std::vector<int> keptAt(from.vertices.size(), -1), takenAt(from.vertices.size(), -1);
  for (size_t t = 0; t + 2 < from.indices.size(); t += 3) {
    bool match = true;
    for (size_t k = 0; k < 3; ++k) match = match && sameColour(from.vertices[from.indices[t + k]].color, colour);
    MeshBuilder& to = match ? taken : kept;
    std::vector<int>& at = match ? takenAt : keptAt;
    for (size_t k = 0; k < 3; ++k) {
      std::uint32_t v = from.indices[t + k];
      if (at[v] < 0) {
        at[v] = static_cast<int>(to.vertices.size());
        to.vertices.push_back(from.vertices[v]);
      }
      to.indices.push_back(static_cast<std::uint32_t>(at[v]));
    }
  }
  from = std::move(kept);
  return taken;
}

}  // namespace

Look vehicleLook(Kind kind, int item, double width, double height, double length) {
  Look look = shapedLook(kind, item, static_cast<float>(width), static_cast<float>(height), static_cast<float>(length));
  // The windows are their own mesh, drawn see-through, so a driver shows inside.
  look.glass = takeFaces(look.trim, kGlass);
  return look;
}

MeshBuilder wheel() {
  MeshBuilder m;
  m.cylinder({-0.5f, 0, 0}, 0, 0.5f, 1.0f, 14, pal::rubber);
  m.cylinder({-0.52f, 0, 0}, 0, 0.3f, 1.04f, 10, kChrome);
  m.cylinder({-0.54f, 0, 0}, 0, 0.08f, 1.08f, 6, models::shade(kChrome, 0.7f));
  return m;
}

MeshBuilder rotor(double radius, bool tail) {
  MeshBuilder m;
  auto r = static_cast<float>(radius);
  if (tail) {
    m.cylinder({-0.05f, 0, 0}, 0, 0.06f, 0.1f, 8, kTrimDark);
    m.box({0, 0, 0}, {0.02f, r * 2, 0.1f}, kTrimDark);
    m.box({0, 0, 0}, {0.02f, 0.1f, r * 2}, kTrimDark);
    return m;
  }
  m.cylinder({0, -0.1f, 0}, 1, 0.12f, 0.2f, 8, kTrimDark);
  m.box({0, 0, 0}, {r * 2, 0.03f, 0.18f}, kTrimDark);
  m.box({0, 0, 0}, {0.18f, 0.03f, r * 2}, kTrimDark);
  return m;
}

std::optional<Vector3> driverSeat(Kind kind, int item, double width, double height, double length) {
  auto w = static_cast<float>(width), h = static_cast<float>(height), l = static_cast<float>(length);
  float top = h / 2;
  switch (kind) {
    case Kind::Car:
    case Kind::CityCar:
    case Kind::Jeep: {
      // Left-hand seat, hips below the window line, a little ahead of the cabin's middle.
      Cabin c = carCabin(kind == Kind::CityCar ? cityCarLook(item) : item, kind == Kind::Jeep);
      return Vector3{-w * 0.21f, top - 0.3f + (kind == Kind::Jeep ? 0.1f : 0.0f), l * c.offset + l * c.length * 0.08f};
    }
    case Kind::Truck:
      return Vector3{-w * 0.22f, top + 0.45f, l / 2 - 0.95f};  // high in the cab, behind the windscreen
    case Kind::Boat:
      return Vector3{0, top + 0.45f, boatConsoleZ(item) - 0.75f};  // on a seat behind the console
    default:
      return std::nullopt;
  }
}

MeshBuilder driver() {
  MeshBuilder m;
  const Color cloth = pal::white;
  const Color trousers{0.25f, 0.27f, 0.32f};
  const Color hair{0.2f, 0.14f, 0.1f};
  // Seated upright from the hips (the origin): thighs forward, shins down, hands on the wheel.
  m.box({0, 0, -0.05f}, {0.34f, 0.16f, 0.28f}, trousers);
  for (float side : {-1.0f, 1.0f}) {
    m.box({side * 0.1f, 0.02f, 0.18f}, {0.13f, 0.13f, 0.4f}, trousers);
    m.box({side * 0.11f, -0.2f, 0.38f}, {0.11f, 0.4f, 0.12f}, trousers);
    m.box({side * 0.2f, 0.3f, 0.14f}, {0.08f, 0.08f, 0.36f}, cloth);  // forearms reaching out
    m.box({side * 0.16f, 0.3f, 0.34f}, {0.07f, 0.08f, 0.08f}, pal::skin);
  }
  m.box({0, 0.27f, -0.06f}, {0.38f, 0.42f, 0.22f}, cloth, 0.05f);
  m.box({0, 0.51f, -0.05f}, {0.08f, 0.06f, 0.08f}, pal::skin);  // neck
  m.sphere({0, 0.6f, -0.04f}, {0.1f, 0.12f, 0.11f}, 10, 6, pal::skin);
  m.sphere({0, 0.65f, -0.07f}, {0.105f, 0.08f, 0.1f}, 10, 5, hair);
  return m;
}

MeshBuilder rider() {
  MeshBuilder m;
  const Color cloth = pal::white;
  const Color trousers{0.25f, 0.27f, 0.32f};
  // Seated: hips on the seat, thighs forward, shins down, torso leaning to the bars.
  m.box({0, -0.15f, -0.05f}, {0.36f, 0.2f, 0.3f}, trousers);
  for (float side : {-1.0f, 1.0f}) {
    m.box({side * 0.14f, -0.12f, 0.2f}, {0.14f, 0.14f, 0.45f}, trousers);
    m.box({side * 0.16f, -0.4f, 0.42f}, {0.12f, 0.45f, 0.13f}, trousers);
    m.box({side * 0.2f, 0.2f, 0.3f}, {0.09f, 0.09f, 0.5f}, cloth);
    m.box({side * 0.22f, 0.15f, 0.58f}, {0.08f, 0.08f, 0.1f}, pal::skin);
  }
  m.box({0, 0.15f, 0.05f}, {0.4f, 0.5f, 0.25f}, cloth, 0.06f);
  m.sphere({0, 0.55f, 0.12f}, {0.14f, 0.16f, 0.15f}, 10, 6, models::shade(pal::rubber, 2.5f));  // helmet
  m.box({0, 0.53f, 0.25f}, {0.2f, 0.07f, 0.03f}, kGlass);
  return m;
}

}  // namespace bv::vehicles
