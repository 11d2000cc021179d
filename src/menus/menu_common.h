#pragma once
// Small steps every menu screen repeats: switching optional objects, the interface sounds
// (skipped when there is no sound manager), the settings store and the run-wide choices.
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "level/game_manager.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace bv {
class Behaviour;
class Component;
class GameObject;
class Runtime;
namespace storage {
class Settings;
}
}  // namespace bv

namespace bv::menus {

void setActive(const Ref<GameObject>& object, bool active);
void setActiveAll(const std::vector<Ref<GameObject>>& objects, bool active);

// Hides every object, then shows the one at index (none when out of range).
void showOnly(const std::vector<Ref<GameObject>>& objects, int index);
// The text at index, empty when out of range.
std::string textAt(const std::vector<std::string>& texts, int index);
// The lock panel of a selection screen: the parent object of its hint text's object.
GameObject* lockPanelOf(const Component* hint);

storage::Settings& settingsOf(Runtime& runtime);
inline GameManager& gameManagerOf(Runtime& runtime) { return GameManager::Instance(runtime); }

// "Coins", 0 when absent.
int coinBalance(Runtime& runtime);
// Prefix followed directly by the decimal index ("Bikes" + 2 = "Bikes2").
std::string keyOf(std::string_view prefix, int index);
// A stored item number outside 1..count reads as 1.
int itemNumberInRange(int stored, int count);

void playClick(Runtime& runtime);
void playNext(Runtime& runtime);
void playCelebration(Runtime& runtime);

// The unlock celebration: the effect off and on again (restarting it), 0.5 s, the
// celebration sound, 6 s, the effect off. Scaled time.
Routine PlayeConfetti(Runtime& runtime, Ref<GameObject> confetti);

}  // namespace bv::menus
