/*
 * Runs one hand-held gun: aiming, firing, reloading, grenade throws and melee swings. update()
 * works in a fixed order, in which pose() decides whether the gun may fire and the later steps can
 * only take that permission away. Shots go through the `raycastfire` found on `rayfirer`, while
 * ammunition counts and the crosshair go through the player's `weaponselector`. The longer actions
 * are routines that share `isreloading`, `retract`, `canfire` and `canaim` with update(). ready()
 * brings the gun into use, and onDisable() tidies up what was cut short when it is switched off.
 */
#include "combat/generic_shooter.h"

#include <algorithm>

#include "combat/playercontroller.h"
#include "combat/raycastfire.h"
#include "combat/view_shake.h"
#include "combat/weaponselector.h"
#include "level/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/kits/fps_camera_pitch.h"
#include "platform/kits/fps_camera_shake.h"
#include "platform/kits/random_source.h"
#include "platform/math/mathf.h"
#include "platform/math/saturating.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tweener.h"

namespace bv {

namespace {
constexpr float kMuzzleFlashTime = 0.05f;
constexpr float kHeldAxis = 0.1f;

bool held(input::Input& input, const char* name) {
  // A trigger or stick counts as held past a tenth of its travel, so slight drift at rest does
  // nothing.
  return input.getButton(name) || input.getAxis(name) > kHeldAxis;
}

void show(const Ref<Transform>& part, bool shown) {
  if (part) part->gameObject().setActive(shown);
}
}  // namespace

void genericShooter::awake() {
  if (rayfirer) weaponfirer_ = rayfirer->gameObject().getComponent<raycastfire>();
  if (player) playercontrol_ = player->gameObject().getComponent<playercontroller>();
  myanimation_ = getComponent<animation::Animation>();
}

void genericShooter::start() {
  // The magazine size is the number of rounds the gun starts with: a gun set up with 30 rounds
  // reloads to 30. A value set for `clipSize` itself is replaced here.
  clipSize = currentammo;
  // The zoom targets start at the normal view, so update() does not begin by easing the cameras
  // elsewhere.
  nextField = normalFOV;
  weaponnextfield = weaponnormalFOV;
  if (myanimation_) myanimation_->stop();
  ready();
}

void genericShooter::doRetract() { play(hideAnim); }

void genericShooter::doNormal() { ready(); }

void genericShooter::handOverBallistics() {
  // Looks again in case awake() found no firer. Without one the gun still animates and uses up
  // rounds, but no shot is cast.
  if (!weaponfirer_ && rayfirer) weaponfirer_ = rayfirer->gameObject().getComponent<raycastfire>();
  if (!weaponfirer_) return;
  weaponfirer_->inaccuracy = inaccuracy;
  weaponfirer_->damage = damage;
  weaponfirer_->range = range;
  weaponfirer_->force = force;
  // The bounded count is stored back, so the gun and its firer keep the same number.
  projectilecount = raycastfire::boundedProjectiles(*this, projectilecount);
  weaponfirer_->projectilecount = projectilecount;
}

void genericShooter::ready() {
  if (myAudioSource) myAudioSource->stop();
  if (fireAudioSource) fireAudioSource->stop();
  handOverBallistics();
  // Done the first time only, so the selector gets this gun's starting stock once and later
  // showings do not register it again.
  if (firstReady_) {
    firstReady_ = false;
    if (player) inventory_ = player->gameObject().getComponent<weaponselector>();
    if (inventory_) inventory_->InitCurrentWeaponAmmo(ammo);
  }
  if (inventory_) inventory_->showAIM(false);
  // Must come before the reload below, because reload() refuses to start while a clip is playing.
  // `isreloading` is cleared there for the same reason.
  if (myanimation_) myanimation_->stop();
  if (isreloading) {
    // A reload cut short when the gun was put away starts again from its beginning.
    isreloading = false;
    reload();
    return;
  }
  show(clipShell, true);
  playSound(myAudioSource.get(), readySound);
  play(readyAnim);
  canaim = canfire = true;
  if (inventory_) inventory_->showAIM(true);
}

// Gates firing, reloading, throwing and melee. As fire() waits for its own clip to end, the length
// and speed of that clip set the rate of fire. Without an Animation component nothing is ever held
// back here.
bool genericShooter::anyClipPlaying() const { return myanimation_ && myanimation_->isPlaying(); }

void genericShooter::play(const AssetRef<animation::AnimationClip>& clip) {
  if (myanimation_ && clip) myanimation_->play(clip->name);
}

void genericShooter::playSound(audio::AudioSource* source, const AssetRef<audio::AudioClip>& clip) {
  // A missing clip leaves the source as it is; otherwise the new clip replaces what the source was
  // playing.
  if (!source || !clip) return;
  source->loop = false;
  source->volume = 1.0f;
  source->setClip(clip);
  source->play();
}

void genericShooter::update() {
  auto& input = runtime().service<input::Input>();
  float dt = runtime().time().deltaTime();

  // 1. Reload on request.
  if (input.getButton("Reload") && currentammo != clipSize && ammo >= 1) reload();

  // 2. Spread and the two cameras' zoom.
  float d = speed * dt;
  // pose() runs further down, so a change of spread made there reaches the firer on the next
  // update.
  if (weaponfirer_) weaponfirer_->inaccuracy = inaccuracy;
  if (render::Camera* view = render::Camera::main(runtime())) {
    // Each frame closes a part of the remaining gap, so the zoom slows as it nears its target:
    // from 60 towards 40 at 0.02 s the part is 0.04 and the view becomes 59.2.
    view->fieldOfView = mathf::lerp(view->fieldOfView, nextField, 2.0f * dt);
  }
  if (weaponcamera) {
    weaponcamera->fieldOfView = mathf::lerp(weaponcamera->fieldOfView, weaponnextfield, 2.0f * dt);
  }

  // 3. The HUD shows this magazine.
  if (inventory_) inventory_->currentammo = currentammo;

  // 4, 5. Grenade and melee.
  float sinceLoad = runtime().time().timeSinceLevelLoad();
  // The time of the last throw is kept in the selector, not in the gun, so the one-second pause
  // still holds after a change to another gun of the same player.
  if (held(input, "ThrowGrenade") && !anyClipPlaying() && inventory_ && inventory_->grenade >= 1 &&
      canfire && sinceLoad > inventory_->lastGrenade + 1.0f) {
    inventory_->lastGrenade = sinceLoad;
    startRoutine(throwSequence(), "throwSequence");
  }
  if (held(input, "Melee") && !anyClipPlaying() && canfire) {
    startRoutine(meleeSequence(), "meleeSequence");
  }

  // 6, 7. Pose and tilt.
  pose(d, held(input, "Aim"));
  Quaternion tilt = Quaternion::euler(wantedrotation);
  transform().setLocalRotation(Quaternion::slerp(transform().localRotation(), tilt, 3.0f * d));

  // 8. An empty magazine reloads, or clicks when there is nothing left.
  if (currentammo <= 0) {
    if (ammo <= 0) {
      // Has to follow pose(), which allows firing again on each frame the gun is neither retracted
      // nor running. `canreload` stays off until pickAmmo() brings new rounds.
      canfire = canreload = false;
      // The click waits for the source to fall silent; otherwise a held trigger would restart it
      // on every frame.
      if (held(input, "Fire1") && myAudioSource && !myAudioSource->isPlaying()) {
        playSound(myAudioSource.get(), emptySound);
      }
    } else {
      reload();
    }
  }

  // 9 to 11. Crosshair and firing.
  if (isreloading || !canfire) {
    // Returning here also keeps a held trigger from firing during a reload, a throw, a run or with
    // no rounds left.
    if (inventory_) inventory_->showAIM(false);
    return;
  }
  if (inventory_ && weaponnextfield != weaponaimFOV) inventory_->showAIM(true);
  if (held(input, "Fire1") || GameManager::Instance(runtime()).isFire) fire();
}

// Chooses one of three poses, in order of precedence: retracted for a throw or swing, running,
// then normal or aimed. It sets targets and moves one step towards them, so it has to be called
// every frame. The spread changes in the last case only.
void genericShooter::pose(float d, bool aimHeld) {
  Vector3 local = transform().localPosition();
  bool running = playercontrol_ && playercontrol_->running;
  if (retract) {
    canaim = canfire = false;
    // Moves at twice the usual pace, to clear the view for the hand or blade.
    transform().setLocalPosition(Vector3::moveTowards(local, retractPos, 2.0f * d));
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
  } else if (running) {
    canfire = false;
    transform().setLocalPosition(Vector3::moveTowards(local, runposition, d));
    wantedrotation = {runXrotation, runYrotation, 0.0f};
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
  } else {
    canfire = true;
    wantedrotation = Vector3::zero();
    // `canaim` is off during a reload, which brings an aimed gun back to its normal position even
    // with the button held.
    bool aiming = aimHeld && canaim;
    inaccuracy = aiming ? spreadAim : spreadNormal;
    transform().setLocalPosition(
        Vector3::moveTowards(local, aiming ? aimposition : normalposition, d));
    nextField = aiming ? aimFOV : normalFOV;
    weaponnextfield = aiming ? weaponaimFOV : weaponnormalFOV;
  }
}

void genericShooter::fire() {
  // Nothing is fired while time is nearly stopped, as in a pause, or while a clip is still
  // playing.
  if (runtime().time().timeScale() < 0.1f || anyClipPlaying()) return;
  auto& random = runtime().service<kits::RandomSource>();

  Vector3 local = transform().localPosition();
  // Knocks the gun back by 0.01 to 0.05 units; pose() then draws it forward again over the next
  // frames.
  local.z += random.range(-0.05f, -0.01f);
  transform().setLocalPosition(local);

  startRoutine(muzzleFlash(), "muzzleFlash");
  if (weaponfirer_) {
    // The firer may serve several guns, so it is told the current muzzle before each shot.
    weaponfirer_->currentmuzzle = muzzle;
    weaponfirer_->fire();
  }
  if (fireAudioSource && fireSound) {
    // A random pitch from 0.9 to 1.0 keeps repeated shots from sounding identical.
    fireAudioSource->pitch = 0.9f + 0.1f * random.value();
    fireAudioSource->setClip(fireSound);
    fireAudioSource->play();
  }
  if (myanimation_ && fireAnim) {
    myanimation_->setSpeed(fireAnim->name, fireAnimSpeed);
    play(fireAnim);
  }
  currentammo = saturatingAdd(currentammo, -1);
  if (shell) startRoutine(ejectShell(), "ejectShell");
  // Refused while the fire clip started above is playing; step 8 of update() asks again on each
  // frame until the clip has ended.
  if (currentammo <= 0) reload();
}

Routine genericShooter::muzzleFlash() {
  if (muzzlesmoke) {
    if (auto* smoke = muzzlesmoke->gameObject().getComponent<render::ParticleSystem>()) smoke->emit(1);
  }
  if (muzzle) {
    float angle = runtime().service<kits::RandomSource>().range(0.0f, 360.0f);
    Vector3 euler = muzzle->localEulerAngles();
    // Turns the flash about its own axis by a random angle, so that successive flashes look
    // different.
    muzzle->setLocalEulerAngles({euler.x, euler.y, angle});
    muzzle->gameObject().setActive(true);
  }
  if (recoilCamera && !bulletCameraFlying(runtime())) {
    if (auto* pitch = recoilCamera->gameObject().getComponent<kits::FpsCameraPitch>()) pitch->kick(recoilKick);
  }
  co_await wait(kMuzzleFlashTime);
  // Checked again after the wait, because the bullet camera may have taken off in the meantime.
  if (recoilCamera && !bulletCameraFlying(runtime())) {
    if (auto* shake = recoilCamera->gameObject().getComponentInChildren<kits::FpsCameraShake>()) {
      shake->Shake();
    }
  }
  show(muzzle, false);
}

// Spent cases fly off to the right and are removed after their lifetime.
Routine genericShooter::ejectShell() {
  co_await wait(shellejectdelay);
  // The template may have gone during the delay.
  if (!shell) co_return;
  // Without a `shellPos` the case leaves from the gun's own origin.
  Transform& at = shellPos ? *shellPos : transform();
  GameObject& copy = runtime().instantiate(*shell, at.position(), at.rotation());
  runtime().destroy(&copy, shellLifetime);
  // Held by Ref across the frame, since the copy may be removed before the routine goes on.
  Ref<GameObject> spent(&copy);
  co_await nextFrame();
  if (!spent) co_return;
  if (auto* body = spent->getComponent<Rigidbody>()) {
    body->addRelativeForce({60.0f, 70.0f, 0.0f});
    body->addRelativeTorque({500.0f, 20.0f, 800.0f});
  }
  float turn = runtime().service<kits::RandomSource>().range(-90.0f, 90.0f);
  spent->transform().setLocalRotation(transform().localRotation() *
                                      Quaternion::angleAxis(turn, Vector3::up()));
}

void genericShooter::reload() {
  // Keeps two reloads from overlapping and respects a dry gun. Callers may therefore ask on every
  // frame, as update() does.
  if (anyClipPlaying() || !canreload || isreloading) return;
  // Without a reload clip the length is 0 and both sequences wait for no time.
  float length = myanimation_ && reloadAnim ? myanimation_->clipLength(reloadAnim->name) : 0.0f;
  startRoutine(reloadSequence(length), "reloadSequence");
  startRoutine(magazineSequence(length), "magazineSequence");
  playSound(myAudioSource.get(), reloadSound);
  play(reloadAnim);
}

Routine genericShooter::reloadSequence(float length) {
  if (playercontrol_) playercontrol_->canclimb = false;
  // Holds the player to this gun and off ladders until releaseReloadLocks().
  if (inventory_) inventory_->canswitch = false;
  isreloading = true;
  canaim = false;
  co_await wait(length / 2.0f);
  // With a clip of 30 and a stock of 100, 30 rounds are loaded and 70 remain; with a stock of 12,
  // 12 are loaded and none remain. The counts change at half time, so a reload cut short before
  // then has moved no rounds.
  int rounds = std::max(0, std::min(clipSize, ammo));  // a negative clip or stock loads nothing
  currentammo = rounds;  // what was left in the old magazine is dropped
  ammo -= rounds;
  if (inventory_) inventory_->UpdateCurrentWeaponAmmo(ammo);
  co_await wait(length / 2.0f);
  isreloading = false;
  canaim = true;
  releaseReloadLocks();
}

Routine genericShooter::magazineSequence(float length) {
  // The magazine is out of sight for the first half and returns at the moment reloadSequence()
  // loads the rounds.
  show(clipShell, false);
  co_await wait(length / 2.0f);
  show(clipShell, true);
}

// The player may switch and climb again once no reload holds them, also when the gun is put
// away in the middle of one (the reload starts again when it is shown).
void genericShooter::releaseReloadLocks() {
  if (inventory_) inventory_->canswitch = true;
  if (playercontrol_) playercontrol_->canclimb = true;
}

void genericShooter::onDisable() {
  // `isreloading` is left set on purpose: ready() reads it when the gun is shown again and starts
  // the reload anew.
  if (isreloading) releaseReloadLocks();
  // A gun change in the middle of a throw or a knife swing ends its sequence here (the gun is
  // switched off): the gun fires again when it is shown, and the hand is put away.
  if (retract) {
    retract = false;
    canaim = canfire = true;
    show(grenadethrower, false);
    show(meleeweapon, false);
  }
}

Routine genericShooter::throwSequence() {
  canfire = false;
  // While this is set, pose() holds the gun back and keeps firing and aiming off, so it must be
  // cleared on every way out; onDisable() does so if the routine is cut short.
  retract = true;
  float length = 0.0f;
  if (grenadethrower) {
    GameObject& hand = grenadethrower->gameObject();
    hand.setActive(true);
    hand.broadcastMessage("throwstuff");
    // The hand's own clip sets how long the gun stays away; without one the wait is 0.
    if (auto* clip = hand.getComponent<animation::Animation>(); clip && clip->clip) {
      length = clip->clip->length;
    }
  }
  co_await wait(length);
  retract = false;
  canaim = canfire = true;
  show(grenadethrower, false);
}

Routine genericShooter::meleeSequence() {
  // A blade that is already active means a swing is under way, and a second one would end the
  // first too early.
  if (!meleeweapon || meleeweapon->gameObject().activeSelf()) co_return;
  retract = true;
  canfire = false;
  GameObject& blade = meleeweapon->gameObject();
  blade.setActive(true);
  blade.broadcastMessage("melee");
  float length = 0.0f;
  if (auto* clip = blade.getComponent<animation::Animation>(); clip && clip->clip) {
    length = clip->clip->length;
  }
  co_await wait(length);
  retract = false;
  canaim = canfire = true;
  show(meleeweapon, false);
}

// Rounds picked up also let a gun that had run dry reload again.
void genericShooter::pickAmmo(int inventoryAmmo) {
  // The addition stops at the limit of the integer instead of wrapping round to a negative stock.
  ammo = saturatingAdd(ammo, inventoryAmmo);
  if (ammo > 0) canreload = true;
  if (inventory_) inventory_->UpdateCurrentWeaponAmmo(ammo);
}

// Sets the aimed or normal state on request, apart from the Aim button. While the gun is neither
// retracted nor running, pose() sets the same fields on each update, so the button's state then
// takes over.
void genericShooter::aimAt(bool aiming) {
  inaccuracy = aiming ? spreadAim : spreadNormal;
  float duration = speed * runtime().time().deltaTime();
  runtime().service<tween::Tweener>().moveLocal(transform(), aiming ? aimposition : normalposition,
                                                duration);
  nextField = aiming ? aimFOV : normalFOV;
  weaponnextfield = aiming ? weaponaimFOV : weaponnormalFOV;
}

void genericShooter::Aim() { aimAt(true); }
void genericShooter::DisableAim() { aimAt(false); }

void genericShooter::reflect(TypeBuilder<genericShooter>& t) {
  // The firer, the player control and the selector are not registered: they are looked up from
  // `rayfirer` and `player`. Those two must be set for shots to be cast, for the running pose and
  // for the ammunition display.
  t.field("normalposition", &genericShooter::normalposition)
      .field("aimposition", &genericShooter::aimposition)
      .field("retractPos", &genericShooter::retractPos)
      .field("runposition", &genericShooter::runposition)
      .field("runXrotation", &genericShooter::runXrotation)
      .field("runYrotation", &genericShooter::runYrotation)
      .field("speed", &genericShooter::speed)
      .field("aimFOV", &genericShooter::aimFOV)
      .field("normalFOV", &genericShooter::normalFOV)
      .field("weaponaimFOV", &genericShooter::weaponaimFOV)
      .field("weaponnormalFOV", &genericShooter::weaponnormalFOV)
      .field("weaponcamera", &genericShooter::weaponcamera)
      .field("myAudioSource", &genericShooter::myAudioSource)
      .field("fireAudioSource", &genericShooter::fireAudioSource)
      .field("emptySound", &genericShooter::emptySound)
      .field("fireSound", &genericShooter::fireSound)
      .field("readySound", &genericShooter::readySound)
      .field("reloadSound", &genericShooter::reloadSound)
      .field("projectilecount", &genericShooter::projectilecount)
      .field("spreadNormal", &genericShooter::spreadNormal)
      .field("spreadAim", &genericShooter::spreadAim)
      .field("force", &genericShooter::force)
      .field("damage", &genericShooter::damage)
      .field("range", &genericShooter::range)
      .field("fireAnim", &genericShooter::fireAnim)
      .field("reloadAnim", &genericShooter::reloadAnim)
      .field("readyAnim", &genericShooter::readyAnim)
      .field("hideAnim", &genericShooter::hideAnim)
      .field("fireAnimSpeed", &genericShooter::fireAnimSpeed)
      .field("shell", &genericShooter::shell)
      .field("shellPos", &genericShooter::shellPos)
      .field("shellejectdelay", &genericShooter::shellejectdelay)
      .field("shellLifetime", &genericShooter::shellLifetime)
      .field("recoilKick", &genericShooter::recoilKick)
      .field("ammo", &genericShooter::ammo)
      .field("currentammo", &genericShooter::currentammo)
      .field("clipSize", &genericShooter::clipSize)
      .field("muzzle", &genericShooter::muzzle)
      .field("muzzlesmoke", &genericShooter::muzzlesmoke)
      .field("clipShell", &genericShooter::clipShell)
      .field("recoilCamera", &genericShooter::recoilCamera)
      .field("grenadethrower", &genericShooter::grenadethrower)
      .field("meleeweapon", &genericShooter::meleeweapon)
      .field("rayfirer", &genericShooter::rayfirer)
      .field("player", &genericShooter::player)
      .method("doRetract", &genericShooter::doRetract)
      .method("doNormal", &genericShooter::doNormal)
      .method("pickAmmo", &genericShooter::pickAmmo)
      .method("Aim", &genericShooter::Aim)
      .method("DisableAim", &genericShooter::DisableAim);
}

}  // namespace bv
