// Pick-ups, coins, gates, finish lines, markers and the waypoint arrow: bright, readable
// shapes that stand out against the city.

#include <cmath>

#include "model_families.h"

namespace bv::models {

namespace {

constexpr float kPi = 3.14159265358979f;

MeshBuilder coin() {
  MeshBuilder m;
  // A thick disc facing z with a raised rim and a star-shaped emboss on both faces.
  m.cylinder({0, 0, -0.08f}, 2, 0.45f, 0.16f, 20, palette::gold);
  m.cylinder({0, 0, -0.1f}, 2, 0.32f, 0.2f, 20, shade(palette::gold, 0.85f));
  std::vector<Vector2> star;
  for (int i = 0; i < 10; ++i) {
    float a = kPi / 2 - static_cast<float>(i) * kPi / 5;  // clockwise seen from -z
    float r = i % 2 ? 0.1f : 0.24f;
    star.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  // Fans from the first point need a star-shaped outline: start from the centre instead.
  std::vector<Vector2> fan = {{0, 0}};
  fan.insert(fan.end(), star.begin(), star.end());
  fan.push_back(star.front());
  m.prismZ(fan, -0.12f, 0.12f, shade(palette::gold, 1.15f));
  return m;
}

MeshBuilder crateWith(Color crate, Color band, Vector3 size) {
  MeshBuilder m;
  m.box({0, 0, 0}, size, crate, 0.04f);
  m.box({0, 0, 0}, {size.x + 0.02f, size.y * 0.25f, size.z + 0.02f}, band);
  m.box({0, size.y / 2 + 0.01f, 0}, {size.x * 0.3f, 0.02f, size.z * 0.9f}, band);
  return m;
}

MeshBuilder gunPickup() {
  // A weapons case with a rifle lying on its lid.
  MeshBuilder m = crateWith(Color{0.25f, 0.42f, 0.22f}, Color{0.15f, 0.25f, 0.13f}, {1.2f, 0.4f, 0.6f});
  m.box({0, 0.24f, 0}, {0.9f, 0.07f, 0.1f}, palette::gunmetal);
  m.box({-0.3f, 0.24f, 0}, {0.35f, 0.09f, 0.12f}, palette::door);
  m.box({0.1f, 0.2f, 0.0f}, {0.06f, 0.12f, 0.08f}, palette::gunmetal);
  return m;
}

MeshBuilder ammoBox() {
  MeshBuilder m = crateWith(Color{0.38f, 0.40f, 0.22f}, Color{0.25f, 0.26f, 0.14f}, {1.0f, 0.6f, 0.7f});
  // Cartridges standing in the open top.
  for (int i = 0; i < 5; ++i) {
    float x = -0.3f + 0.15f * static_cast<float>(i);
    m.cylinder({x, 0.3f, 0.1f}, 1, 0.04f, 0.14f, 6, palette::gold);
    m.cylinder({x, 0.44f, 0.1f}, 1, 0.03f, 0.05f, 6, Color{0.72f, 0.45f, 0.2f});
  }
  return m;
}

// Two posts and a banner with chevrons: a checkpoint of `width` between post centres.
MeshBuilder gate(float width, float height, float postTop) {
  MeshBuilder m;
  for (float side : {-1.0f, 1.0f}) {
    m.cylinder({side * width / 2, 0, 0}, 1, 0.25f, postTop, 10, palette::signal);
    m.cylinder({side * width / 2, 0, 0}, 1, 0.4f, 0.3f, 10, shade(palette::metal, 0.6f));
    m.sphere({side * width / 2, postTop, 0}, {0.3f, 0.3f, 0.3f}, 8, 5, palette::white);
  }
  m.box({0, height, 0}, {width, 0.8f, 0.2f}, palette::signal);
  for (int i = 0; i < 6; ++i) {
    float x = -width / 2 + width * (static_cast<float>(i) + 0.5f) / 6.0f;
    for (float z : {-0.11f, 0.11f}) {
      m.box({x, height, z}, {0.5f, 0.5f, 0.02f}, palette::white);
    }
  }
  return m;
}

MeshBuilder finishLine() {
  MeshBuilder m;
  // A chequered line on the ground and a chequered banner between two tall posts.
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 3; ++j) {
      Color c = (i + j) % 2 ? palette::white : palette::rubber;
      m.box({-4.75f + 0.5f * static_cast<float>(i), 0.02f, -0.5f + 0.5f * static_cast<float>(j)}, {0.5f, 0.04f, 0.5f}, c);
    }
  }
  for (float side : {-1.0f, 1.0f}) m.cylinder({side * 5, 0, 0}, 1, 0.2f, 6, 10, palette::white);
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 2; ++j) {
      Color c = (i + j) % 2 ? palette::white : palette::rubber;
      m.box({-4.75f + 0.5f * static_cast<float>(i), 5.25f + 0.5f * static_cast<float>(j), 0}, {0.5f, 0.5f, 0.1f}, c);
    }
  }
  return m;
}

MeshBuilder marker() {
  MeshBuilder m;
  // A glowing beacon ball on a pillar, with a ring on the ground.
  m.sphere({0, 0, 0}, {1, 1, 1}, 14, 9, Color{1.0f, 0.85f, 0.2f});
  m.cylinder({0, 0.9f, 0}, 1, 0.2f, 6.2f, 8, Color{1.0f, 0.9f, 0.4f});
  m.cylinder({0, -1.48f, 0}, 1, 2.0f, 0.04f, 24, Color{1.0f, 0.75f, 0.1f});
  return m;
}

MeshBuilder flag() {
  MeshBuilder m;
  // A pennant on a thin pole, 2.4 m tall from its foot: where a vehicle waits, or a checkpoint.
  m.cylinder({0, 0, 0}, 1, 0.035f, 2.4f, 8, palette::metal);
  m.sphere({0, 2.42f, 0}, {0.06f, 0.06f, 0.06f}, 8, 5, palette::white);
  Vector3 top{0, 2.35f, 0}, bottom{0, 1.75f, 0}, tip{0, 2.05f, -0.9f};
  m.triangle(top, tip, bottom, palette::signal);  // both faces, so it shows from either side
  m.triangle(top, bottom, tip, shade(palette::signal, 0.85f));
  return m;
}

MeshBuilder waypointArrow() {
  MeshBuilder m;
  // A fat arrow pointing down, extruded along z, turning about y in play.
  std::vector<Vector2> arrow = {{0, -1.6f}, {-0.9f, -0.5f}, {-0.35f, -0.5f}, {-0.35f, 0.6f},
                                {0.35f, 0.6f}, {0.35f, -0.5f}, {0.9f, -0.5f}};
  // Fanned from the tip, which sees every other corner.
  m.prismZ(arrow, -0.2f, 0.2f, Color{1.0f, 0.55f, 0.1f});
  return m;
}

MeshBuilder muzzleFlash() {
  MeshBuilder m;
  // A star of flame facing z, and a short cone forwards.
  std::vector<Vector2> star = {{0, 0}};
  for (int i = 0; i <= 12; ++i) {
    float a = kPi / 2 - static_cast<float>(i) * kPi / 6;
    float r = i % 2 ? 0.2f : 0.5f;
    star.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  m.prismZ(star, -0.02f, 0.02f, Color{1.0f, 0.8f, 0.3f});
  m.cylinder({0, 0, 0}, 2, 0.15f, 0.8f, 8, Color{1.0f, 0.95f, 0.6f});
  return m;
}

MeshBuilder podium() {
  MeshBuilder m;
  // The item screens' turntable: a low drum with a bright rim on a wide dark floor.
  m.cylinder({0, -0.02f, 0}, 1, 9.0f, 0.02f, 32, Color{0.16f, 0.18f, 0.22f});
  m.cylinder({0, 0, 0}, 1, 2.6f, 0.08f, 32, Color{0.85f, 0.65f, 0.2f});
  m.cylinder({0, 0, 0}, 1, 2.4f, 0.1f, 32, Color{0.3f, 0.32f, 0.36f});
  return m;
}

}  // namespace

ModelFile propModels() {
  ModelFile file;
  file.addMeshNode("Coin", coin());
  file.addMeshNode("GunPickup", gunPickup());
  file.addMeshNode("AmmoBox", ammoBox());
  file.addMeshNode("Gate", gate(10.0f, 5.0f, 5.4f));
  file.addMeshNode("FreeModeGate", gate(9.0f, 2.25f, 2.6f));
  file.addMeshNode("FinishLine", finishLine());
  file.addMeshNode("Marker", marker());
  file.addMeshNode("Flag", flag());
  file.addMeshNode("WaypointArrow", waypointArrow());
  file.addMeshNode("MuzzleFlash", muzzleFlash());
  file.addMeshNode("Podium", podium());
  return file;
}

}  // namespace bv::models
