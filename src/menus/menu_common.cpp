/*
 * Steps shared by the menu screens. Object switches, list lookups and sounds check their
 * reference, index or manager pointer first, so an unset optional field or an index out of range
 * does no harm. The list helpers build on setActive, and the sound helpers ask for the manager at
 * each call, keeping no pointer between calls.
 */
#include "menus/menu_common.h"

#include "audio/sound_manager.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_service.h"
#include "progress/game_constant.h"
#include "progress/stored_counters.h"

namespace bv::menus {

void setActive(const Ref<GameObject>& object, bool active) {
  if (object) object->setActive(active);
}

void setActiveAll(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const Ref<GameObject>& object : objects) setActive(object, active);
}

void showOnly(const std::vector<Ref<GameObject>>& objects, int index) {
  // The chosen object goes off with the rest, so one already on show is switched off and on again.
  setActiveAll(objects, false);
  if (index >= 0 && index < static_cast<int>(objects.size())) setActive(objects[static_cast<size_t>(index)], true);
}

std::string textAt(const std::vector<std::string>& texts, int index) {
  return index >= 0 && index < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(index)] : std::string();
}

// An unset hint gives null, so callers check the result before using it.
GameObject* lockPanelOf(const Component* hint) { return hint ? hint->gameObject().parentObject() : nullptr; }

storage::Settings& settingsOf(Runtime& runtime) { return runtime.service<storage::Settings>(); }

int coinBalance(Runtime& runtime) { return progress::readCounter(runtime, progress::GameConstant::coins); }

std::string keyOf(std::string_view prefix, int index) { return progress::GameConstant::key(prefix, index); }

// With count 5, a stored 5 stays while 0 and 6 become 1. A count of 0 still gives 1, so an empty
// list needs its own check.
int itemNumberInRange(int stored, int count) { return stored < 1 || stored > count ? 1 : stored; }

void playClick(Runtime& runtime) {
  if (auto* sound = sound::SoundManager::Instance(runtime)) sound->PlayClickSound();
}

void playNext(Runtime& runtime) {
  if (auto* sound = sound::SoundManager::Instance(runtime)) sound->PlayNextSound();
}

void playCelebration(Runtime& runtime) {
  if (auto* sound = sound::SoundManager::Instance(runtime)) sound->PlayCelebration();
}

// The routine lives for about 6.5 s: it holds its own copy of the confetti reference, but the
// runtime is only referenced and must outlive it.
Routine PlayeConfetti(Runtime& runtime, Ref<GameObject> confetti) {
  setActive(confetti, false);
  setActive(confetti, true);
  co_await wait(0.5);
  playCelebration(runtime);
  co_await wait(6.0);
  setActive(confetti, false);
}

}  // namespace bv::menus
