#pragma once
// NavMeshAgent: moves its object over the navigation mesh. The navigation system steps every
// agent once a frame (the animate phase, in scaled game time) and then writes the object's
// position (mesh point + baseOffset up) and, while it turns, its rotation (yaw only).
//
// Contract, beyond NavCrowd's (nav_crowd.h):
// - The agent joins the crowd when the component is enabled on an active object, where the
//   object stands, and leaves it when disabled (a disabled agent neither moves nor pushes;
//   its path is dropped) or destroyed. Settings and isStopped may be set at any time.
// - setDestination is refused (false) while the agent is disabled or no mesh point is near.
// - Moving the object's transform from outside teleports the agent there (onto the mesh),
//   keeping its destination.
// - The object's rotation is read before each step, so rotations set by game code stand
//   until the agent turns towards where it walks.
// Main thread only.

#include "platform/core/component.h"
#include "platform/core/type_info.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/navigation/nav_agent_params.h"
#include "platform/navigation/nav_mesh.h"

namespace bv::navigation {

class NavCrowd;
class NavigationSystem;

class NavMeshAgent : public Behaviour {
  BV_COMPONENT(NavMeshAgent, Behaviour)
 public:
  // Settings (scene fields). Negative or non-finite values are refused with a warning.
  float speed() const { return params_.speed; }
  void setSpeed(float value);
  float angularSpeed() const { return params_.angularSpeed; }
  void setAngularSpeed(float value);
  float acceleration() const { return params_.acceleration; }
  void setAcceleration(float value);
  float stoppingDistance() const { return params_.stoppingDistance; }
  void setStoppingDistance(float value);
  bool autoBraking() const { return params_.autoBraking; }
  void setAutoBraking(bool value);
  float radius() const { return params_.radius; }
  void setRadius(float value);
  float height() const { return params_.height; }
  void setHeight(float value);
  // Height of the object's pivot above the mesh surface.
  float baseOffset() const { return baseOffset_; }
  void setBaseOffset(float value);
  bool updatePosition = true;  // write the object's position each step
  bool updateRotation = true;  // write the object's rotation while the agent turns

  // Path following.
  bool setDestination(Vector3 target);
  Vector3 destination() const;
  bool isStopped() const { return stopped_; }
  void setIsStopped(bool stopped);
  void resetPath();
  // Teleports to the nearest mesh point (placing the object there) and drops the path.
  bool warp(Vector3 position);

  // State after the last step.
  float remainingDistance() const;
  bool pathPending() const;
  bool hasPath() const;
  NavPathStatus pathStatus() const;
  Vector3 velocity() const;
  bool isOnNavMesh() const;
  Vector3 nextPosition() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  static void reflect(TypeBuilder<NavMeshAgent>& t);

 private:
  friend class NavigationSystem;
  NavigationSystem* system() const;
  NavCrowd* crowd() const;
  void setParam(float NavAgentParams::*member, float value, const char* name);
  void pushParams();
  Vector3 meshPoint(Vector3 pivot) const { return pivot - Vector3::up() * baseOffset_; }
  // Around each crowd step.
  void beforeStep(NavCrowd& crowd);
  void afterStep(NavCrowd& crowd);

  NavAgentParams params_;
  float baseOffset_ = 0.0f;
  bool stopped_ = false;
  NavAgentId id_;
  Vector3 written_;          // the pivot position last written (or read)
  Vector3 facingBefore_;     // the agent's facing direction before the step
};

}  // namespace bv::navigation
