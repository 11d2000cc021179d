#include "combat/scope_slider.h"

#include "level/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

void ScopeSlider::start() {
  currentweapon = GameManager::Instance(runtime()).CurrentGun - 1;
  if (currentweapon >= 0 && static_cast<size_t>(currentweapon) < cam.size() &&
      cam[static_cast<size_t>(currentweapon)]) {
    camera_ = cam[static_cast<size_t>(currentweapon)];
    camera_->gameObject().setActive(true);
  } else {
    // Without a camera for this gun, the one on this object is used.
    camera_ = Ref<render::Camera>(getComponent<render::Camera>());
  }
  if (!slider) return;
  slider->setMinValue(ZoomMinBound);
  slider->setMaxValue(ZoomMaxBound);
  // Inverse of zoomTo: with a maximum of 50, a 41° view puts the slider at 10. The range is set
  // first so the value falls within the new bounds.
  if (camera_) slider->setValueWithoutNotify(ZoomMaxBound + 1.0f - camera_->fieldOfView);
  listener_ = slider->onValueChanged.addListener([this](const Value& v) { zoomTo(v.asFloat()); });
}

void ScopeSlider::onEnable() { showCamera(true); }
void ScopeSlider::onDisable() { showCamera(false); }

// A scope camera of its own (not one on the slider's object) is on only while the scope is up:
// left on, it would draw over the normal view.
void ScopeSlider::showCamera(bool shown) {
  render::Camera* camera = camera_.get();
  if (camera && &camera->gameObject() != &gameObject()) camera->gameObject().setActive(shown);
}

void ScopeSlider::onDestroy() {
  // The listener captures this, so it must not outlive the component.
  if (slider && listener_) slider->onValueChanged.removeListener(listener_);
}

void ScopeSlider::zoomTo(float value) {
  if (camera_) camera_->fieldOfView = ZoomMaxBound + 1.0f - value;
}

void ScopeSlider::reflect(TypeBuilder<ScopeSlider>& t) {
  t.field("ZoomMinBound", &ScopeSlider::ZoomMinBound)
      .field("ZoomMaxBound", &ScopeSlider::ZoomMaxBound)
      .field("cam", &ScopeSlider::cam)
      .field("slider", &ScopeSlider::slider)
      .method("zoomTo", &ScopeSlider::zoomTo);
}

}  // namespace bv
