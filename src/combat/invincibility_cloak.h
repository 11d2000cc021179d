#pragma once
// The look of a tactical-AI agent's invincibility and of its death: swaps one material slot of
// `targetRenderer` between the normal and the invincible material as the agent's health component
// reports the flag, and blinks the renderer's object for the last second before the body goes.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/kits/tactical_health.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace bv {

class InvincibilityCloak : public Behaviour, public kits::HealthListener {
  BV_COMPONENT(InvincibilityCloak, Behaviour)
 public:
  static constexpr float kBlinkLead = 1.15f;
  static constexpr float kBlinkTime = 1.0f;
  static constexpr float kBlinkPeriod = 0.05f;

  Ref<render::Renderer> targetRenderer;
  int materialIndex = 0;
  AssetRef<render::Material> normalMaterial;
  AssetRef<render::Material> invincibilityMaterial;

  void SetShader(bool isNormal);
  void SetBlinkingDeath();

  void onEnable() override;
  void onInvincibilityChanged(kits::Health& health, bool invincible) override;
  void onDied(kits::Health& health) override;

  static void reflect(TypeBuilder<InvincibilityCloak>& t);

 private:
  Routine blink();
};

}  // namespace bv
