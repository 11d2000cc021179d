#pragma once
// WheelCollider: a wheel of the Rigidbody on its object or above. Each fixed step it casts
// down along the body's up axis from its position (plus center) and, on ground, pushes the
// body with its suspension and tyre forces (docs/physics.md). It takes no part in queries
// or contacts. Without a body it does nothing.

#include "platform/core/reflect.h"
#include "platform/physics/collider.h"

namespace bv {

struct JointSpring {
  BV_RECORD(JointSpring)
  float spring = 35000.0f;
  float damper = 4500.0f;
  float targetPosition = 0.5f;  // share of the travel compressed at rest
  static void reflect(TypeBuilder<JointSpring>& t) {
    t.field("spring", &JointSpring::spring)
        .field("damper", &JointSpring::damper)
        .field("targetPosition", &JointSpring::targetPosition);
  }
};

// Tyre grip. Only extremumValue times stiffness is used: the force limit per newton of load.
struct WheelFrictionCurve {
  BV_RECORD(WheelFrictionCurve)
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  static void reflect(TypeBuilder<WheelFrictionCurve>& t) {
    t.field("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .field("extremumValue", &WheelFrictionCurve::extremumValue)
        .field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .field("stiffness", &WheelFrictionCurve::stiffness);
  }
};

struct WheelHit {
  Ref<Collider> collider;
  Vector3 point;
  Vector3 normal;
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  float force = 0.0f;
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
};

class WheelCollider final : public Collider {
  BV_COMPONENT(WheelCollider, Collider)
 public:
  WheelCollider() : Collider(Kind::Wheel) {}

  float mass = 20.0f;              // kept for scene data; the body's mass carries the car
  float wheelDampingRate = 0.25f;  // kept for scene data

  float radius() const { return radius_; }
  void setRadius(float v);
  float suspensionDistance() const { return suspensionDistance_; }
  void setSuspensionDistance(float v);
  Vector3 center() const { return center_; }
  void setCenter(Vector3 v);
  JointSpring suspensionSpring() const { return spring_; }
  void setSuspensionSpring(JointSpring v);
  WheelFrictionCurve forwardFriction() const { return forward_; }
  void setForwardFriction(WheelFrictionCurve v);
  WheelFrictionCurve sidewaysFriction() const { return sideways_; }
  void setSidewaysFriction(WheelFrictionCurve v);

  float motorTorque() const { return motorTorque_; }
  void setMotorTorque(float newtonMetres);
  float brakeTorque() const { return brakeTorque_; }
  void setBrakeTorque(float newtonMetres);
  float steerAngle() const { return steerAngle_; }
  void setSteerAngle(float degrees);

  bool isGrounded() const;
  // False, leaving `hit` as it was, when the wheel is in the air.
  bool getGroundHit(WheelHit& hit) const;
  // Wheel centre and rotation (steer and spin), for the wheel's model.
  void getWorldPose(Vector3& position, Quaternion& rotation) const;
  float rpm() const;

  static void reflect(TypeBuilder<WheelCollider>& t);

 protected:
  physics::ShapeDesc shape() const override { return physics::ShapeDesc::sphere(radius_, center_); }

 private:
  friend class Physics;
  physics::WheelSettings settings() const;
  void settingsChanged();

  float radius_ = 0.5f;
  float suspensionDistance_ = 0.3f;
  Vector3 center_;
  JointSpring spring_;
  WheelFrictionCurve forward_;
  WheelFrictionCurve sideways_;
  float motorTorque_ = 0.0f;
  float brakeTorque_ = 0.0f;
  float steerAngle_ = 0.0f;

  physics::WheelId wheel_;
  Vector3 syncedPosition_;
};

}  // namespace bv
