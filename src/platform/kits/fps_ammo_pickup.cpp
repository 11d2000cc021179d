/*
 * Hands ammunition to a matching collider that enters the trigger, then destroys its own object.
 */
#include "platform/kits/fps_ammo_pickup.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"

namespace bv::kits {

void FpsAmmoPickup::onTriggerEnter(Collider& other) {
  if (taken_ || !other.compareTag(playerTag)) return;
  // Set before the broadcast, so a further trigger entry, such as from a second collider with the
  // same tag, gives no more ammunition.
  taken_ = true;
  other.gameObject().broadcastMessage("pickAmmo", amount);
  if (auto* sound = getComponent<audio::AudioSource>()) sound->play();
  runtime().destroy(&gameObject());
}

void FpsAmmoPickup::reflect(TypeBuilder<FpsAmmoPickup>& t) {
  t.field("amount", &FpsAmmoPickup::amount).field("playerTag", &FpsAmmoPickup::playerTag);
}

}  // namespace bv::kits
