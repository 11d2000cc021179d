#pragma once
// A chase: sits on the fleeing vehicle, which is caught when the player (on foot, or in the
// level's vehicle) comes within `Dis`. The catch stops the vehicle, hands the player out of
// their vehicle, and completes the mission (at once for gangsters, 3 s later in a pure chase).

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace bv {

class CheckDistance : public Behaviour {
  BV_COMPONENT(CheckDistance, Behaviour)
 public:
  static constexpr float kHelicopterMargin = 50.0f;

  Ref<Transform> Player;      // the player's root, from the level controller
  Ref<Transform> PlayerBike;  // the level's own vehicle
  float Dis = 20.0f;
  Ref<GameObject> Gangsters;  // their children appear at the catch; optional
  Ref<GameObject> Arrow;      // optional
  bool isBusLevel = false;
  Ref<Transform> bus;
  Ref<GameObject> Point;  // optional
  bool isout = false;

  void ChaseComplete();
  void NextMission();

  void start() override;
  void update() override;

  static void reflect(TypeBuilder<CheckDistance>& t);

 private:
  Routine HandOver();
  [[nodiscard]] Transform* playerBody() const;
};

}  // namespace bv
