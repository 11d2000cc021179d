/*
 * Prepares one ray a frame and casts it on demand. update aims the object and stores the ray, fwrd
 * and a preview hit; fire then runs singleRay on the stored ray once per projectile, and each cast
 * refills the shared hit that creatureHit and the effects read. A shot's handedOver flag travels
 * by reference through all its rays, so the last objective is handed over once. Voices, and the
 * score of that last hit, come later through methods invoked by name. fireMelee stands apart with
 * its own ray and result.
 */
#include "combat/raycastfire.h"

#include "combat/hit_feedback.h"
#include "combat/shot_noise.h"
#include "combat/tactical_hits.h"
#include "combat/weaponselector.h"
#include "level/level_manager.h"
#include "level/links/hunted_creature.h"
#include "level/links/shot_target.h"
#include "platform/kits/tactical_health.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/random_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/render/renderer.h"
#include "platform/tween/tweener.h"

namespace bv {

namespace {
constexpr float kPulseScale = 1.5f;
constexpr float kPulseTime = 0.15f;

// For a head hit box the creature is looked for up the parents; a body hit counts only when the
// creature is on the hit object itself.
HuntedCreature* creatureOn(GameObject& object, bool orParents) {
  return orParents ? object.getComponentInParent<HuntedCreature>() : object.getComponent<HuntedCreature>();
}

GameObject* objectOf(HuntedCreature* creature) {
  auto* component = dynamic_cast<Component*>(creature);
  return component ? &component->gameObject() : nullptr;
}

void tellLevel(LevelManager* level, const char* operation) {
  if (level) level->gameObject().sendMessage(operation);
}

// Someone a shot can hurt, and whether they lived when it was taken.
struct ShotVictim {
  bool found = false;
  bool alive = false;
};

// The first kind found wins, in this order, wherever in the parents it sits. It is asked both
// before and after the damage, so it has to read the state afresh.
ShotVictim victimOf(GameObject& target) {
  if (auto* creature = target.getComponentInParent<HuntedCreature>()) return {true, creature->isAlive()};
  if (auto* person = target.getComponentInParent<ShotTarget>()) return {true, person->isAlive()};
  if (auto* agent = target.getComponentInParent<kits::Health>()) return {true, !agent->isDead()};
  return {};
}

// The hit marker: a kill when the shot ended a life, a head shot by the head's hit box or tag.
void markHit(Runtime& runtime, GameObject& target, ShotVictim before) {
  if (!before.found || !before.alive) return;
  HitFeedback* hud = HitFeedback::Instance(runtime);
  if (!hud) return;
  // Asked again after the damage: alive before and dead now is a kill, which outranks a head shot.
  // A body already dead before the shot returned above without a marker.
  ShotVictim after = victimOf(target);
  bool head = target.getComponent("EnemyHitBox") != nullptr || target.compareTag("Head");
  hud->shotLanded(after.found && !after.alive ? ShotResult::Kill : head ? ShotResult::Head : ShotResult::Body);
}
}  // namespace

void raycastfire::onEnable() {
  inventory_ = runtime().findObjectOfType<weaponselector>();
  noise_ = Ref<ShotNoise>(getComponentInParent<ShotNoise>());
}

// Tilts forward by two independent offsets. With a spread of 0.1 each axis strays up to 0.1 per
// unit of distance, about 5.7 degrees, and both at their limit about 8. Normalizing keeps the
// result a pure direction.
Vector3 raycastfire::spreadDirection(float spread) {
  auto& random = runtime().service<kits::RandomSource>();
  float a = random.range(-spread, spread);
  float b = random.range(-spread, spread);
  Transform& self = transform();
  return (self.forward() + self.up() * a + self.right() * b).normalized();
}

void raycastfire::update() {
  if (object1) transform().lookAt(object1->position());
  fwrd = transform().forward();
  ray = {transform().position(), spreadDirection(inaccuracy)};
  hit = {};
  if (!inventory_ || !inventory_->AIM) return;
  Physics::of(*this).raycast(ray.origin, ray.direction, hit, range, mask);
}

int raycastfire::boundedProjectiles(const Behaviour& owner, int count) {
  if (count <= kMaxProjectiles) return count;
  owner.logWarning(owner.gameObject().name() + ": projectilecount " + std::to_string(count) + " is more than " + std::to_string(kMaxProjectiles) +
                   " rays a shot; firing " + std::to_string(kMaxProjectiles));
  return kMaxProjectiles;
}

void raycastfire::fire() {
  if (runtime().time().timeScale() < 0.1f) return;
  if (ShotNoise* noise = noise_.get()) noise->Heard();
  bool handedOver = false;
  // Stored back, so a count that is too high warns on the first shot and not on each one after.
  projectilecount = boundedProjectiles(*this, projectilecount);
  for (int i = 0; i < projectilecount; ++i) singleRay(handedOver);
}

void raycastfire::singleRay(bool& handedOver) {
  pulseCrosshair();
  if (!Physics::of(*this).raycast(ray.origin, ray.direction, hit, range, mask)) return;
  GameObject& target = *hit.gameObject();
  if (Rigidbody* body = hit.rigidbody()) body->addForceAtPosition(fwrd * force, hit.point);
  // Has to be taken before the damage is sent, which may kill; markHit compares the two states at
  // the end.
  const ShotVictim victim = victimOf(target);
  target.sendMessageUpwards("Damage", damage);
  drawTracer(hit.point);

  // Push, damage message and tracer have already been dealt with by now; what such a hit box goes
  // without is the creature's score, the impact effect and the marker.
  if (hitBoxIgnoresPlayerShots(target)) return;
  if (target.compareTag("MachineGun") && hitBoxAgentAlive(target)) {
    if (Transform* first = target.transform().getChild(0)) first->gameObject().setActive(true);
    if (auto* look = target.getComponent<render::Renderer>()) look->setEnabled(false);
  }
  // Runs before markHit, so damage dealt by TakeDamage also counts toward a kill marker.
  if (target.compareTag("Flesh")) creatureHit(handedOver);
  // There are two ways to show nothing: a null pointer for a surface that wants no effect, and an
  // empty Ref for an effect that is not set.
  if (const Ref<GameObject>* effect = impactFor(target.tag(), victim.found); effect && *effect) {
    placeImpact(**effect, hit);
  }
  markHit(runtime(), target, victim);
}

void raycastfire::pulseCrosshair() {
  if (!inventory_ || !inventory_->AIM) return;
  Transform& aim = inventory_->AIM->transform();
  auto& tweener = runtime().service<tween::Tweener>();
  tweener.cancel(aim);  // a new shot restarts the pulse
  tween::TweenOptions back;
  Ref<Transform> aimRef(&aim);
  tween::Tweener* tweens = &tweener;
  back.onComplete = [tweens, aimRef] {
    if (aimRef) tweens->scaleTo(*aimRef, Vector3::one(), kPulseTime);
  };
  // The pulse aims at absolute scales, 1.5 in 0.15 seconds and back to 1 in another 0.15, so
  // restarts cannot pile up into an ever larger crosshair.
  tweener.scaleTo(aim, Vector3::one() * kPulseScale, kPulseTime, tween::Ease::Linear, back);
}

void raycastfire::drawTracer(Vector3 to) {
  if (!tracer) return;
  GameObject& copy = runtime().instantiate(*tracer, transform().position(), transform().rotation());
  runtime().destroy(&copy, tracerLifetime);
  if (auto* line = copy.getComponentInChildren<render::LineRenderer>()) {
    Vector3 from = currentmuzzle ? currentmuzzle->position() : transform().position();
    line->useWorldSpace = true;
    line->setPositions({from, to});
  }
}

// By the surface's tag. Creatures and people bleed whatever their tag (the creature's "Flesh", a
// guard's "Enemy", an untagged civilian), and a surface with none of the tags below (a road,
// the ground) shows the plain puff: a hit that shows nothing reads as a miss.
const Ref<GameObject>* raycastfire::impactFor(const std::string& tag, bool someone) const {
  // Comes before the someone test, so a manned gun gets no blood either.
  if (tag == "MachineGun") return nullptr;  // the gun shows its own damage
  if (someone || tag == "Flesh" || tag == "HitBox") return &impactblood;
  if (tag == "Wood") return &impactwood;
  if (tag == "water") return &impactwater;
  if (tag == "concrete") return &impactconcrete;
  if (tag == "nodecal") return &impactnodecal;
  if (tag == "metal") return &impactmetal;
  if (tag == "glass") return &impactglass;
  return &impactnormal;
}

// Up along the surface normal, turned at random about its own up, stuck to what was hit, and
// removed after its lifetime.
void raycastfire::placeImpact(const GameObject& effect, const RaycastHit& where) {
  int turn = runtime().service<kits::RandomSource>().range(-90, 90);
  // The right factor applies first: a spin about the effect's own up, then the tilt onto the
  // normal. Swapped, the spin would be about world up and could turn the effect off the surface.
  Quaternion rotation = Quaternion::fromToRotation(Vector3::up(), where.normal) *
                        Quaternion::angleAxis(static_cast<float>(turn), Vector3::up());
  GameObject& copy = runtime().instantiate(effect, where.point, rotation);
  if (Transform* surface = where.transform()) copy.transform().setParent(surface, true);
  runtime().destroy(&copy, impactLifetime);
}

// A creature hit: a collider with an "EnemyHitBox" is its head. The last objective creature hands
// over to the bullet camera once per shot, however many projectiles hit it.
void raycastfire::creatureHit(bool& handedOver) {
  GameObject& target = *hit.gameObject();
  bool head = target.getComponent("EnemyHitBox") != nullptr;
  HuntedCreature* creature = creatureOn(target, head);
  if (!creature) return;
  LevelManager* level = levelManager();
  // Read before TakeDamage, so this hit cannot change its own branch. At 1 the voice and the score
  // wait 7 seconds for the flight, and the shot's further rays return without calling TakeDamage
  // again.
  if (level && level->Objectives == 1) {
    if (handedOver) return;
    handedOver = true;
    lastShotCreature_ = Ref<GameObject>(objectOf(creature));
    invoke(head ? "HeadShotTime" : "BodyShotTime", kLastShotReportDelay);
    creature->TakeDamage(hit.point);
    return;
  }
  invoke(head ? "HeadShotSound" : "BodyShotSound", kVoiceDelay);
  if (head) {
    creature->HeadShotScore();
  } else {
    creature->BodyShotScore();
  }
  creature->TakeDamage(hit.point);
}

// Looked up once a frame: a scene without a level controller would be searched on every ray.
LevelManager* raycastfire::levelManager() {
  int frame = runtime().time().frameCount();
  // levelLookupFrame_ starts at -1, so the first call looks up; a null result is kept for the
  // frame as well.
  if (levelLookupFrame_ != frame) {
    levelLookupFrame_ = frame;
    level_ = Ref<LevelManager>(LevelManager::Instance(runtime()));
  }
  return level_.get();
}

void raycastfire::HeadShotSound() { tellLevel(levelManager(), "HeadShot"); }
void raycastfire::BodyShotSound() { tellLevel(levelManager(), "BodyShot"); }

// The score of the bullet camera's shot goes to the creature that was shot, if it still exists.
void raycastfire::HeadShotTime() {
  tellLevel(levelManager(), "HeadShot");
  // objectOf stored the very object that carries the creature, so no search of the parents is
  // needed, even for a head shot.
  if (HuntedCreature* creature = lastShotCreature_ ? lastShotCreature_->getComponent<HuntedCreature>() : nullptr) {
    creature->HeadShotScore();
  }
}

void raycastfire::BodyShotTime() {
  tellLevel(levelManager(), "BodyShot");
  if (HuntedCreature* creature = lastShotCreature_ ? lastShotCreature_->getComponent<HuntedCreature>() : nullptr) {
    creature->BodyShotScore();
  }
}

// Uses a local result, so hit and ray keep the gun's values. A spread of 0.1 over a reach of 3
// strays by at most about 0.3 on each axis. No noise, tracer or hit marker goes with a strike.
void raycastfire::fireMelee() {
  RaycastHit strike;
  Vector3 direction = spreadDirection(kMeleeSpread);
  if (!Physics::of(*this).raycast(transform().position(), direction, strike, kMeleeRange, mask)) return;
  GameObject& target = *strike.gameObject();
  if (Rigidbody* body = strike.rigidbody()) {
    body->addForceAtPosition(transform().forward() * kMeleeForce, strike.point);
  }
  target.sendMessageUpwards("Damage", kMeleeDamage);
  const Ref<GameObject>& effect = target.compareTag("flesh") ? impactblood : impactmelee;
  if (effect) placeImpact(*effect, strike);
}

// creatureHit schedules the four voice and score methods by these strings, so renaming one means
// changing both places.
void raycastfire::reflect(TypeBuilder<raycastfire>& t) {
  t.field("force", &raycastfire::force)
      .field("damage", &raycastfire::damage)
      .field("range", &raycastfire::range)
      .field("projectilecount", &raycastfire::projectilecount)
      .field("inaccuracy", &raycastfire::inaccuracy)
      .field("mask", &raycastfire::mask)
      .field("tracer", &raycastfire::tracer)
      .field("tracerLifetime", &raycastfire::tracerLifetime)
      .field("currentmuzzle", &raycastfire::currentmuzzle)
      .field("impactnormal", &raycastfire::impactnormal)
      .field("impactconcrete", &raycastfire::impactconcrete)
      .field("impactwood", &raycastfire::impactwood)
      .field("impactblood", &raycastfire::impactblood)
      .field("impactwater", &raycastfire::impactwater)
      .field("impactmetal", &raycastfire::impactmetal)
      .field("impactglass", &raycastfire::impactglass)
      .field("impactmelee", &raycastfire::impactmelee)
      .field("impactnodecal", &raycastfire::impactnodecal)
      .field("impactLifetime", &raycastfire::impactLifetime)
      .field("object1", &raycastfire::object1)
      .method("fire", &raycastfire::fire)
      .method("fireMelee", &raycastfire::fireMelee)
      .method("HeadShotSound", &raycastfire::HeadShotSound)
      .method("BodyShotSound", &raycastfire::BodyShotSound)
      .method("HeadShotTime", &raycastfire::HeadShotTime)
      .method("BodyShotTime", &raycastfire::BodyShotTime);
}

}  // namespace bv
