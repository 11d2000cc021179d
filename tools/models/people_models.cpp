// Humanoids on one shared skeleton (gunmen, guards, civilians, the characters of the character
// screen) and the hunted creature on its own, each part of a body following one bone, with
// their clips. Bodies stand on y = 0 facing +z.

#include <cmath>

#include "model_families.h"

namespace bv::models {

namespace {

// ---- The humanoid skeleton (docs/art.md) ----

enum Bone {
  // The order must match the rows of kHumanoid. These values also serve as joint numbers in the
  // vertices and as node indices in the clips, which works because addRig adds the bones first, in
  // this order.
  Hips, Spine, Chest, Neck, Head, UpperArmL, LowerArmL, HandL, UpperArmR, LowerArmR, HandR,
  UpperLegL, LowerLegL, FootL, UpperLegR, LowerLegR, FootR, kBoneCount
};

// offset is measured from the parent's joint, and parent is a row of the same table, -1 for the
// top bone.
struct BoneSpec {
  const char* name;
  int parent;
  Vector3 offset;
};

// Left is -x for a body facing +z. Down a leg the heights add up to 0.95 - 0.05 - 0.42 - 0.43 =
// 0.05 for the foot joint, and the shoe box around it reaches down to 0.
const BoneSpec kHumanoid[kBoneCount] = {
    {"Hips", -1, {0, 0.95f, 0}},          {"Spine", Hips, {0, 0.12f, 0}},
    {"Chest", Spine, {0, 0.2f, 0}},       {"Neck", Chest, {0, 0.22f, 0}},
    {"Head", Neck, {0, 0.08f, 0}},        {"UpperArm_L", Chest, {-0.21f, 0.17f, 0}},
    {"LowerArm_L", UpperArmL, {0, -0.28f, 0}}, {"Hand_L", LowerArmL, {0, -0.25f, 0}},
    {"UpperArm_R", Chest, {0.21f, 0.17f, 0}},  {"LowerArm_R", UpperArmR, {0, -0.28f, 0}},
    {"Hand_R", LowerArmR, {0, -0.25f, 0}},     {"UpperLeg_L", Hips, {-0.1f, -0.05f, 0}},
    {"LowerLeg_L", UpperLegL, {0, -0.42f, 0}}, {"Foot_L", LowerLegL, {0, -0.43f, 0}},
    {"UpperLeg_R", Hips, {0.1f, -0.05f, 0}},   {"LowerLeg_R", UpperLegR, {0, -0.42f, 0}},
    {"Foot_R", LowerLegR, {0, -0.43f, 0}}};

// Filled by position below, so the order of the fields matters: six colours, then cap, vest and
// mask. With a mask, hair is the colour of the mask.
struct Outfit {
  Color top, sleeves, trousers, shoes, skin, hair;
  bool cap = false, vest = false, mask = false;
};

// Where each bone sits in the rest pose (model space).
Vector3 restPosition(int bone) {
  // Adding offsets is enough only while no bone has a rest rotation. The head comes to 0.95 + 0.12
  // + 0.2 + 0.22 + 0.08 = 1.57.
  Vector3 p = kHumanoid[bone].offset;
  for (int b = kHumanoid[bone].parent; b >= 0; b = kHumanoid[b].parent) p = p + kHumanoid[b].offset;
  return p;
}

MeshBuilder humanoidBody(const Outfit& o) {
  MeshBuilder m;
  // The centre is given from the bone's joint, but the vertices end up in model space, which is
  // what the inverse bind matrices of the skin start from.
  auto part = [&](int bone, Vector3 centre, Vector3 size, Color c, float bevel = 0.02f) {
    m.setBone(bone);
    m.box(restPosition(bone) + centre, size, c, bevel);
  };
  part(Hips, {0, -0.02f, 0}, {0.34f, 0.18f, 0.2f}, o.trousers);
  part(Spine, {0, 0.1f, 0}, {0.32f, 0.22f, 0.19f}, o.top);
  part(Chest, {0, 0.1f, 0}, {0.4f, 0.26f, 0.22f}, o.top, 0.04f);
  // Wider and deeper than the chest, so it stands 1 cm out at the sides and 1.5 cm at front and
  // back instead of flickering in the same plane.
  if (o.vest) part(Chest, {0, 0.06f, 0}, {0.42f, 0.3f, 0.25f}, Color{0.2f, 0.22f, 0.2f}, 0.04f);
  part(Neck, {0, 0.03f, 0}, {0.1f, 0.08f, 0.1f}, o.skin);
  // The head: face, hair or a cap or a mask, eyes and a nose towards +z.
  m.setBone(Head);
  Vector3 h = restPosition(Head);
  // A masked head is painted in the hair colour, and the eyes below then take the skin colour,
  // like openings in the mask.
  m.box(h + Vector3{0, 0.12f, 0}, {0.2f, 0.24f, 0.22f}, o.mask ? o.hair : o.skin, 0.05f);
  m.box(h + Vector3{0, 0.235f, -0.01f}, {0.21f, 0.04f, 0.23f}, o.hair, 0.04f);
  if (!o.mask) m.box(h + Vector3{0, 0.17f, -0.05f}, {0.215f, 0.12f, 0.14f}, o.hair, 0.03f);
  if (o.cap) {
    m.box(h + Vector3{0, 0.26f, 0}, {0.23f, 0.06f, 0.24f}, o.top, 0.04f);
    m.box(h + Vector3{0, 0.235f, 0.15f}, {0.2f, 0.02f, 0.1f}, o.top);
  }
  Color eye{0.08f, 0.08f, 0.1f};
  // Centred on the front plane of the face, 0.11 from the middle, so half of the 0.01 depth shows.
  for (float side : {-1.0f, 1.0f}) m.box(h + Vector3{side * 0.05f, 0.14f, 0.11f}, {0.035f, 0.025f, 0.01f}, o.mask ? o.skin : eye);
  if (!o.mask) m.box(h + Vector3{0, 0.1f, 0.115f}, {0.03f, 0.05f, 0.03f}, shade(o.skin, 0.9f));
  // The same part offsets serve left and right, since the sideways distance is already in the
  // joint positions.
  for (int side = 0; side < 2; ++side) {
    int upper = side ? UpperArmR : UpperArmL, lower = side ? LowerArmR : LowerArmL, hand = side ? HandR : HandL;
    part(upper, {0, -0.13f, 0}, {0.1f, 0.3f, 0.11f}, o.sleeves);
    part(lower, {0, -0.12f, 0}, {0.085f, 0.27f, 0.09f}, o.sleeves);
    part(hand, {0, -0.05f, 0.01f}, {0.07f, 0.1f, 0.08f}, o.skin);
    int thigh = side ? UpperLegR : UpperLegL, shin = side ? LowerLegR : LowerLegL, foot = side ? FootR : FootL;
    part(thigh, {0, -0.2f, 0}, {0.14f, 0.44f, 0.15f}, o.trousers);
    part(shin, {0, -0.2f, 0}, {0.12f, 0.42f, 0.13f}, o.trousers);
    part(foot, {0, -0.01f, 0.05f}, {0.11f, 0.08f, 0.26f}, o.shoes);
  }
  // The bone is a running state of the builder; clearing it keeps shapes added later from
  // following the last foot.
  m.setBone(-1);
  return m;
}

Quaternion rot(float x, float y, float z) { return Quaternion::euler(x, y, z); }

// Keys of one bone: (time, Euler angles); the clip adds them to that bone's rest rotation
// (the rest pose has no rotation, so they are the rotation).
void keys(Clip& clip, int node, std::initializer_list<std::pair<float, Vector3>> angles) {
  // One call makes one channel. The times must rise, because the writer takes the first and last
  // key as the limits of the clip.
  Channel c;
  c.node = node;
  for (const auto& [t, a] : angles) c.rotations.push_back({t, rot(a.x, a.y, a.z)});
  clip.channels.push_back(std::move(c));
}

// The heights replace the rest offset of the hips instead of adding to it, so 0.95 means standing.
// In die the hips already have rotation keys and the heights join that channel; a gait has none,
// so a new channel is made.
void hipsHeight(Clip& clip, std::initializer_list<std::pair<float, float>> heights) {
  for (Channel& c : clip.channels) {
    if (c.node != Hips) continue;
    for (const auto& [t, y] : heights) c.positions.push_back({t, {0, y, 0}});
    return;
  }
  Channel c;
  c.node = Hips;
  for (const auto& [t, y] : heights) c.positions.push_back({t, {0, y, 0}});
  clip.channels.push_back(std::move(c));
}

// A gait cycle of `period` seconds: legs swing by `swing` degrees, knees bend by `knee`,
// arms counter-swing by `arm` with elbows bent by `elbow`, the body leans by `lean`.
Clip gait(const char* name, float period, float swing, float knee, float arm, float elbow, float lean, float bob) {
  Clip c{name, true, {}};
  // q is a quarter of the cycle and e its end. The last key of each bone repeats its first, so the
  // loop closes without a jump.
  float q = period / 4, e = period;
  // Negative x angles bring a hanging limb forward, so the left leg starts in front and the right
  // one behind, half a cycle apart.
  keys(c, UpperLegL, {{0, {-swing, 0, 0}}, {2 * q, {swing, 0, 0}}, {e, {-swing, 0, 0}}});
  keys(c, UpperLegR, {{0, {swing, 0, 0}}, {2 * q, {-swing, 0, 0}}, {e, {swing, 0, 0}}});
  // For the walk, knee = 40 gives 5, 12, 40, 16 and 5 degrees at 0, 0.25, 0.5, 0.75 and 1 s. The
  // right knee has the same curve half a cycle later.
  keys(c, LowerLegL, {{0, {5, 0, 0}}, {q, {knee * 0.3f, 0, 0}}, {2 * q, {knee, 0, 0}}, {3 * q, {knee * 0.4f, 0, 0}}, {e, {5, 0, 0}}});
  keys(c, LowerLegR, {{0, {knee, 0, 0}}, {q, {knee * 0.4f, 0, 0}}, {2 * q, {5, 0, 0}}, {3 * q, {knee * 0.3f, 0, 0}}, {e, {knee, 0, 0}}});
  // Each arm moves against the leg on its own side: the left one is back while the left leg is
  // forward.
  keys(c, UpperArmL, {{0, {arm, 0, 5}}, {2 * q, {-arm, 0, 5}}, {e, {arm, 0, 5}}});
  keys(c, UpperArmR, {{0, {-arm, 0, -5}}, {2 * q, {arm, 0, -5}}, {e, {-arm, 0, -5}}});
  // Two equal keys hold the elbow bent for the whole cycle; without them it would be straight, as
  // in the rest pose.
  keys(c, LowerArmL, {{0, {-elbow, 0, 0}}, {e, {-elbow, 0, 0}}});
  keys(c, LowerArmR, {{0, {-elbow, 0, 0}}, {e, {-elbow, 0, 0}}});
  keys(c, Spine, {{0, {lean, 4, 0}}, {2 * q, {lean, -4, 0}}, {e, {lean, 4, 0}}});
  // The body rises twice per cycle, at the quarters, where the legs pass each other and stand
  // upright: the walk goes from 0.95 to 0.97.
  hipsHeight(c, {{0, 0.95f}, {q, 0.95f + bob}, {2 * q, 0.95f}, {3 * q, 0.95f + bob}, {e, 0.95f}});
  return c;
}

std::vector<Clip> humanoidClips() {
  std::vector<Clip> clips;
  Clip idle{"idle", true, {}};
  keys(idle, Spine, {{0, {0, 0, 0}}, {1, {2, 0, 0}}, {2, {0, 0, 0}}});
  keys(idle, Head, {{0, {0, -5, 0}}, {1, {-2, 5, 0}}, {2, {0, -5, 0}}});
  keys(idle, UpperArmL, {{0, {0, 0, 6}}, {1, {-3, 0, 8}}, {2, {0, 0, 6}}});
  keys(idle, UpperArmR, {{0, {0, 0, -6}}, {1, {-3, 0, -8}}, {2, {0, 0, -6}}});
  // Held still, but keyed up to 2 s so that the channel spans the same time as the others.
  keys(idle, LowerArmL, {{0, {-10, 0, 0}}, {2, {-10, 0, 0}}});
  keys(idle, LowerArmR, {{0, {-10, 0, 0}}, {2, {-10, 0, 0}}});
  clips.push_back(idle);
  // The run is the same motion with a shorter period and larger angles, its elbows bent by 80
  // degrees and the body leaning 12 degrees forward.
  clips.push_back(gait("walk", 1.0f, 25, 40, 20, 15, 3, 0.02f));
  clips.push_back(gait("run", 0.6f, 45, 85, 40, 80, 12, 0.05f));

  // Shooting: both arms up holding a rifle at the right shoulder, a kick on each shot.
  Clip shoot{"shoot", true, {}};
  // The arm jumps 7 degrees higher within 0.1 s and settles over the remaining 0.4 s, when the
  // loop starts the next kick.
  keys(shoot, UpperArmR, {{0, {-75, -10, 0}}, {0.1f, {-82, -10, 0}}, {0.5f, {-75, -10, 0}}});
  keys(shoot, LowerArmR, {{0, {-20, 0, 0}}, {0.5f, {-20, 0, 0}}});
  keys(shoot, UpperArmL, {{0, {-80, 30, 0}}, {0.1f, {-86, 30, 0}}, {0.5f, {-80, 30, 0}}});
  keys(shoot, LowerArmL, {{0, {-30, 0, 0}}, {0.5f, {-30, 0, 0}}});
  // The chest is the parent of both arms, so its turn of 15 degrees and its kick carry them along.
  keys(shoot, Chest, {{0, {0, -15, 0}}, {0.08f, {-5, -15, 0}}, {0.5f, {0, -15, 0}}});
  // One leg forward and one back, held as a steady stance.
  keys(shoot, UpperLegL, {{0, {-10, 0, 0}}, {0.5f, {-10, 0, 0}}});
  keys(shoot, UpperLegR, {{0, {8, 0, 0}}, {0.5f, {8, 0, 0}}});
  clips.push_back(shoot);

  // Thrown back within 0.12 s, then back in the rest pose at 0.5 s; it plays once.
  Clip hit{"hit", false, {}};
  keys(hit, Chest, {{0, {0, 0, 0}}, {0.12f, {-25, 10, 0}}, {0.5f, {0, 0, 0}}});
  keys(hit, Head, {{0, {0, 0, 0}}, {0.12f, {-20, 0, 0}}, {0.5f, {0, 0, 0}}});
  keys(hit, UpperArmL, {{0, {0, 0, 0}}, {0.12f, {-30, 0, 30}}, {0.5f, {0, 0, 0}}});
  keys(hit, UpperArmR, {{0, {0, 0, 0}}, {0.12f, {-30, 0, -30}}, {0.5f, {0, 0, 0}}});
  clips.push_back(hit);

  // Dying: knees give, the body falls on its back and lies still.
  Clip die{"die", false, {}};
  // The hips are the top bone, so this turn lays the whole body down.
  keys(die, Hips, {{0, {0, 0, 0}}, {0.4f, {-20, 0, 0}}, {1.0f, {-88, 0, 0}}, {1.3f, {-90, 0, 0}}});
  // The legs stop at 1.0 s while the hips go on to 1.3 s; glTF holds the last key of a channel
  // that ends early.
  keys(die, UpperLegL, {{0, {0, 0, 0}}, {0.4f, {-50, 0, 0}}, {1.0f, {-20, 0, -8}}});
  keys(die, UpperLegR, {{0, {0, 0, 0}}, {0.4f, {-40, 0, 0}}, {1.0f, {-10, 0, 8}}});
  keys(die, LowerLegL, {{0, {0, 0, 0}}, {0.4f, {80, 0, 0}}, {1.0f, {30, 0, 0}}});
  keys(die, LowerLegR, {{0, {0, 0, 0}}, {0.4f, {70, 0, 0}}, {1.0f, {10, 0, 0}}});
  keys(die, UpperArmL, {{0, {0, 0, 0}}, {0.6f, {-60, 0, 40}}, {1.1f, {-160, 0, 30}}});
  keys(die, UpperArmR, {{0, {0, 0, 0}}, {0.6f, {-60, 0, -40}}, {1.1f, {-150, 0, -50}}});
  keys(die, Head, {{0, {0, 0, 0}}, {1.0f, {10, 20, 0}}});
  // The hips end above zero because the body has thickness: the chest is 0.22 deep, so at 0.15 its
  // back lies 0.04 above the ground.
  hipsHeight(die, {{0, 0.95f}, {0.4f, 0.7f}, {1.0f, 0.18f}, {1.3f, 0.15f}});
  clips.push_back(die);
  return clips;
}

// ---- The creature: a heavy, boar-like beast on four legs ----

enum CreatureBone { Root, Body, CNeck, CHead, Jaw, Tail, LegFL, ShinFL, LegFR, ShinFR, LegBL, ShinBL, LegBR, ShinBR, kCreatureBones };

// Rows follow CreatureBone, and each shin comes right after its leg, which creatureBody relies on.
// Body sits exactly on Root, leaving Root free to move and roll the whole beast.
const BoneSpec kCreature[kCreatureBones] = {
    {"Root", -1, {0, 1.2f, 0}},        {"Body", Root, {0, 0, 0}},         {"Neck", Body, {0, 0.3f, 1.3f}},
    {"Head", CNeck, {0, 0.1f, 0.55f}}, {"Jaw", CHead, {0, -0.25f, 0.2f}}, {"Tail", Body, {0, 0.35f, -1.6f}},
    {"Leg_FL", Body, {-0.55f, -0.2f, 1.0f}}, {"Shin_FL", LegFL, {0, -0.5f, 0}},
    {"Leg_FR", Body, {0.55f, -0.2f, 1.0f}},  {"Shin_FR", LegFR, {0, -0.5f, 0}},
    {"Leg_BL", Body, {-0.55f, -0.2f, -1.1f}}, {"Shin_BL", LegBL, {0, -0.5f, 0}},
    {"Leg_BR", Body, {0.55f, -0.2f, -1.1f}},  {"Shin_BR", LegBR, {0, -0.5f, 0}}};

Vector3 creatureRest(int bone) {
  Vector3 p = kCreature[bone].offset;
  for (int b = kCreature[bone].parent; b >= 0; b = kCreature[b].parent) p = p + kCreature[b].offset;
  return p;
}

MeshBuilder creatureBody() {
  MeshBuilder m;
  const Color fur{0.42f, 0.30f, 0.22f}, dark{0.25f, 0.18f, 0.14f}, belly{0.58f, 0.46f, 0.34f};
  const Color tusk{0.92f, 0.88f, 0.76f}, eye{0.95f, 0.2f, 0.1f}, hoof{0.15f, 0.12f, 0.1f};
  auto part = [&](int bone, Vector3 centre, Vector3 size, Color c, float bevel = 0.08f) {
    m.setBone(bone);
    m.box(creatureRest(bone) + centre, size, c, bevel);
  };
  m.setBone(Body);
  // Three overlapping ellipsoids show different colours where they stick out: the hump reaches
  // 0.95 above the joint against 0.85 for the fur, and the belly 0.7 below it against 0.65.
  m.sphere(creatureRest(Body) + Vector3{0, 0.1f, 0.1f}, {0.85f, 0.75f, 1.7f}, 12, 8, fur);
  m.sphere(creatureRest(Body) + Vector3{0, 0.55f, 0.5f}, {0.6f, 0.4f, 1.1f}, 10, 6, dark);  // hump and mane
  m.sphere(creatureRest(Body) + Vector3{0, -0.3f, 0.1f}, {0.6f, 0.4f, 1.3f}, 10, 6, belly);
  part(CNeck, {0, 0.05f, 0.2f}, {0.8f, 0.8f, 0.7f}, fur, 0.2f);
  m.setBone(CHead);
  Vector3 h = creatureRest(CHead);
  m.sphere(h + Vector3{0, 0, 0.2f}, {0.5f, 0.45f, 0.6f}, 10, 7, fur);
  m.box(h + Vector3{0, -0.08f, 0.7f}, {0.4f, 0.3f, 0.35f}, dark, 0.08f);  // snout
  // A thin plate whose front lies 1.5 cm ahead of the snout, so it shows as a separate patch.
  m.box(h + Vector3{0, -0.08f, 0.88f}, {0.3f, 0.22f, 0.02f}, Color{0.3f, 0.2f, 0.2f});
  for (float side : {-1.0f, 1.0f}) {
    m.box(h + Vector3{side * 0.22f, 0.12f, 0.55f}, {0.06f, 0.06f, 0.04f}, eye);
    m.box(h + Vector3{side * 0.28f, 0.42f, 0.1f}, {0.1f, 0.22f, 0.14f}, dark, 0.03f);  // ears
    // The y size is 0 because taperedBox takes the height separately: the tusk narrows from 0.07
    // to 0.01 over 0.3.
    m.taperedBox(h + Vector3{side * 0.2f, -0.1f, 0.75f}, {0.07f, 0, 0.07f}, {0.01f, 0.01f}, 0.3f, tusk);
  }
  part(Jaw, {0, -0.05f, 0.35f}, {0.34f, 0.12f, 0.5f}, dark, 0.04f);
  for (float side : {-1.0f, 1.0f}) {
    // These teeth follow the jaw, not the head, so they move down with it when it opens.
    m.setBone(Jaw);
    m.box(creatureRest(Jaw) + Vector3{side * 0.1f, 0.03f, 0.5f}, {0.04f, 0.08f, 0.04f}, tusk, 0.0f);
  }
  part(Tail, {0, -0.2f, -0.15f}, {0.12f, 0.5f, 0.12f}, dark, 0.03f);
  for (int leg : {LegFL, LegFR, LegBL, LegBR}) {
    part(leg, {0, -0.2f, 0}, {0.36f, 0.6f, 0.4f}, fur, 0.1f);
    // leg + 1 is the shin of that leg by the order of the enum. A bone inserted between the two
    // would put shin and hoof on the wrong joint.
    part(leg + 1, {0, -0.22f, 0}, {0.22f, 0.5f, 0.24f}, dark, 0.05f);
    part(leg + 1, {0, -0.47f, 0.04f}, {0.26f, 0.1f, 0.3f}, hoof, 0.03f);
  }
  m.setBone(-1);
  return m;
}

std::vector<Clip> creatureClips() {
  std::vector<Clip> clips;
  auto legs = [](Clip& c, float period, float swing) {
    float h = period / 2, e = period;
    // Diagonal pairs together, as a trot.
    keys(c, LegFL, {{0, {-swing, 0, 0}}, {h, {swing, 0, 0}}, {e, {-swing, 0, 0}}});
    keys(c, LegBR, {{0, {-swing, 0, 0}}, {h, {swing, 0, 0}}, {e, {-swing, 0, 0}}});
    keys(c, LegFR, {{0, {swing, 0, 0}}, {h, {-swing, 0, 0}}, {e, {swing, 0, 0}}});
    keys(c, LegBL, {{0, {swing, 0, 0}}, {h, {-swing, 0, 0}}, {e, {swing, 0, 0}}});
    // The shins bend at both ends of the swing and straighten as the leg passes the middle: in the
    // walk 13.2 degrees at 0, 0.6 and 1.2 s, and none at 0.3 and 0.9 s.
    for (int shin : {ShinFL, ShinFR, ShinBL, ShinBR})
      keys(c, shin, {{0, {swing * 0.6f, 0, 0}}, {h / 2, {0, 0, 0}}, {h, {swing * 0.6f, 0, 0}}, {1.5f * h, {0, 0, 0}}, {e, {swing * 0.6f, 0, 0}}});
  };
  Clip idle{"idle", true, {}};
  keys(idle, Body, {{0, {0, 0, 0}}, {1, {1.5f, 0, 0}}, {2, {0, 0, 0}}});
  keys(idle, CHead, {{0, {10, -10, 0}}, {1, {14, 10, 0}}, {2, {10, -10, 0}}});
  keys(idle, Tail, {{0, {20, 0, -15}}, {1, {20, 0, 15}}, {2, {20, 0, -15}}});
  clips.push_back(idle);
  Clip walk{"walk", true, {}};
  legs(walk, 1.2f, 22);
  // Head and tail keys have to span the period given to legs, here 1.2 s, or the parts would fall
  // out of step when the clip loops.
  keys(walk, CHead, {{0, {12, 0, 0}}, {0.6f, {16, 0, 0}}, {1.2f, {12, 0, 0}}});
  keys(walk, Tail, {{0, {25, 0, -20}}, {0.6f, {25, 0, 20}}, {1.2f, {25, 0, -20}}});
  clips.push_back(walk);
  Clip run{"run", true, {}};
  legs(run, 0.55f, 40);
  // The body pitches once per stride, with its turning point at half of 0.55 s.
  keys(run, Body, {{0, {-4, 0, 0}}, {0.275f, {4, 0, 0}}, {0.55f, {-4, 0, 0}}});
  keys(run, CHead, {{0, {20, 0, 0}}, {0.55f, {20, 0, 0}}});
  clips.push_back(run);
  // Attack: rear back, lunge with the head low and the jaw wide, recover.
  Clip attack{"attack", true, {}};
  // The channels start and end at zero over one second, so the attack can repeat without a jump.
  // The jaw is widest at 0.35 s, just before the lunge is deepest at 0.45 s.
  keys(attack, Body, {{0, {0, 0, 0}}, {0.3f, {-8, 0, 0}}, {0.45f, {10, 0, 0}}, {1.0f, {0, 0, 0}}});
  keys(attack, CNeck, {{0, {0, 0, 0}}, {0.3f, {-20, 0, 0}}, {0.45f, {25, 0, 0}}, {1.0f, {0, 0, 0}}});
  keys(attack, Jaw, {{0, {0, 0, 0}}, {0.35f, {35, 0, 0}}, {0.5f, {5, 0, 0}}, {1.0f, {0, 0, 0}}});
  keys(attack, LegFL, {{0, {0, 0, 0}}, {0.3f, {-30, 0, 0}}, {0.45f, {10, 0, 0}}, {1.0f, {0, 0, 0}}});
  keys(attack, LegFR, {{0, {0, 0, 0}}, {0.3f, {-25, 0, 0}}, {0.45f, {10, 0, 0}}, {1.0f, {0, 0, 0}}});
  clips.push_back(attack);
  Clip hit{"hit", false, {}};
  keys(hit, Body, {{0, {0, 0, 0}}, {0.12f, {-6, 0, 8}}, {0.5f, {0, 0, 0}}});
  keys(hit, CHead, {{0, {0, 0, 0}}, {0.12f, {-25, 15, 0}}, {0.5f, {0, 0, 0}}});
  clips.push_back(hit);
  // Dying: it staggers, the legs give way and it rolls onto its side.
  Clip die{"die", false, {}};
  // Keyed on Root, above Body, so the roll takes the head, legs and tail with it.
  keys(die, Root, {{0, {0, 0, 0}}, {0.5f, {5, 0, 15}}, {1.2f, {0, 0, 85}}, {1.5f, {0, 0, 90}}});
  for (int leg : {LegFL, LegFR, LegBL, LegBR}) keys(die, leg, {{0, {0, 0, 0}}, {0.6f, {-30, 0, 0}}, {1.5f, {-15, 0, 0}}});
  keys(die, CHead, {{0, {0, 0, 0}}, {1.5f, {30, 0, 0}}});
  keys(die, Jaw, {{0, {0, 0, 0}}, {1.5f, {20, 0, 0}}});
  Channel drop;
  drop.node = Root;
  // Heights are absolute, starting from the rest height of 1.2. The last one, 0.8, is close to the
  // body's half width of 0.85, which is its half height once it lies on its side.
  drop.positions = {{0, {0, 1.2f, 0}}, {0.5f, {0, 1.0f, 0}}, {1.2f, {0, 0.8f, 0}}, {1.5f, {0, 0.8f, 0}}};
  die.channels.push_back(drop);
  clips.push_back(die);
  return clips;
}

// Skeleton nodes, then one skinned mesh node per body, sharing the skin and the clips.
template <int N>
void addRig(ModelFile& file, const BoneSpec (&bones)[N], const char* skinName) {
  // Call this on an empty file: parents and clips use bone numbers directly as node indices, which
  // holds only when the first bone becomes node 0.
  Skin skin{skinName, {}};
  for (int b = 0; b < N; ++b) {
    Node n;
    n.name = bones[b].name;
    n.parent = bones[b].parent;
    n.position = bones[b].offset;
    skin.joints.push_back(file.addNode(n));
  }
  file.skins.push_back(skin);
}

void addSkinnedBody(ModelFile& file, const std::string& name, MeshBuilder mesh) {
  file.meshes.push_back({name, std::move(mesh)});
  Node n;
  n.name = name;
  n.mesh = static_cast<int>(file.meshes.size()) - 1;
  // Points to the first skin of the file, so addRig must have run before. The node itself stays at
  // the origin without a parent, as the vertices are already in model space.
  n.skin = 0;
  file.addNode(n);
}

}  // namespace

ModelFile humanoidModels() {
  ModelFile file;
  addRig(file, kHumanoid, "Humanoid");
  file.clips = humanoidClips();
  const Color skinTones[4] = {palette::skin, {0.72f, 0.52f, 0.38f}, {0.50f, 0.34f, 0.24f}, {0.93f, 0.78f, 0.66f}};
  const Color black{0.1f, 0.1f, 0.11f}, hairBrown{0.3f, 0.2f, 0.12f}, denim{0.22f, 0.3f, 0.45f};
  // The last colour, meant for hair, is seen as the mask here.
  Outfit gunman{black, black, {0.2f, 0.2f, 0.22f}, {0.08f, 0.08f, 0.08f}, skinTones[0], {0.15f, 0.15f, 0.16f}};
  gunman.mask = true;
  gunman.vest = true;
  Outfit guard{{0.2f, 0.28f, 0.45f}, {0.2f, 0.28f, 0.45f}, {0.15f, 0.17f, 0.25f}, black, skinTones[1], hairBrown};
  guard.cap = true;
  // Sleeves in the skin tone give bare arms.
  Outfit civilian{{0.85f, 0.45f, 0.2f}, skinTones[3], denim, {0.4f, 0.3f, 0.2f}, skinTones[3], hairBrown};
  Outfit walker{{0.3f, 0.6f, 0.5f}, {0.3f, 0.6f, 0.5f}, {0.35f, 0.33f, 0.3f}, {0.9f, 0.9f, 0.9f}, skinTones[2], black};
  addSkinnedBody(file, "Gunman", humanoidBody(gunman));
  addSkinnedBody(file, "Guard", humanoidBody(guard));
  addSkinnedBody(file, "Civilian", humanoidBody(civilian));
  addSkinnedBody(file, "Walker", humanoidBody(walker));
  // The character screen's five heroes.
  const Outfit heroes[5] = {
      {{0.3f, 0.35f, 0.22f}, {0.3f, 0.35f, 0.22f}, {0.28f, 0.3f, 0.2f}, {0.25f, 0.18f, 0.1f}, skinTones[0], hairBrown, false, true},
      {{0.12f, 0.12f, 0.14f}, {0.12f, 0.12f, 0.14f}, {0.12f, 0.12f, 0.14f}, black, skinTones[1], black, true, true},
      {{0.6f, 0.55f, 0.42f}, skinTones[2], {0.45f, 0.4f, 0.3f}, {0.3f, 0.22f, 0.12f}, skinTones[2], black, true, false},
      {{0.15f, 0.25f, 0.55f}, {0.15f, 0.25f, 0.55f}, denim, black, skinTones[3], {0.7f, 0.55f, 0.25f}},
      {{0.55f, 0.1f, 0.1f}, black, black, black, skinTones[0], {0.55f, 0.25f, 0.1f}, false, true},
  };
  // The names count from 1, so the heroes are Character_1 to Character_5.
  for (int i = 0; i < 5; ++i) addSkinnedBody(file, "Character_" + std::to_string(i + 1), humanoidBody(heroes[i]));
  return file;
}

// Built in the same order as the humanoids, skeleton first, but in a file of its own, so that its
// bones also start at node 0.
ModelFile creatureModels() {
  ModelFile file;
  addRig(file, kCreature, "Creature");
  file.clips = creatureClips();
  addSkinnedBody(file, "Creature", creatureBody());
  return file;
}

}  // namespace bv::models
