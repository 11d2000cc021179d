#pragma once
// A coin: the player (or their vehicle) passing picks it up; the level's coins are credited
// to the balance at the level end.

#include "platform/core/component.h"

namespace bv {

class CollectCoin : public Behaviour {
  BV_COMPONENT(CollectCoin, Behaviour)
 public:
  void onTriggerEnter(Collider& other) override;
  static void reflect(TypeBuilder<CollectCoin>& t);
};

}  // namespace bv
