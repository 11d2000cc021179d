/*
 * Turns JSON text into typed animation assets, or into the error it must cause, for the tests that
 * derive from the fixture here. Animation events reach the spy by method name through its
 * reflection, so a method must be listed there to be callable.
 */
#pragma once
// Shared by the animation tests: a receiver of animation events that notes each call with
// the frame it came in, and a runtime at 50 frames per second (frames of 0.02 s).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/register_animation_types.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::animation::test {

class EventSpy : public Behaviour {
  BV_COMPONENT(EventSpy, Behaviour)
 public:
  std::vector<std::string> calls;
  void note(const std::string& what) {
    calls.push_back(what + "@" + std::to_string(runtime().time().frameCount()));
  }
  void ColliderEnable() { note("ColliderEnable"); }
  // std::to_string writes six decimals, so 0.5 becomes "0.500000" and the first three characters
  // keep "0.5".
  void SetTimeScale(float t) { note("SetTimeScale(" + std::to_string(t).substr(0, 3) + ")"); }
  void DropBulletPart(int n) { note("DropBulletPart(" + std::to_string(n) + ")"); }
  static void reflect(TypeBuilder<EventSpy>& t) {
    t.method("ColliderEnable", &EventSpy::ColliderEnable)
        .method("SetTimeScale", &EventSpy::SetTimeScale)
        .method("DropBulletPart", &EventSpy::DropBulletPart);
  }
};

class AnimationTest : public ::testing::Test {
 protected:
  // The types are registered here so that a test body can parse clips and controllers at once.
  AnimationTest() {
    registerAnimationTypes();
    registerType<EventSpy>();
    runtime.time().setTargetFrameRate(50);
  }
  // A failed load is reported with its message but does not stop the test, and the caller then
  // gets null.
  template <class A>
  std::shared_ptr<A> asset(const std::string& json) {
    std::string error;
    auto loaded = runtime.assets().fromJson(Json::parse(json), typeOf<A>(), "", error);
    EXPECT_NE(nullptr, loaded) << error;
    return std::static_pointer_cast<A>(loaded);
  }
  // The reverse of asset(): the load must fail, and the message is returned for the caller to
  // examine.
  std::string loadError(const TypeInfo& type, const std::string& json) {
    std::string error;
    EXPECT_EQ(nullptr, runtime.assets().fromJson(Json::parse(json), type, "", error)) << json;
    return error;
  }
  Runtime runtime;
};

}  // namespace bv::animation::test
