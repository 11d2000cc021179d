#pragma once
// The ray firer of the player's guns: prepares each frame the next shot's ray with spread, and on
// `fire` casts it once per projectile: pushes the rigid body hit, sends "Damage" up the hit
// object's parents, draws a tracer, places an impact effect by the surface's tag (blood on
// anyone a shot can hurt, a plain puff on any other surface), and on a hunted
// creature tells a head shot (a collider carrying an "EnemyHitBox") from a body shot, reporting
// it to the level controller and to the creature. The last objective creature's hit hands over to
// the bullet camera once per shot; its score follows the flight 7 seconds later.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/collision.h"
#include "platform/render/ray.h"

namespace bv {

class LevelManager;
class weaponselector;
class ShotNoise;

class raycastfire : public Behaviour {
  BV_COMPONENT(raycastfire, Behaviour)
 public:
  static constexpr float kLastShotReportDelay = 7.0f;
  static constexpr float kVoiceDelay = 0.5f;
  static constexpr float kMeleeRange = 3.0f;
  static constexpr float kMeleeSpread = 0.1f;
  static constexpr float kMeleeForce = 500.0f;
  static constexpr float kMeleeDamage = 50.0f;

  float force = 500.0f;
  float damage = 50.0f;
  float range = 100.0f;
  // Rays per shot, 0..kMaxProjectiles (a shotgun spreads a dozen); more fire kMaxProjectiles,
  // with a warning.
  static constexpr int kMaxProjectiles = 64;
  int projectilecount = 1;
  // The count, or kMaxProjectiles with a warning on the owner when it is more.
  static int boundedProjectiles(const Behaviour& owner, int count);
  float inaccuracy = 0.1f;
  std::uint32_t mask = kDefaultRaycastLayers;
  Ref<GameObject> tracer;  // template with a two-point line renderer
  float tracerLifetime = 0.1f;
  Ref<Transform> currentmuzzle;
  Ref<GameObject> impactnormal;
  Ref<GameObject> impactconcrete;
  Ref<GameObject> impactwood;
  Ref<GameObject> impactblood;
  Ref<GameObject> impactwater;
  Ref<GameObject> impactmetal;
  Ref<GameObject> impactglass;
  Ref<GameObject> impactmelee;
  Ref<GameObject> impactnodecal;
  float impactLifetime = 10.0f;
  Ref<Transform> object1;

  // ---- run-time state
  render::Ray ray;
  RaycastHit hit;
  Vector3 fwrd;

  void fire();
  void fireMelee();
  void HeadShotSound();
  void BodyShotSound();
  void HeadShotTime();
  void BodyShotTime();

  void onEnable() override;
  void update() override;

  static void reflect(TypeBuilder<raycastfire>& t);

 private:
  void singleRay(bool& handedOver);
  void pulseCrosshair();
  void drawTracer(Vector3 to);
  [[nodiscard]] const Ref<GameObject>* impactFor(const std::string& tag, bool someone) const;
  void placeImpact(const GameObject& effect, const RaycastHit& where);
  void creatureHit(bool& handedOver);
  Vector3 spreadDirection(float spread);
  LevelManager* levelManager();

  weaponselector* inventory_ = nullptr;
  Ref<ShotNoise> noise_;  // the player's, heard by the city's people
  Ref<GameObject> lastShotCreature_;  // scored when the bullet camera's flight ends
  Ref<LevelManager> level_;
  int levelLookupFrame_ = -1;
};

}  // namespace bv
