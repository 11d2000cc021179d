// The seven guns, the grenade and the knife, and the first-person arms that hold them. Guns
// sit in their weapon's model space: barrel along +z at y = 0.02 ending at the muzzle, the
// grip below the back at (0, -0.08, -0.06); each magazine is its own node, placed by the
// weapon's ClipShell object, so a reload can move it.

#include "model_families.h"

namespace bv::models {

namespace {

const Color kWood{0.45f, 0.28f, 0.15f};
const Color kSteel = palette::gunmetal;
const Color kBlack{0.10f, 0.10f, 0.11f};
const Color kOlive{0.30f, 0.33f, 0.22f};

struct Gun {
  MeshBuilder body;
  MeshBuilder magazine;
};

void barrel(MeshBuilder& m, float from, float to, float radius) {
  m.cylinder({0, 0.02f, from}, 2, radius, to - from, 10, kBlack);
}

// Iron sights: a post at the front, a notch at the back.
void sights(MeshBuilder& m, float front, float back, float y) {
  m.box({0, y + 0.015f, front}, {0.008f, 0.03f, 0.01f}, kBlack);
  for (float side : {-1.0f, 1.0f}) m.box({side * 0.012f, y + 0.012f, back}, {0.008f, 0.024f, 0.01f}, kBlack);
}

Gun pistol() {
  Gun g;
  g.body.box({0, 0.035f, 0.08f}, {0.045f, 0.05f, 0.24f}, kSteel, 0.008f);   // slide
  g.body.box({0, 0.0f, 0.06f}, {0.04f, 0.03f, 0.2f}, kBlack);               // frame
  barrel(g.body, 0.2f, 0.36f, 0.009f);
  g.body.box({0, -0.07f, -0.04f}, {0.038f, 0.12f, 0.055f}, kBlack, 0.01f);  // grip
  g.body.box({0, -0.025f, 0.04f}, {0.01f, 0.03f, 0.05f}, kBlack);          // trigger guard
  sights(g.body, 0.19f, -0.03f, 0.06f);
  g.magazine.box({0, 0, 0}, {0.03f, 0.09f, 0.045f}, kSteel);
  return g;
}

Gun revolver() {
  Gun g;
  g.body.box({0, 0.02f, -0.01f}, {0.04f, 0.06f, 0.12f}, kSteel, 0.008f);
  g.body.cylinder({0, 0.02f, 0.04f}, 2, 0.032f, 0.07f, 8, models::shade(kSteel, 1.3f));  // drum
  g.body.cylinder({0, 0.035f, 0.1f}, 2, 0.013f, 0.26f, 10, kSteel);
  g.body.box({0, 0.055f, 0.22f}, {0.012f, 0.012f, 0.25f}, kSteel);  // rib
  g.body.box({0, -0.07f, -0.05f}, {0.035f, 0.12f, 0.05f}, kWood, 0.012f);
  sights(g.body, 0.35f, -0.06f, 0.06f);
  g.magazine.cylinder({0, 0, -0.02f}, 2, 0.01f, 0.04f, 6, models::shade(palette::gold, 0.8f));  // speed loader
  return g;
}

// A long gun: receiver, barrel to `muzzle`, stock, fore-grip in `furniture`.
void longGun(Gun& g, float muzzle, float receiverLength, Color furniture) {
  g.body.box({0, 0.01f, 0.02f}, {0.05f, 0.08f, receiverLength}, kSteel, 0.01f);
  barrel(g.body, receiverLength / 2, muzzle, 0.011f);
  g.body.box({0, -0.075f, -0.06f}, {0.035f, 0.1f, 0.045f}, kBlack, 0.01f);  // pistol grip
  g.body.taperedBox({0, -0.05f, -0.2f}, {0.04f, 0, 0.2f}, {0.04f, 0.1f}, 0.1f, furniture, 0.03f);  // stock
  g.body.box({0, -0.005f, receiverLength / 2 + 0.08f}, {0.045f, 0.05f, 0.16f}, furniture, 0.01f);  // handguard
}

Gun assaultRifle() {
  Gun g;
  longGun(g, 0.36f, 0.26f, kBlack);
  g.body.box({0, 0.065f, 0.0f}, {0.02f, 0.03f, 0.12f}, kBlack);  // carry handle
  sights(g.body, 0.3f, -0.05f, 0.06f);
  g.body.cylinder({0, 0.02f, 0.33f}, 2, 0.016f, 0.04f, 8, kBlack);  // flash hider
  g.magazine.taperedBox({0, -0.05f, 0}, {0.03f, 0, 0.05f}, {0.03f, 0.06f}, 0.1f, kSteel, 0.015f);
  return g;
}

Gun subMachineGun() {
  Gun g;
  g.body.box({0, 0.015f, 0.05f}, {0.05f, 0.07f, 0.2f}, kSteel, 0.01f);
  barrel(g.body, 0.15f, 0.36f, 0.01f);
  g.body.cylinder({0, 0.02f, 0.22f}, 2, 0.02f, 0.1f, 10, kBlack);  // shroud
  g.body.box({0, -0.075f, -0.06f}, {0.035f, 0.1f, 0.045f}, kBlack, 0.01f);
  g.body.box({0, 0.0f, -0.15f}, {0.02f, 0.02f, 0.16f}, kBlack);  // wire stock
  g.body.box({0, -0.04f, -0.23f}, {0.03f, 0.08f, 0.015f}, kBlack);
  sights(g.body, 0.14f, -0.03f, 0.05f);
  g.magazine.box({0, -0.04f, 0}, {0.025f, 0.14f, 0.035f}, kSteel);
  return g;
}

Gun shotgun() {
  Gun g;
  longGun(g, 0.36f, 0.2f, kWood);
  g.body.cylinder({0, -0.012f, 0.1f}, 2, 0.011f, 0.24f, 8, kSteel);  // magazine tube
  g.body.box({0, -0.015f, 0.22f}, {0.045f, 0.04f, 0.1f}, kWood, 0.012f);  // pump
  g.body.box({0, 0.04f, 0.34f}, {0.01f, 0.01f, 0.01f}, palette::gold);  // bead
  g.magazine.cylinder({0, 0, -0.03f}, 2, 0.011f, 0.06f, 8, Color{0.75f, 0.12f, 0.1f});  // a shell
  return g;
}

Gun sniperRifle() {
  Gun g;
  longGun(g, 0.648f, 0.3f, kOlive);
  // The scope: a tube with two wider bells, on rings.
  g.body.cylinder({0, 0.08f, -0.08f}, 2, 0.018f, 0.22f, 12, kBlack);
  g.body.cylinder({0, 0.08f, 0.1f}, 2, 0.026f, 0.07f, 12, kBlack);
  g.body.cylinder({0, 0.08f, -0.12f}, 2, 0.022f, 0.05f, 12, kBlack);
  g.body.cylinder({0, 0.08f, 0.169f}, 2, 0.02f, 0.002f, 12, Color{0.3f, 0.5f, 0.7f});  // lens
  for (float z : {-0.04f, 0.06f}) g.body.box({0, 0.055f, z}, {0.02f, 0.03f, 0.015f}, kBlack);
  // Bipod folded under the barrel, a bolt handle on the right.
  g.body.box({0, -0.03f, 0.42f}, {0.03f, 0.015f, 0.16f}, kBlack);
  g.body.box({0.04f, 0.03f, -0.02f}, {0.04f, 0.012f, 0.012f}, kSteel);
  g.magazine.box({0, -0.03f, 0}, {0.03f, 0.06f, 0.06f}, kSteel);
  return g;
}

Gun machineGun() {
  Gun g;
  longGun(g, 0.36f, 0.24f, kOlive);
  g.body.cylinder({0, 0.02f, 0.14f}, 2, 0.024f, 0.18f, 10, kBlack);  // heavy shroud
  for (float side : {-1.0f, 1.0f}) {
    g.body.box({side * 0.03f, -0.06f, 0.3f}, {0.008f, 0.09f, 0.008f}, kBlack);  // bipod legs
  }
  g.body.box({0, 0.06f, 0.04f}, {0.055f, 0.02f, 0.14f}, kSteel);  // feed cover
  g.magazine.box({0.0f, -0.03f, 0}, {0.07f, 0.08f, 0.09f}, kOlive, 0.01f);  // ammunition box
  return g;
}

MeshBuilder grenade() {
  MeshBuilder m;
  m.sphere({0, 0, 0}, {0.5f, 0.6f, 0.5f}, 10, 7, kOlive);
  m.cylinder({0, 0.5f, 0}, 1, 0.18f, 0.25f, 8, kSteel);
  m.box({0.18f, 0.45f, 0}, {0.08f, 0.4f, 0.12f}, kSteel);  // lever
  m.cylinder({-0.2f, 0.65f, 0}, 0, 0.08f, 0.03f, 8, palette::metal);  // pin ring
  return m;
}

MeshBuilder knife() {
  MeshBuilder m;
  // Blade along +z with a point, guard, handle behind it.
  m.taperedBox({0, -0.012f, 0.12f}, {0.006f, 0, 0.24f}, {0.002f, 0.24f}, 0.03f, palette::metal, 0.0f);
  m.box({0, 0.0f, 0.24f}, {0.004f, 0.02f, 0.03f}, palette::metal);
  m.box({0, 0.0f, 0.0f}, {0.05f, 0.015f, 0.012f}, kBlack);  // guard
  m.box({0, 0.0f, -0.05f}, {0.025f, 0.03f, 0.09f}, kBlack, 0.008f);
  return m;
}

// A forearm from a hand at `hand` back and down out of view, the hand closed round a grip.
void arm(MeshBuilder& m, Vector3 hand, Vector3 elbow) {
  const Color sleeve{0.28f, 0.32f, 0.24f};
  const Color glove{0.15f, 0.13f, 0.12f};
  Vector3 d = hand - elbow;
  Vector3 mid = (hand + elbow) * 0.5f;
  // The forearm as a box along its own direction.
  Quaternion turn = Quaternion::lookRotation(d.normalized());
  m.setPlacement(Matrix4x4::trs(mid, turn, {1, 1, 1}));
  m.box({0, 0, -0.02f}, {0.075f, 0.07f, d.magnitude()}, sleeve, 0.02f);
  m.box({0, 0, d.magnitude() / 2 - 0.06f}, {0.085f, 0.08f, 0.06f}, models::shade(sleeve, 0.8f), 0.02f);  // cuff
  m.setPlacement(Matrix4x4::trs(hand, turn, {1, 1, 1}));
  m.box({0, 0, 0.0f}, {0.06f, 0.07f, 0.08f}, glove, 0.015f);     // fist
  m.box({-0.035f, 0.02f, 0.02f}, {0.02f, 0.02f, 0.05f}, glove);   // thumb
  m.resetPlacement();
}

// A spent case and a bullet in flight (for the bullet camera), each 1 across and 1 long along
// z about its centre, like the grenade: their objects' scales size them to their colliders.
MeshBuilder shellCase() {
  MeshBuilder m;
  m.cylinder({0, 0, -0.45f}, 2, 0.5f, 0.95f, 8, palette::gold);
  m.cylinder({0, 0, -0.5f}, 2, 0.56f, 0.06f, 8, models::shade(palette::gold, 0.75f));  // rim
  return m;
}

MeshBuilder bullet() {
  MeshBuilder m;
  m.cylinder({0, 0, -0.5f}, 2, 0.5f, 0.55f, 10, palette::gold);
  // The nose: a lathe about y, turned to point along +z.
  m.setPlacement(Matrix4x4::trs({0, 0, 0.05f}, Quaternion::euler(90, 0, 0), {1, 1, 1}));
  m.lathe({0, 0, 0}, {{0.5f, 0.0f}, {0.43f, 0.2f}, {0.25f, 0.36f}, {0.0f, 0.45f}}, 10,
          models::shade(palette::gold, 0.8f));
  m.resetPlacement();
  return m;
}

}  // namespace

ModelFile gunModels() {
  ModelFile file;
  struct Named {
    const char* name;
    Gun gun;
  } guns[] = {{"Pistol", pistol()},           {"Revolver", revolver()},       {"AssaultRifle", assaultRifle()},
              {"SubMachineGun", subMachineGun()}, {"Shotgun", shotgun()},     {"SniperRifle", sniperRifle()},
              {"MachineGun", machineGun()}};
  for (Named& g : guns) {
    file.addMeshNode(g.name, std::move(g.gun.body));
    file.addMeshNode(std::string(g.name) + "_Magazine", std::move(g.gun.magazine));
  }
  file.addMeshNode("Grenade", grenade());
  file.addMeshNode("Knife", knife());
  file.addMeshNode("Shell", shellCase());
  file.addMeshNode("Bullet", bullet());
  return file;
}

ModelFile armsModels() {
  ModelFile file;
  // Handguns are held in both hands on the grip; long guns by the grip and the fore-end.
  MeshBuilder pistolArms;
  arm(pistolArms, {0.0f, -0.08f, -0.06f}, {0.06f, -0.32f, -0.26f});
  arm(pistolArms, {-0.03f, -0.09f, -0.05f}, {-0.16f, -0.32f, -0.24f});
  file.addMeshNode("Arms_Pistol", std::move(pistolArms));
  MeshBuilder rifleArms;
  arm(rifleArms, {0.0f, -0.08f, -0.06f}, {0.08f, -0.32f, -0.26f});
  arm(rifleArms, {-0.01f, -0.04f, 0.2f}, {-0.2f, -0.3f, -0.05f});
  file.addMeshNode("Arms_Rifle", std::move(rifleArms));
  MeshBuilder oneHand;
  arm(oneHand, {0.0f, 0.0f, 0.0f}, {0.06f, -0.28f, -0.22f});
  file.addMeshNode("Arms_Hand", std::move(oneHand));
  return file;
}

}  // namespace bv::models
