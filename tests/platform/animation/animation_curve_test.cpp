/*
 * Checks how AnimationCurve turns keys into values, keeps them in time order and passes through
 * scene data. The first two tests build curves in code and compare evaluate() with values worked
 * out by hand. The last one loads a small component with a curve from JSON, copies its object and
 * tries data that must be refused. A key is written as time, value, incoming slope and outgoing
 * slope.
 */
#include "animation_test_support.h"
#include "platform/animation/animation_curve.h"

#include <cmath>
#include <limits>

namespace bv::animation::test {
namespace {

// A light flicker drawn as a curve, as a designer would set it on a scene object.
class Flicker : public Behaviour {
  BV_COMPONENT(Flicker, Behaviour)
 public:
  AnimationCurve curve;
  // Registering the field under "curve" is what lets scene data fill it by that name.
  static void reflect(TypeBuilder<Flicker>& t) { t.field("curve", &Flicker::curve); }
};

TEST(AnimationCurveTest, EvaluatesBetweenKeysAndHoldsTheEndValuesOutside) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Rises 0 → 1 over [0, 1] leaving with slope 2, then falls to 0.5 at 3 with flat ends.
  AnimationCurve hill({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f},
                       {3.0f, 0.5f, 0.0f, 0.0f}});
  struct Case {
    const char* what;
    AnimationCurve curve;
    float time;
    float expected;
  };
  // The linear curve at 1.5 is a quarter of the way from 1 to 3, so 10 + 0.25 × 10 = 12.5. The
  // ease follows s²(3 - 2s), which at 0.25 is 0.0625 × 2.5 = 0.15625. A single key gives its value
  // at any time, whatever its slopes, and a NaN time gives 0 instead of spreading NaN.
  const Case cases[] = {
      {"no keys", AnimationCurve(), 0.5f, 0.0f},
      {"one key, before", AnimationCurve({{2.0f, 7.0f, 1.0f, 1.0f}}), 0.0f, 7.0f},
      {"one key, after", AnimationCurve({{2.0f, 7.0f, 1.0f, 1.0f}}), 9.0f, 7.0f},
      {"linear, middle", AnimationCurve::linear(1.0f, 10.0f, 3.0f, 20.0f), 1.5f, 12.5f},
      {"linear, before", AnimationCurve::linear(1.0f, 10.0f, 3.0f, 20.0f), -5.0f, 10.0f},
      {"linear, after", AnimationCurve::linear(1.0f, 10.0f, 3.0f, 20.0f), 5.0f, 20.0f},
      {"ease, quarter", AnimationCurve::easeInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.25f, 0.15625f},
      {"ease, half", AnimationCurve::easeInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.5f, 0.5f},
      {"constant", AnimationCurve::constant(0.0f, 1.0f, 0.3f), 0.7f, 0.3f},
      // h00·0 + h10·1·2 + h01·1 at s = 0.5: 0.125·2 + 0.5.
      {"out tangent", hill, 0.5f, 0.75f},
      {"on a middle key", hill, 1.0f, 1.0f},
      // Second segment, span 2, flat ends: smoothstep from 1 to 0.5 at s = 0.5.
      {"second segment", hill, 2.0f, 0.75f},
      {"NaN time", hill, nan, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.expected, c.curve.evaluate(c.time), 1e-5f) << c.what;
  }
}

TEST(AnimationCurveTest, KeysStayInTimeOrderAndAStepAtOneTimeJumps) {
  AnimationCurve curve({{1.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}});
  EXPECT_EQ(0.0f, curve.keys()[0].time);
  // addKey() returns the index at which the key landed: 2 for a key after both others, then 1 for
  // one placed between times 0 and 1.
  EXPECT_EQ(2, curve.addKey(2.0f, 0.0f));
  EXPECT_EQ(1, curve.addKey(0.5f, 4.0f));
  EXPECT_NEAR(4.0f, curve.evaluate(0.5f), 1e-6f);
  // A second key at an existing time goes after it: the curve jumps there.
  AnimationCurve step = AnimationCurve::constant(0.0f, 1.0f, 0.0f);
  EXPECT_EQ(2, step.addKey(1.0f, 5.0f));
  step.addKey(2.0f, 5.0f);
  // Just before time 1 the first of the two keys there still counts; at time 1 itself the later
  // one does, so the value goes from 0 to 5 without a ramp.
  EXPECT_NEAR(0.0f, step.evaluate(0.999f), 1e-4f);
  EXPECT_NEAR(5.0f, step.evaluate(1.0f), 1e-6f);
  EXPECT_NEAR(5.0f, step.evaluate(1.5f), 1e-6f);
}

TEST_F(AnimationTest, CurveComesFromSceneDataSortedAndIsCopiedWithItsObject) {
  // The type must be registered before the load, since the scene names it as text.
  registerType<Flicker>();
  Json scene = Json::parse(R"({"objects": [{"name": "Lamp", "components": [
      {"type": "Flicker", "curve": {"keys": [
        {"time": 1, "value": 2}, {"time": 0, "value": 0, "outTangent": 2}]}}]}]})");
  ASSERT_TRUE(runtime.loadSceneJson(scene, "lamp.json"));
  GameObject* lamp = runtime.find("Lamp");
  ASSERT_NE(nullptr, lamp);
  const AnimationCurve& curve = lamp->getComponent<Flicker>()->curve;
  ASSERT_EQ(2, curve.length());
  EXPECT_EQ(0.0f, curve.keys()[0].time);
  // The slope belongs to the key at time 0, which comes second in the data, so this shows that
  // sorting moves whole keys and not just their times.
  EXPECT_EQ(2.0f, curve.keys()[0].outTangent);
  EXPECT_NEAR(2.0f, curve.evaluate(1.0f), 1e-6f);

  GameObject& copy = runtime.instantiate(*lamp);
  // Compared between the keys, where the result depends on the slopes as well as the values, so a
  // copy that lost its slopes would differ.
  EXPECT_NEAR(curve.evaluate(0.3f), copy.getComponent<Flicker>()->curve.evaluate(0.3f), 1e-6f);

  Json broken = Json::parse(R"({"objects": [{"name": "Bad", "components": [
      {"type": "Flicker", "curve": {"keys": [{"time": "soon"}]}}]}]})");
  // A time given as text makes the whole scene load fail instead of being read as 0.
  EXPECT_FALSE(runtime.loadSceneJson(broken, "bad.json"));
}

}  // namespace
}  // namespace bv::animation::test
