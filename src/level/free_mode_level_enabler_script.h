#pragma once
// A free-mode mission marker in the city: the player walking in starts the mission template
// it names. Its mini-map item follows the marker being switched on and off.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bv {

class FreeModeLevelEnablerScript : public Behaviour {
  BV_COMPONENT(FreeModeLevelEnablerScript, Behaviour)
 public:
  Ref<GameObject> Level;  // the mission template this marker starts

  void onEnable() override;
  void onDisable() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  static void reflect(TypeBuilder<FreeModeLevelEnablerScript>& t);
};

}  // namespace bv
