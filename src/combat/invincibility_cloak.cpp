/*
 * Shows invincibility by swapping one material slot of a renderer, and makes the body blink after
 * death. The health callbacks drive both: `onInvincibilityChanged` leads to `SetShader`, `onDied`
 * to the `blink` routine.
 */
#include "combat/invincibility_cloak.h"

#include "combat/tactical_hits.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

void InvincibilityCloak::SetShader(bool isNormal) {
  if (targetRenderer) {
    targetRenderer->setSharedMaterial(isNormal ? normalMaterial : invincibilityMaterial, materialIndex);
  }
}

// Reads the present state, so the look is right before any change is reported.
void InvincibilityCloak::onEnable() { SetShader(!agentInvincible(gameObject())); }

void InvincibilityCloak::onInvincibilityChanged(kits::Health&, bool invincible) { SetShader(!invincible); }

void InvincibilityCloak::onDied(kits::Health&) { SetBlinkingDeath(); }

void InvincibilityCloak::SetBlinkingDeath() { startRoutine(blink(), "blink"); }

Routine InvincibilityCloak::blink() {
  // Counted back from the body's removal: a delay of 10 s and a lead of 2 s would start the
  // blinking after 8 s.
  co_await waitRealtime(agentBodyRemovalDelay(gameObject()) - kBlinkLead);
  float elapsed = 0.0f;
  float sinceToggle = 0.0f;
  while (elapsed < kBlinkTime) {
    co_await nextFrame();
    float dt = runtime().time().deltaTime();
    elapsed += dt;
    sinceToggle += dt;
    if (sinceToggle > kBlinkPeriod && targetRenderer) {
      // Restarts from zero, so each phase lasts longer than one period and a slow frame toggles
      // only once.
      sinceToggle = 0.0f;
      GameObject& look = targetRenderer->gameObject();
      look.setActive(!look.activeSelf());
    }
  }
}

void InvincibilityCloak::reflect(TypeBuilder<InvincibilityCloak>& t) {
  t.field("targetRenderer", &InvincibilityCloak::targetRenderer)
      .field("materialIndex", &InvincibilityCloak::materialIndex)
      .field("normalMaterial", &InvincibilityCloak::normalMaterial)
      .field("invincibilityMaterial", &InvincibilityCloak::invincibilityMaterial)
      .method("SetShader", &InvincibilityCloak::SetShader)
      .method("SetBlinkingDeath", &InvincibilityCloak::SetBlinkingDeath);
}

}  // namespace bv
