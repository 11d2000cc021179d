/*
 * Finds the agent's Health and passes hits to it with this box's multiplier. Before forwarding, it
 * works out where the box stands relative to the agent, because Health must know whether the same
 * message will reach it again.
 */
#include "platform/kits/tactical_hit_box.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"

namespace bv::kits {

Health* HitBox::agent() {
  // The result is stored in the public reference, so the parents are searched again only while it
  // is empty.
  if (!health) health = Ref<Health>(gameObject().getComponentInParent<Health>(true));
  return health.get();
}

bool HitBox::ignoresPlayerShots() {
  Health* h = agent();
  return h && (h->onPlayerTeam() || h->invincible());
}

void HitBox::Damage(float amount) {
  Health* h = agent();
  if (!h) return;
  // When the agent is on a parent, the same message goes on up to it after this call.
  const GameObject* agentObject = &h->gameObject();
  // Stays Elsewhere when the assigned Health is on neither this object nor a parent; Health then
  // expects no repeat of the message.
  Health::HitBoxPlace place = Health::HitBoxPlace::Elsewhere;
  if (&gameObject() == agentObject) {
    place = Health::HitBoxPlace::OnAgent;
  } else {
    for (const GameObject* o = gameObject().parentObject(); o; o = o->parentObject()) {
      if (o == agentObject) place = Health::HitBoxPlace::BelowAgent;
    }
  }
  h->takeHitBoxDamage(amount, damageMultiplier, place);
}

void HitBox::reflect(TypeBuilder<HitBox>& t) {
  t.field("health", &HitBox::health)
      .field("damageMultiplier", &HitBox::damageMultiplier)
      .method("Damage", &HitBox::Damage);
}

}  // namespace bv::kits
