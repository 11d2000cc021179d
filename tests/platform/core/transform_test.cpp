/*
 * Checks how a transform converts between local and world values, and what reparenting does to its
 * pose, paths and active state. A fresh Runtime in each test creates the objects, so no hierarchy
 * carries over. Poses are set through one space and read back through the other, which exercises
 * the conversion both ways.
 */
#include <gtest/gtest.h>

#include "platform/core/runtime.h"

namespace bv {
namespace {

// Rotations leave float rounding behind, so components are compared within 1e-4 instead of
// exactly.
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
  // Local (0,0,1) is scaled to (0,0,2), turned by the 90 degree yaw to (2,0,0), then moved by the
  // parent's 10 to x = 12.
  expectNear(child.position(), {12, 0, 0});
  expectNear(child.forward(), Vector3::right());
  expectNear(parent.inverseTransformPoint(child.position()), {0, 0, 1});
  expectNear(parent.transformDirection(Vector3::forward()), Vector3::right());
  expectNear(parent.inverseTransformDirection(Vector3::right()), Vector3::forward());
  child.setPosition({10, 0, 4});
  // The world offset (0,0,4) turns back to (-4,0,0) and is halved by the parent's scale.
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
  // The chain is now B, Item, A, so hanging B under A would close a loop.
  a.setParent(&item);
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

}  // namespace
}  // namespace bv
