/*
 * Gives the vehicle code its access to the player's body, the mini-map and the screen fader, with
 * both kinds of fade going through behindFader.
 */
#include "vehicles/level_links.h"

#include "level/level_manager.h"
#include "platform/core/runtime.h"
#include "platform/physics/character_controller.h"
#include "platform/kits/screen_fader.h"

namespace bv::vehicles {

Transform* standingBody(LevelManager& level) {
  if (!level.PlayerMain) return nullptr;
  Transform& root = level.PlayerMain->transform();
  for (Transform* child : root.children()) {
    if (child->gameObject().getComponent<CharacterController>()) return child;
  }
  // Reached when no direct child has a character controller; deeper descendants are not searched.
  return &root;
}

void followOnMap(const Ref<kits::MiniMap>& map, GameObject* target) {
  if (map) map->setTarget(target ? &target->transform() : nullptr);
}

Routine behindFader(Runtime& runtime, float toBlack, Routine step, float back) {
  return runtime.service<kits::ScreenFader>().fadeOutRunFadeIn(toBlack, std::move(step), back);
}

namespace {
// The fader takes a step to run while black; this one ends as soon as it runs, which leaves
// fadeOnce a plain fade.
Routine nothing() { co_return; }
}  // namespace

void fadeOnce(Behaviour& owner, float toBlack, float back) {
  owner.startRoutine(behindFader(owner.runtime(), toBlack, nothing(), back), "fade");
}

}  // namespace bv::vehicles
