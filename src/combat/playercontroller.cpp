/*
 * Moves the player's capsule once a frame and keeps the player's health. Each update picks one of
 * three steps, ladder, ground or air, to work on moveDirection; off the ladder runningStep then
 * sets its horizontal part, and a single move call applies the result. The ground flag is read
 * before the move to choose the step and again after it for the landing and take-off sounds.
 * Damage and AddHealth change hitpoints from outside, and the next update acts on a death by
 * freezing movement and reporting the loss once.
 */
#include "combat/playercontroller.h"

#include <algorithm>

#include "combat/playerrotate.h"
#include "combat/weaponselector.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/kits/random_source.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace bv {

namespace {
constexpr float kHeadroom = 2.2f;
constexpr float kLandingSoundGap = 0.8f;
constexpr float kMovingFraction = 0.1f;
constexpr float kRunStartForwardSpeed = 0.5f;
}  // namespace

Event& playercontroller::OnHit(Runtime& runtime) {
  return runtime.service<PlayerHealthEvents>().OnHit;
}

void playercontroller::awake() {
  controller_ = Ref<CharacterController>(getComponent<CharacterController>());
  rotatescript_ = getComponent<playerrotate>();
  inventory_ = getComponent<weaponselector>();
}

// ladderStep divides by speed, so it needs a value before runningStep first chooses one.
void playercontroller::start() {
  speed = normalspeed;
  cameranextposition = camerahighposition;
}

void playercontroller::update() {
  auto& input = runtime().service<input::Input>();
  float dt = runtime().time().deltaTime();
  CharacterController* capsule = controller_.get();
  if (!capsule) return;

  // 1. The flat walking frame from the camera's yaw.
  float yaw = mycamera ? mycamera->eulerAngles().y : transform().eulerAngles().y;
  forward_ = Quaternion::euler(0.0f, yaw, 0.0f) * Vector3::forward();
  right_ = {forward_.z, 0.0f, -forward_.x};

  // 2. Stick and the capsule's own velocity in body axes.
  float h = input.getAxisRaw("Horizontal");
  float v = input.getAxisRaw("Vertical");
  localvelocity_ = transform().inverseTransformDirection(capsule->velocity());

  bool grounded = capsule->isGrounded();
  // groundedStep clears canclimb while crouching and neither air nor ladder step changes it, so a
  // player who left the ground crouching does not catch the ladder.
  if (climbladder && !grounded && canclimb) {
    ladderStep(v);
  } else {
    // 4. Walking: any deflection walks at full speed.
    if (inventory_) inventory_->hideweapons = false;
    if (rotatescript_) rotatescript_->climbing = false;
    targetDirection_ = (right_ * h + forward_ * v).normalized();
    targetVelocity_ = targetDirection_;
    if (grounded) {
      groundedStep();
    } else {
      airborneStep(dt);
    }
    runningStep();
  }

  // 8. A dead player does not move.
  if (dead()) return die();
  // Reaching this line means the player is alive, so health restored after a death arms the report
  // for the next one.
  deathReported_ = false;

  eyeHeight(dt);
  capsule->move(moveDirection * dt);
  groundSounds(capsule->isGrounded());

  // 12. Regeneration.
  if (testing && hitpoints < maxhitpoints) hitpoints += regen * dt;
}

// Replaces moveDirection whole, including the vertical part, so fall speed gathered in the air
// does not pull the climber down. runningStep is skipped on a ladder, so speed keeps its last
// value and here only helps to tell whether the climb loop should sound.
void playercontroller::ladderStep(float v) {
  if (inventory_) inventory_->hideweapons = true;
  airTime = 0.0f;
  crouching = false;
  if (myAudioSource) {
    if (localvelocity_.magnitude() / speed >= kMovingFraction) {
      if (myAudioSource->clip() != climbloop) myAudioSource->setClip(climbloop);
      myAudioSource->loop = true;
      if (!myAudioSource->isPlaying()) myAudioSource->play();
    } else {
      myAudioSource->stop();
    }
  }
  // Draws the body toward ladderposition at climbspeed, on top of the climb itself. Within 0.05
  // the pull is dropped, since a full-length unit vector would keep throwing the body across the
  // point.
  Vector3 offset = ladderposition - transform().position();
  addVector_ = offset.magnitude() > 0.05f ? offset.normalized() : Vector3::zero();
  if (rotatescript_) {
    rotatescript_->climbing = true;
    rotatescript_->ladderforward = ladderforward;
  }
  targetDirection_ = (climbdirection * v).normalized() + addVector_;
  moveDirection = targetDirection_ * climbspeed;
}

// Relies on update having checked the capsule. moveDirection.y is written here only by a jump;
// otherwise the vertical speed of the last airborne frame stays in it.
void playercontroller::groundedStep() {
  auto& input = runtime().service<input::Input>();
  float now = runtime().time().time();
  airTime = 0.0f;
  if (input.getButtonDown("Crouch")) crouchcheck();

  canrun = canrun2_ = canclimb = !crouching;
  float height = crouching ? crouchHeight : normalHeight;
  controller_->setHeight(height);
  // A centre at half the height keeps the feet in place: height 2 is centred at 1 and height 1 at
  // 0.5, both with the bottom at 0.
  controller_->setCenter({0.0f, height / 2.0f, 0.0f});
  cameranextposition = crouching ? cameralowposition : camerahighposition;

  // A held button counts, so the timer is what spaces the jumps. airborneStep pushes nextjump on
  // in every frame, which makes the 1.5 seconds run from the end of the flight, not from take-off.
  if (input.getButton("Jump") && nextjump < now) {
    nextjump = now + jumpinterval;
    // Used as an upward speed: 2 against a gravity of 20 is used up after 0.1 seconds in the air.
    moveDirection.y = jumpHeight;
    if (myAudioSource && jumpclip) myAudioSource->playOneShot(jumpclip);
    if (crouching) crouchcheck();
  }
  footsteps(speed > 0.0f && localvelocity_.magnitude() / speed >= kMovingFraction);
}

void playercontroller::footsteps(bool moving) {
  if (!myAudioSource) return;
  audio::AudioSource& source = *myAudioSource;
  if (!moving) return source.pause();
  const AssetRef<audio::AudioClip>& current = source.clip();
  // Exact comparison works because runningStep copies speed straight from these settings.
  if (speed == runspeed) {
    if (current == walkloop || current == crouchloop) source.setClip(runloop);
  } else if (speed == crouchspeed) {
    if (current == walkloop || current == runloop) source.setClip(crouchloop);
  } else if (current != walkloop) {
    source.setClip(walkloop);
  }
  if (!source.isPlaying()) {
    source.loop = true;
    source.play();
  }
}

void playercontroller::airborneStep(float dt) {
  airTime += dt;
  moveDirection.y -= gravity * dt;
  nextjump = runtime().time().time() + jumpinterval;
  if (myAudioSource) myAudioSource->pause();
}

// Writes only x and z, leaving the vertical speed to the ground and air steps. It runs in the air
// too, so the player can steer while falling. With respondstoInput off the player stops walking
// but still falls.
void playercontroller::runningStep() {
  bool fire2 = runtime().service<input::Input>().getButton("Fire2");
  // The forward speed is the capsule's measured one, so a run needs a walk already under way and
  // ends when the body goes sideways or backward.
  running = fire2 && canrun && canrun2_ && localvelocity_.z > kRunStartForwardSpeed;
  speed = running ? runspeed : (crouching ? crouchspeed : normalspeed);
  if (respondstoInput) {
    Vector3 velocity = targetVelocity_ * speed;
    moveDirection.x = velocity.x;
    moveDirection.z = velocity.z;
  } else {
    moveDirection.x = moveDirection.z = 0.0f;
  }
}

void playercontroller::crouchcheck() {
  bool blocked = Physics::of(*this).raycast(transform().position(), Vector3::up(), kHeadroom, mask);
  if (!blocked) crouching = !crouching;
}

// The failure is reported once per death; the frame's movement stays frozen while dead.
void playercontroller::die() {
  if (deathReported_) return;
  deathReported_ = true;
  if (myAudioSource2 && deathSound) myAudioSource2->playOneShot(deathSound);
  GameManager::Instance(runtime()).lose(GameManager::kKilled);
  if (LevelManager* level = LevelManager::Instance(runtime())) level->OnLevelCheck();
}

void playercontroller::eyeHeight(float dt) {
  render::Camera* camera = render::Camera::main(runtime());
  if (!camera) return;
  Transform& eye = camera->transform();
  Vector3 local = eye.localPosition();
  // Covers a share of the remaining gap each frame: with dt 0.05 that is a fifth, so crouching
  // from 1.75 to 0.9 first drops to 1.58. The cap at 1 keeps a frame longer than 0.25 seconds from
  // overshooting.
  local.y = mathf::lerp(local.y, cameranextposition, std::min(4.0f * dt, 1.0f));
  eye.setLocalPosition(local);
}

// Works on changes of the ground flag. prevGrounded_ starts false, so the first grounded frame
// counts as a landing.
void playercontroller::groundSounds(bool grounded) {
  float now = runtime().time().time();
  if (!prevGrounded_ && grounded) {
    bool footstepsOn = myAudioSource && myAudioSource->isPlaying();
    if (!footstepsOn && now > nextcheck_ && myAudioSource2 && landclip) {
      myAudioSource2->playOneShot(landclip);
    }
    nextcheck_ = now + kLandingSoundGap;
  } else if (prevGrounded_ && !grounded && myAudioSource2 && jumpclip) {
    myAudioSource2->playOneShot(jumpclip);
  }
  prevGrounded_ = grounded;
}

void playercontroller::Damage(float damage) {
  if (recoilCamera) recoilCamera->gameObject().sendMessage("dorecoil", damage / 3.0f);
  if (DamageParticals) DamageParticals->play();
  bool footstepsOn = myAudioSource && myAudioSource->isPlaying();
  // Tested before the subtraction, so the hit that kills can still be heard, while hits on a
  // player already below 0 are silent.
  if (!footstepsOn && hitpoints >= 0.0f) playHurtSound();
  hitpoints -= damage;
  if (LevelManager* level = LevelManager::Instance(runtime())) {
    if (level->Game_Elements.healthBar) {
      level->Game_Elements.healthBar->setFillAmount(hitpoints > 0.0f ? hitpoints / maxhitpoints
                                                                     : 0.0f);
    }
  }
  // Not a 0 to 1 share like the bar above: 450 hitpoints of 900 give 4.5 here and 0.5 there, and
  // this value can go below 0.
  OnHit(runtime()).invoke(hitpoints / 100.0f, &runtime().log());
}

// Entry 0 holds the sound played last, so the same one never plays twice in a row. With a
// single sound that one plays; with none, nothing does.
void playercontroller::playHurtSound() {
  if (!myAudioSource2 || hurtsounds.empty()) return;
  auto& random = runtime().service<kits::RandomSource>();
  int count = static_cast<int>(hurtsounds.size());
  int a = count >= 2 ? random.range(1, count) : 0;
  AssetRef<audio::AudioClip> clip = hurtsounds[static_cast<size_t>(a)];
  myAudioSource2->setClip(clip);
  myAudioSource2->pitch = 0.9f + 0.1f * random.value();
  myAudioSource2->play();
  // The played clip trades places with entry 0: from A, B, C with a = 2, C plays and the list
  // becomes C, B, A, so the next draw, which starts at entry 1, cannot pick C.
  hurtsounds[static_cast<size_t>(a)] = hurtsounds[0];
  hurtsounds[0] = clip;
}

// Lifting hitpoints above 0 also revives a dead player, since update tests the value afresh each
// frame.
void playercontroller::AddHealth(int amount) {
  hitpoints += static_cast<float>(amount);
  OnHit(runtime()).invoke(hitpoints / 100.0f, &runtime().log());
}

void playercontroller::reflect(TypeBuilder<playercontroller>& t) {
  t.field("respondstoInput", &playercontroller::respondstoInput)
      .field("mycamera", &playercontroller::mycamera)
      .field("jumpHeight", &playercontroller::jumpHeight)
      .field("jumpinterval", &playercontroller::jumpinterval)
      .field("nextjump", &playercontroller::nextjump)
      .field("gravity", &playercontroller::gravity)
      .field("normalspeed", &playercontroller::normalspeed)
      .field("runspeed", &playercontroller::runspeed)
      .field("crouchspeed", &playercontroller::crouchspeed)
      .field("normalHeight", &playercontroller::normalHeight)
      .field("crouchHeight", &playercontroller::crouchHeight)
      .field("camerahighposition", &playercontroller::camerahighposition)
      .field("cameralowposition", &playercontroller::cameralowposition)
      .field("crouching", &playercontroller::crouching)
      .field("climbladder", &playercontroller::climbladder)
      .field("ladderposition", &playercontroller::ladderposition)
      .field("ladderforward", &playercontroller::ladderforward)
      .field("climbdirection", &playercontroller::climbdirection)
      .field("climbspeed", &playercontroller::climbspeed)
      .field("canclimb", &playercontroller::canclimb)
      .field("canrun", &playercontroller::canrun)
      .field("mask", &playercontroller::mask)
      .field("myAudioSource", &playercontroller::myAudioSource)
      .field("myAudioSource2", &playercontroller::myAudioSource2)
      .field("walkloop", &playercontroller::walkloop)
      .field("runloop", &playercontroller::runloop)
      .field("crouchloop", &playercontroller::crouchloop)
      .field("climbloop", &playercontroller::climbloop)
      .field("jumpclip", &playercontroller::jumpclip)
      .field("landclip", &playercontroller::landclip)
      .field("hitpoints", &playercontroller::hitpoints)
      .field("testing", &playercontroller::testing)
      .field("regen", &playercontroller::regen)
      .field("deathSound", &playercontroller::deathSound)
      .field("hurtsounds", &playercontroller::hurtsounds)
      .field("recoilCamera", &playercontroller::recoilCamera)
      .field("DamageParticals", &playercontroller::DamageParticals)
      .method("crouchcheck", &playercontroller::crouchcheck)
      .method("Damage", &playercontroller::Damage)
      .method("AddHealth", &playercontroller::AddHealth);
}

}  // namespace bv
