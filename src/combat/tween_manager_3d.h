#pragma once
// Animates its object when switched on: from a start local position to an end one on the flagged
// axes (the others keep their values), and from a start scale down to 1.

#include "platform/core/component.h"
#include "platform/tween/ease.h"

namespace bv {

class TweenManager3D : public Behaviour {
  BV_COMPONENT(TweenManager3D, Behaviour)
 public:
  bool isScale = false;
  float startScale = 2.0f;
  bool isPosition = true;
  bool isX = false;
  float startX = 0.0f;
  float endX = 0.0f;
  bool isY = true;
  float startY = 0.0f;
  float endY = 0.0f;
  bool isZ = true;
  float startZ = 0.0f;
  float endZ = 0.0f;
  float duration = 1.0f;
  tween::Ease ease = tween::Ease::Linear;

  void onEnable() override;

  static void reflect(TypeBuilder<TweenManager3D>& t);
};

}  // namespace bv
