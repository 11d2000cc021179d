#include "combat/weaponselector.h"

#include <string>

#include "combat/playercontroller.h"
#include "level/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/math/saturating.h"
#include "platform/storage/settings_service.h"
#include "progress/game_constant.h"

namespace bv {

void weaponselector::awake() {
  playercontrol_ = getComponent<playercontroller>();
  // Every gun starts hidden; the selectWeapon routine started in onEnable then shows the chosen
  // one.
  for (size_t i = 0; i < Weapons.size(); ++i) setShown(static_cast<int>(i), false);
  canswitch = true;
  // CurrentGun counts from 1, while Weapons and WeaponsAmmo are indexed from 0.
  currentweapon = GameManager::Instance(runtime()).CurrentGun - 1;
  if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
}

void weaponselector::onEnable() {
  startRoutine(selectWeapon(currentweapon), "selectWeapon");
  inventoryOn = oldinventoryOn_ = false;
}

// A gun with no saved setting reads as 0 and so counts as not owned.
bool weaponselector::owned(int index) const {
  return runtime().service<storage::Settings>().getInt(
             progress::GameConstant::key(progress::GameConstant::weapon, index), 0) != 0;
}

// Gives null for an index out of range or an empty slot, which lets setShown and broadcastTo take
// any index, -1 included, and do nothing.
GameObject* weaponselector::weaponObject(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= Weapons.size()) return nullptr;
  Transform* weapon = Weapons[static_cast<size_t>(index)].get();
  return weapon ? &weapon->gameObject() : nullptr;
}

void weaponselector::setShown(int index, bool shown) {
  if (GameObject* weapon = weaponObject(index)) weapon->setActive(shown);
}

void weaponselector::broadcastTo(int index, const char* message) {
  if (GameObject* weapon = weaponObject(index)) weapon->broadcastMessage(message);
}

// The chosen gun becomes current before it is readied, so its first ready credits the gun's
// starting rounds to its own reserve.
Routine weaponselector::selectWeapon(int index) {
  // A gun the player does not own is replaced by gun 0, which is not itself checked.
  if (!owned(index)) index = 0;
  broadcastTo(previousWeapon_, "doRetract");
  co_await wait(kSwitchTime);
  setShown(previousWeapon_, false);
  currentweapon = index;
  setShown(index, true);
  broadcastTo(index, "doNormal");
}

// Unlike selectWeapon it does not ask whether the gun is owned, so a picked-up gun can be used
// without being bought.
Routine weaponselector::changeWeapon(int index) {
  broadcastTo(currentweapon, "doRetract");
  // The old gun stays visible for this time so that it can retract before it is hidden.
  co_await wait(kSwitchTime);
  setShown(currentweapon, false);
  // Changed only after the old gun is hidden, since the line above still needs the old index. An
  // index outside Weapons becomes 0.
  currentweapon = static_cast<size_t>(index) < Weapons.size() && index >= 0 ? index : 0;
  setShown(currentweapon, true);
  broadcastTo(currentweapon, "doNormal");
  if (AimBtn) AimBtn->setActive(currentweapon != kNoAimButtonWeapon);
}

Routine weaponselector::hideWeapon(int index) {
  broadcastTo(index, "doRetract");
  co_await wait(kHideTime);
  setShown(index, false);
  oldhideweapons_ = hideweapons;
  hideInFlight_ = false;
}

Routine weaponselector::unhideWeapon(int index) {
  // Here the wait comes first: the gun is already hidden and has nothing to retract.
  co_await wait(kHideTime);
  setShown(index, true);
  broadcastTo(index, "doNormal");
  oldhideweapons_ = hideweapons;
  hideInFlight_ = false;
}

void weaponselector::selectPickedWeapons(int index) {
  // Only the first pickup stores lastWeapon. Taking gun 5 and then gun 6 while the timer runs
  // still returns the player to the gun held before gun 5.
  if (!isTimerStart) {
    isTimerStart = true;
    lastWeapon = currentweapon;
    invokeRepeating("Timer", 1.0f, 1.0f);
  }
  // Each pickup restarts the count, but not the one-second ticking already under way.
  time = 0;
  startRoutine(changeWeapon(index), "changeWeapon");
}

void weaponselector::Timer() {
  time += 1;
  // Ticks come once a second, so the picked gun is kept until the count reaches kPickedGunSeconds;
  // then the ticking stops and the earlier gun returns.
  if (time < kPickedGunSeconds) return;
  cancelInvoke("Timer");
  startRoutine(changeWeapon(lastWeapon), "changeWeapon");
  isTimerStart = false;
}

// Looks upward from the gun after the current one, then wraps to 0 and stops short of the current.
// Holding gun 3 and owning 0, 1 and 3, it picks 0; owning no other gun, it changes nothing.
void weaponselector::NextWeapons() {
  int last = progress::GameConstant::maxWapons - 1;
  int found = -1;
  for (int i = currentweapon + 1; i <= last && found < 0; ++i) {
    if (owned(i)) found = i;
  }
  for (int i = 0; i < currentweapon && found < 0; ++i) {
    if (owned(i)) found = i;
  }
  if (found >= 0) startRoutine(changeWeapon(found), "changeWeapon");
}

void weaponselector::InitCurrentWeaponAmmo(int amountAmmo) {
  if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
  if (currentweapon >= 0 && static_cast<size_t>(currentweapon) < WeaponsAmmo.size()) {
    WeaponsAmmo[static_cast<size_t>(currentweapon)] = saturatingAdd(WeaponsAmmo[static_cast<size_t>(currentweapon)], amountAmmo);
  }
}

void weaponselector::UpdateCurrentWeaponAmmo(int amountAmmo) {
  if (currentweapon >= 0 && static_cast<size_t>(currentweapon) < WeaponsAmmo.size()) {
    WeaponsAmmo[static_cast<size_t>(currentweapon)] = amountAmmo;
  }
}

void weaponselector::showAIM(bool show) {
  if (AIM) AIM->setActive(show);
}

void weaponselector::playSwithSound() {
  if (myaudioSource && switchsound) myaudioSource->playOneShot(switchsound, 1.0f);
}

void weaponselector::spendGrenade() {
  if (grenade > 0) --grenade;
}

void weaponselector::update() {
  refreshHud();
  // Putting the gun away on a ladder and bringing it back afterwards.
  if (hideweapons != oldhideweapons_ && !hideInFlight_) {
    // Set before the routine starts and cleared at its end, so the frames during its wait do not
    // start another one.
    hideInFlight_ = true;
    startRoutine(hideweapons ? hideWeapon(currentweapon) : unhideWeapon(currentweapon));
  }
  // On a ladder the inventory button is ignored, as it is while canswitch is off.
  bool onLadder = playercontrol_ && playercontrol_->climbladder;
  if (runtime().service<input::Input>().getButtonDown("Inventory") && canswitch && !onLadder) {
    inventoryOn = !inventoryOn;
    if (myaudio) {
      myaudio->setClip(switchsound);
      myaudio->play();
    }
  }
}

void weaponselector::refreshHud() {
  // A reserve of -1 means the current gun has no slot, and the ammo text is then left blank.
  int reserve = currentweapon >= 0 && static_cast<size_t>(currentweapon) < WeaponsAmmo.size()
                    ? WeaponsAmmo[static_cast<size_t>(currentweapon)]
                    : -1;
  // The text is rebuilt only when a number changes; 7 rounds loaded and 30 in reserve read "7 /
  // 30".
  if (currentammo != oldAmmo_ || reserve != oldTotalAmmo_) {
    oldAmmo_ = currentammo;
    oldTotalAmmo_ = reserve;
    if (ammotext) {
      ammotext->text = reserve == -1 ? std::string()
                                     : std::to_string(currentammo) + " / " + std::to_string(reserve);
    }
  }
  if (grenadetext) grenadetext->text = std::to_string(grenade);
}

void weaponselector::reflect(TypeBuilder<weaponselector>& t) {
  t.field("Weapons", &weaponselector::Weapons)
      .field("WeaponsAmmo", &weaponselector::WeaponsAmmo)
      .field("grenade", &weaponselector::grenade)
      .field("lastGrenade", &weaponselector::lastGrenade)
      .field("switchsound", &weaponselector::switchsound)
      .field("myaudioSource", &weaponselector::myaudioSource)
      .field("myaudio", &weaponselector::myaudio)
      .field("canswitch", &weaponselector::canswitch)
      .field("hideweapons", &weaponselector::hideweapons)
      .field("ammotext", &weaponselector::ammotext)
      .field("grenadetext", &weaponselector::grenadetext)
      .field("currentammo", &weaponselector::currentammo)
      .field("AIM", &weaponselector::AIM)
      .field("AimBtn", &weaponselector::AimBtn)
      .field("currentweapon", &weaponselector::currentweapon)
      .method("selectPickedWeapons", &weaponselector::selectPickedWeapons)
      .method("NextWeapons", &weaponselector::NextWeapons)
      .method("InitCurrentWeaponAmmo", &weaponselector::InitCurrentWeaponAmmo)
      .method("UpdateCurrentWeaponAmmo", &weaponselector::UpdateCurrentWeaponAmmo)
      .method("showAIM", &weaponselector::showAIM)
      .method("playSwithSound", &weaponselector::playSwithSound)
      .method("Timer", &weaponselector::Timer);
}

}  // namespace bv
