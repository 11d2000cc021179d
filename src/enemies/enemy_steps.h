#pragma once
// Small steps the enemies share: animator parameters on an optional animator, the chase
// destination, the next patrol point.

#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace bv::enemies {

inline void setBool(const Ref<animation::Animator>& animator, const char* name, bool value) {
  if (animation::Animator* a = animator.get()) a->setBool(name, value);
}

inline void setTrigger(const Ref<animation::Animator>& animator, const char* name) {
  if (animation::Animator* a = animator.get()) a->setTrigger(name);
}

// Keeps an agent heading for a moving target. A new path is asked for only when the target
// has moved more than this from the destination last set: path searches are the costly part
// of navigation, and a destination this close walks the same way.
inline constexpr float kRepathDistance = 0.5f;

class ChaseDestination {
 public:
  void follow(navigation::NavMeshAgent& agent, Vector3 target) {
    if (set_ && Vector3::distance(target, last_) <= kRepathDistance) return;
    if (agent.setDestination(target)) {
      last_ = target;
      set_ = true;
    }
  }
  // The next destination set elsewhere (a patrol point) ends the chase's claim.
  void forget() { set_ = false; }

 private:
  Vector3 last_;
  bool set_ = false;
};

// Sends the agent to points[destPoint] and advances destPoint cyclically. A designer index
// outside the list is wrapped into it first; an empty list leaves the agent as it is.
inline void goToNextPoint(navigation::NavMeshAgent* agent, const std::vector<Ref<Transform>>& points,
                          int& destPoint) {
  if (points.empty()) return;
  const int count = static_cast<int>(points.size());
  destPoint = ((destPoint % count) + count) % count;
  if (const Transform* point = points[static_cast<size_t>(destPoint)].get(); point && agent) {
    agent->setDestination(point->position());
  }
  destPoint = (destPoint + 1) % count;
}

}  // namespace bv::enemies
