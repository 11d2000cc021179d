#include "vehicles/level_links.h"

#include "platform/core/runtime.h"

namespace bv::vehicles {

// Until the mini-map kit is in, the map has nothing to follow.
void followOnMap(const Ref<GameObject>& /*map*/, GameObject* /*target*/) {}

namespace {
Routine fadeSteps(float toBlack, Routine step, float back) {
  co_await wait(toBlack);
  co_await step;
  co_await wait(back);
}
}  // namespace

Routine behindFader(Runtime& /*runtime*/, float toBlack, Routine step, float back) {
  return fadeSteps(toBlack, std::move(step), back);
}

void fadeOnce(Behaviour& /*owner*/, float /*toBlack*/, float /*back*/) {}

}  // namespace bv::vehicles
