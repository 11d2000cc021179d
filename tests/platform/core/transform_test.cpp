/*
 * Checks how a transform's world position and rotation derive from its own local values and the
 * parents above it. Small hierarchies are built in a fresh Runtime, which hands out the objects as
 * references, and hand-computed poses are compared with the results. The cases cover conversion
 * both ways between local and world space, reparenting, inactive parents, version counters for
 * kept world values, and quaternion normalisation. Steps within a test build on the pose left by
 * the previous ones, so reordering them changes the expected numbers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/core/runtime.h"

namespace bv {
namespace {

// Compares per component, so rounding from chained rotations does not fail a test. A mismatch is
// reported at these lines, not at the caller's.
void expectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldValuesFollowTheParentChain) {
  Runtime runtime;
  Transform& parent = runtime.createObject("P").transform();
  Transform& child = runtime.createObject("C", &parent).transform();
  parent.setPosition({10, 0, 0});
  parent.setRotation(Quaternion::euler(0, 90, 0));
  parent.setLocalScale({2, 2, 2});
  child.setLocalPosition({0, 0, 1});
  // Scale applies first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the 90
  // degree yaw turns +Z into +X, and adding (10, 0, 0) gives 12.
  expectNear(child.position(), {12, 0, 0});
  expectNear(child.forward(), Vector3::right());
  expectNear(parent.inverseTransformPoint(child.position()), {0, 0, 1});
  expectNear(parent.transformDirection(Vector3::forward()), Vector3::right());
  expectNear(parent.inverseTransformDirection(Vector3::right()), Vector3::forward());
  child.setPosition({10, 0, 4});
  // The inverse path: the world offset (0, 0, 4) turns back by 90 degrees to (-4, 0, 0), and
  // dividing by the scale of 2 gives -2.
  expectNear(child.localPosition(), {-2, 0, 0});
  child.lookAt(Vector3{10, 0, 100});
  expectNear(child.forward(), Vector3::forward());
}

TEST(Transform, ReparentingWithAndWithoutKeepingTheWorldPose) {
  Runtime runtime;
  Transform& a = runtime.createObject("A").transform();
  Transform& b = runtime.createObject("B").transform();
  Transform& item = runtime.createObject("Item").transform();
  a.setPosition({5, 0, 0});
  item.setPosition({1, 1, 1});
  item.setParent(&a);  // keeps its world position
  expectNear(item.position(), {1, 1, 1});
  expectNear(item.localPosition(), {-4, 1, 1});
  item.setParent(&b, false);  // keeps its local values
  expectNear(item.position(), {-4, 1, 1});
  EXPECT_EQ(runtime.find("B/Item"), &item.gameObject());
  a.setParent(&item);
  // The chain is now b, item, a from the top down, so putting b under a would close a loop. The
  // call leaves b a root.
  b.setParent(&a);  // would be a cycle: refused
  EXPECT_EQ(b.parent(), nullptr);
  item.rotate(Vector3{0, 90, 0});
  expectNear(item.forward(), Vector3::right());
  item.rotate(Vector3::up(), -90, Space::World);
  expectNear(item.forward(), Vector3::forward());
}

TEST(Transform, ReparentingUnderAnInactiveParentSwitchesTheObjectOff) {
  Runtime runtime;
  GameObject& off = runtime.createObject("Off");
  off.setActive(false);
  GameObject& thing = runtime.createObject("Thing");
  thing.transform().setParent(&off.transform());
  EXPECT_FALSE(thing.activeInHierarchy());
  EXPECT_EQ(runtime.find("Thing"), nullptr);
  EXPECT_EQ(runtime.findIncludingInactive("Off/Thing"), &thing);
}

// World values are kept between calls: every change that moves a transform, its parent or
// anything above it must show at once below it, and move the versions a mirror compares.
TEST(Transform, KeptWorldValuesFollowEveryChangeAboveThem) {
  Runtime runtime;
  Transform& root = runtime.createObject("Root").transform();
  Transform& middle = runtime.createObject("Middle", &root).transform();
  Transform& leaf = runtime.createObject("Leaf", &middle).transform();
  Transform& other = runtime.createObject("Other").transform();
  leaf.setLocalPosition({0, 0, 1});
  struct Step {
    const char* what;
    std::function<void()> change;
    Vector3 leafPosition;
  };
  // Each step starts from the pose the previous one left. For example, turning the root swings the
  // leaf's offset of (2, 0, 0) to (0, 0, -2), giving (10, 0, -2), and the last step takes 10 off
  // x, from 1 to -9.
  const Step steps[] = {
      {"root moved", [&] { root.setPosition({10, 0, 0}); }, {10, 0, 1}},
      {"middle turned", [&] { middle.setLocalRotation(Quaternion::euler(0, 90, 0)); }, {11, 0, 0}},
      {"root scaled", [&] { root.setLocalScale({2, 2, 2}); }, {12, 0, 0}},
      {"root turned in place", [&] { root.rotate({0, 90, 0}); }, {10, 0, -2}},
      {"middle moved under another parent, keeping its local pose",
       [&] { middle.setParent(&other, false); }, {1, 0, 0}},
      {"new parent moved", [&] { other.translate({0, 5, 0}, Space::World); }, {1, 5, 0}},
      {"back under the root, keeping the world pose", [&] { middle.setParent(&root); }, {1, 5, 0}},
      {"the root moved again", [&] { root.setPosition({0, 0, 0}); }, {-9, 5, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    std::uint32_t before = leaf.version();
    (void)leaf.position();  // the kept values are current before the change
    step.change();
    EXPECT_NE(leaf.version(), before);
    expectNear(leaf.position(), step.leafPosition);
    // Transforming the origin yields the matrix's translation, so matrix and position must agree
    // after each change.
    expectNear(leaf.localToWorldMatrix().multiplyPoint3x4({}), step.leafPosition);
  }
  // A sibling's change leaves the leaf's version alone.
  Transform& sibling = runtime.createObject("Sibling", &root).transform();
  // Read after the sibling is created, so that only the sibling's move lies between the two
  // readings.
  std::uint32_t before = leaf.version();
  sibling.setLocalPosition({3, 3, 3});
  EXPECT_EQ(leaf.version(), before);
}

TEST(Transform, UnitRotationsAreKeptAsGivenOthersAreNormalised) {
  Runtime runtime;
  Transform& t = runtime.createObject("T").transform();
  const Quaternion unit = Quaternion::euler(10, 20, 30);
  t.setLocalRotation(unit);
  const Quaternion stored = t.localRotation();
  EXPECT_EQ(std::memcmp(&unit, &stored, sizeof unit), 0) << "a unit rotation is stored bit for bit";
  // Length 2 is far from unit, so this one is divided by its length and w becomes 1.
  t.setLocalRotation({0, 0, 0, 2});
  Quaternion q = t.localRotation();
  EXPECT_FLOAT_EQ(q.w, 1.0f);
  // Many small turns stay unit.
  for (int i = 0; i < 10000; ++i) t.rotate({0.37f, 0.11f, 0.05f});
  // The dot product of a quaternion with itself is its squared length, so drift over the 10000
  // turns would show here.
  EXPECT_NEAR(Quaternion::dot(t.localRotation(), t.localRotation()), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace bv
