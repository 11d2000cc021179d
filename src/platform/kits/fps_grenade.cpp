/*
 * Lets a timer and damage lead to the same explosion routine, which spawns the template and
 * destroys the grenade.
 */
#include "platform/kits/fps_grenade.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/fps_blast.h"

namespace bv::kits {

void FpsGrenade::start() { invoke("Explode", fuse); }

void FpsGrenade::Damage(float /*amount*/) { Explode(); }

void FpsGrenade::Explode() {
  if (exploded_) return;
  // Set before anything is spawned, so a grenade damaged again, perhaps by its own blast, does not
  // explode twice.
  exploded_ = true;
  // Drops the pending fuse call when damage came first.
  cancelInvoke();
  if (explosion) {
    GameObject& blast =
        runtime().instantiate(*explosion, transform().position(), Quaternion::identity());
    // The values are passed right after creation. A template without a `Blast` still appears, just
    // without them.
    if (auto* b = blast.getComponent<Blast>()) b->setBlast(power, radius, damage, playerFired);
  }
  runtime().destroy(&gameObject());
}

void FpsGrenade::reflect(TypeBuilder<FpsGrenade>& t) {
  t.field("explosion", &FpsGrenade::explosion)
      .field("fuse", &FpsGrenade::fuse)
      .field("power", &FpsGrenade::power)
      .field("radius", &FpsGrenade::radius)
      .field("damage", &FpsGrenade::damage)
      .field("playerFired", &FpsGrenade::playerFired)
      .method("Explode", &FpsGrenade::Explode)
      .method("Damage", &FpsGrenade::Damage);
}

}  // namespace bv::kits
