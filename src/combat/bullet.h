#pragma once
// A flying bullet model with a follow camera and a trail: it flies to its hit point, and on
// touching flesh (or a head) shows blood, damages the character it hit (a head shot when the
// target is tagged "Head"), plays the head-shot or body-shot sound and takes the hit colliders
// out of play. Its animation drives the slow motion (`SetTimeScale`) and the trail pieces.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "platform/physics/collision.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace bv {

class S3DCharacterDamage;

// The bullets' shared hook: raised 0.07 s after a bullet touches a trigger, for listeners that
// restore the time scale early.
struct BulletEvents {
  Event OnTimeScaleNormal;
};

class Bullet : public Behaviour {
  BV_COMPONENT(Bullet, Behaviour)
 public:
  static constexpr float kSpeed = 40.0f;
  static constexpr int kTrailCopies = 10;
  static constexpr int kRichEffectsMemoryMb = 3072;
  static constexpr float kSlowMoSoundDelay = 1.2f;
  static constexpr float kMeshDelay = 0.2f;
  static constexpr float kTimeScaleNormalDelay = 0.07f;
  static constexpr float kRendererRemovalDelay = 3.0f;

  Ref<render::Camera> cam;
  Ref<GameObject> targetEnemy;
  Ref<GameObject> bulletMesh;
  Ref<GameObject> bulletCylinder;
  Ref<GameObject> bulletTailObject;
  Ref<GameObject> endPart_Particle;
  Ref<GameObject> middlePart_Particle;
  Ref<Transform> Dummy;
  Ref<GameObject> BloodSplatter;
  Ref<GameObject> glassObject;
  Ref<GameObject> trail;  // template of the trail copies
  Event OnBulletCollision_Event;
  Event OnBulletDestroy_Event;

  // Hit data, normally from SetAttributes.
  RaycastHit hit;
  float damageAmt = 0.0f;
  Vector3 directionArg;
  Vector3 playerPos;
  Ref<Transform> myTransform;
  bool isPlayer = false;
  bool isExplosion = false;

  bool isDestroyMe = false;
  bool isTargetHit = false;
  bool startBulletMovement = false;
  Ref<Collider> target;
  std::vector<Ref<GameObject>> Temp;
  std::vector<Ref<render::MeshRenderer>> renderers;

  static Event& OnTimeScaleNormal(Runtime& runtime);

  void SetAttributes(const RaycastHit& hitRecord, float damage, Vector3 direction, Vector3 from,
                     Transform* shooter, bool byPlayer, bool explosion);
  void SetTimeScale(float t);
  void DropBulletPart(int no);
  void OnAnimationCompleteEvent(int state);
  void PlaySlowMoSound();
  void ShowBulletMesh();

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(Collider& other) override;
  void onCollisionEnter(const Collision& collision) override;
  void onDestroy() override;

  static void reflect(TypeBuilder<Bullet>& t);

 private:
  Routine afterTrigger();
  void targetHit();
  void damageCharacter(S3DCharacterDamage& character, GameObject*& head, GameObject*& body);
};

}  // namespace bv
