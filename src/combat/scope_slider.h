#pragma once
// The scope's zoom slider: sets the scope camera's field of view to ZoomMaxBound + 1 - value, so
// moving the slider up zooms in (with the defaults: 10 gives 41°, 50 gives 1°). The scope
// camera draws while the slider is shown (the scope is up) and is off with it.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/ui/slider.h"

namespace bv {

class ScopeSlider : public Behaviour {
  BV_COMPONENT(ScopeSlider, Behaviour)
 public:
  float ZoomMinBound = 10.0f;
  float ZoomMaxBound = 50.0f;
  std::vector<Ref<render::Camera>> cam;
  Ref<ui::Slider> slider;

  int currentweapon = 0;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void zoomTo(float value);

  static void reflect(TypeBuilder<ScopeSlider>& t);

 private:
  void showCamera(bool shown);

  Ref<render::Camera> camera_;
  int listener_ = 0;
};

}  // namespace bv
