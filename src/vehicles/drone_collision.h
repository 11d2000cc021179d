#pragma once
// DroneCollision: on the drone. While it touches an object tagged "Ground" the drone's
// switch button (optional) is shown; when that contact ends it is hidden.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bv {

class DroneCollision : public Behaviour {
  BV_COMPONENT(DroneCollision, Behaviour)
 public:
  static constexpr const char* kGroundTag = "Ground";

  Ref<GameObject> ConvertToRccCarBtn;

  void onCollisionEnter(const Collision& collision) override;
  void onCollisionStay(const Collision& collision) override;
  void onCollisionExit(const Collision& collision) override;

  static void reflect(TypeBuilder<DroneCollision>& t);

 private:
  void show(const Collision& collision, bool shown);
};

}  // namespace bv
