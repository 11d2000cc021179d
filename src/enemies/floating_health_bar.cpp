/*
 * Builds an enemy's health bar from the level's template, turns it towards the camera and works
 * out how full it is. createFloatingBar() hands back two references into the fresh copy, the fill
 * image and the bar object. faceMainCamera() takes the bar object and turns it once per call, so
 * it has to be called again as things move.
 */
#include "enemies/floating_health_bar.h"

#include <cmath>

#include "enemies/enemy_health_canves.h"
#include "level/fill_bar.h"
#include "level/level_manager.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"

namespace bv::enemies {

namespace {

// The image of the first object, depth first from `object`, that carries a `FillBAR`.
ui::Image* fillImageBelow(GameObject& object) {
  // A marked object without an image does not end the search: its children are tried next.
  if (object.getComponent<FillBAR>()) {
    if (auto* image = object.getComponent<ui::Image>()) return image;
  }
  for (Transform* child : object.transform().children()) {
    if (ui::Image* found = fillImageBelow(child->gameObject())) return found;
  }
  return nullptr;
}

}  // namespace

FloatingBar createFloatingBar(GameObject& owner, Vector3 localPosition) {
  FloatingBar bar;
  Runtime& runtime = owner.runtime();
  LevelManager* level = LevelManager::Instance(runtime);
  if (!level || !level->EnemyHealthCanves) return bar;
  GameObject& copy = runtime.instantiate(*level->EnemyHealthCanves, &owner.transform());
  copy.transform().setLocalPosition(localPosition);
  copy.setActive(true);
  ui::Image* fill = fillImageBelow(copy);
  bar.fill = fill;
  // With no fill image the marker is looked for on the copy itself, and with no marker the copy
  // stands in as the bar, so `canves` is set even when `fill` is null.
  auto* marker = fill ? fill->getComponentInParent<EnemyHealthCanves>(true)
                      : copy.getComponent<EnemyHealthCanves>();
  bar.canves = marker ? &marker->gameObject() : &copy;
  return bar;
}

void faceMainCamera(const Ref<GameObject>& bar) {
  GameObject* object = bar.get();
  if (!object || !object->activeInHierarchy()) return;
  if (render::Camera* camera = render::Camera::main(object->runtime())) {
    object->transform().lookAt(camera->transform().position());
  }
}

float healthFraction(float health, float starting) {
  // The negated `>` turns NaN away too. The quotient is not clamped: 50 of 100 gives 0.5, 120 of
  // 100 gives 1.2.
  if (!(starting > 0.0f) || !std::isfinite(starting) || !std::isfinite(health)) return 0.0f;
  return health / starting;
}

}  // namespace bv::enemies
