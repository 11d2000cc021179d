#pragma once
// AnimatorController: the data of an animator's state machine.
//
//   {"type": "AnimatorController",
//    "parameters": [{"name": "IsMove", "type": "Bool"}, {"name": "Idle", "type": "Int",
//                    "default": 0}, {"name": "vertical", "type": "Float"},
//                   {"name": "IsDie", "type": "Trigger"}],
//    "defaultState": "Walk",
//    "states": [{"name": "Walk", "length": 1.2, "loop": true},
//               {"name": "Attack", "length": 0.8, "speed": 1.5,
//                "events": [{"time": 0.5, "normalized": true, "function": "ColliderEnable"}]},
//               {"name": "Die", "length": 2.0}],
//    "transitions": [{"from": "Walk", "to": "Attack",
//                     "conditions": [{"parameter": "IsMove", "mode": "IfNot"}]},
//                    {"from": "Attack", "to": "Walk", "hasExitTime": true, "exitTime": 1.0},
//                    {"from": "*", "to": "Die", "conditions": [{"parameter": "IsDie"}]}]}
//
// Condition modes: "If" (bool true, trigger set; the default), "IfNot" (bool false),
// "Greater", "Less", "Equals", "NotEqual" (int and float, against "threshold").
// A transition "from": "*" leaves any state. Every reference is checked at load.

#include <array>
#include <string>
#include <vector>

#include "platform/animation/animation_event.h"
#include "platform/core/asset.h"

namespace bv::animation {

enum class ParameterType { Float, Int, Bool, Trigger };
inline std::array<const char*, 4> bvEnumNames(ParameterType) {
  return {"Float", "Int", "Bool", "Trigger"};
}

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
inline std::array<const char*, 6> bvEnumNames(ConditionMode) {
  return {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
}

struct AnimatorParameter {
  BV_RECORD(AnimatorParameter)
  std::string name;
  ParameterType type = ParameterType::Float;
  Value defaultValue;  // "default": false / 0 when absent
  static void reflect(TypeBuilder<AnimatorParameter>& t);
};

struct AnimatorCondition {
  BV_RECORD(AnimatorCondition)
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
  int parameterIndex = -1;  // resolved by prepare()
  static void reflect(TypeBuilder<AnimatorCondition>& t);
};

struct AnimatorState {
  BV_RECORD(AnimatorState)
  std::string name;
  float length = 1.0f;  // seconds of its clip at speed 1
  bool loop = false;
  float speed = 1.0f;
  std::vector<AnimationEvent> events;
  static void reflect(TypeBuilder<AnimatorState>& t);
};

struct AnimatorTransition {
  BV_RECORD(AnimatorTransition)
  static constexpr const char* kAnyState = "*";
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;             // normalised time of the source state
  bool canTransitionToSelf = false;  // for "*" transitions into the current state
  int fromIndex = -1;                // resolved by prepare(); -1 for any state
  int toIndex = -1;
  static void reflect(TypeBuilder<AnimatorTransition>& t);
};

class AnimatorController : public Asset {
  BV_ASSET(AnimatorController, Asset)
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::string defaultState;  // the first state when empty
  std::vector<AnimatorTransition> transitions;

  // Checks the data and resolves names to indices; empty when fine, else what is wrong.
  // Call after building a controller in code (loading calls it).
  std::string prepare();
  bool prepared() const { return prepared_; }

  int parameterIndex(const std::string& name) const;
  int stateIndex(const std::string& name) const;
  int defaultStateIndex() const { return defaultIndex_; }

  std::string afterLoad(const std::filesystem::path& dataRoot) override;
  static void reflect(TypeBuilder<AnimatorController>& t);

 private:
  int defaultIndex_ = -1;
  bool prepared_ = false;
};

}  // namespace bv::animation
