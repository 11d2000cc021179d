#pragma once
// The crosshair's enemy check: a line from the view into the scene. On an enemy the crosshair and
// the scope overlay take the enemy colour, the crosshair animates ("IsZoom"), and with automatic
// fire switched on ("IsAutoFire" = 1) the gun fires by itself; on scenery they return to normal
// and the fire request ends; on nothing the crosshair turns normal and the request stays. The
// fire request is cleared when the level starts and when automatic fire is switched off.

#include "level/links/crosshair.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/ui/image.h"

namespace bv {

class CheckEnemy : public Behaviour, public Crosshair {
  BV_COMPONENT(CheckEnemy, Behaviour)
 public:
  Ref<ui::Image> crossHire;
  Ref<ui::Image> zoomImage;
  Ref<Transform> lineStart;  // "start" in scenes
  Ref<Transform> lineEnd;    // "end" in scenes
  Color onEnemyColor = Color::red();
  Color normalColor = Color::white();

  static CheckEnemy* Instance(Runtime& runtime);

  [[nodiscard]] ui::Image* crossHireImage() const override { return crossHire.get(); }

  void awake() override;
  void start() override;
  void update() override;

  static void reflect(TypeBuilder<CheckEnemy>& t);

 private:
  void setZoom(bool on);
  [[nodiscard]] bool autoFireOn() const;

  animation::Animator* anim_ = nullptr;
  bool autoFireWasOn_ = false;
};

// Whether a collider's object counts as an enemy for the crosshair.
[[nodiscard]] bool isEnemyObject(const GameObject& object);

}  // namespace bv
