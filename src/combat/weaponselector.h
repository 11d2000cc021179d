#pragma once
// The player's weapon inventory: shows one gun of `Weapons` at a time, switches between them by
// putting the old one away ("doRetract") and readying the new one ("doNormal") half a second
// later, lets a picked-up gun take over for 30 seconds, keeps each gun's reserve rounds and
// writes the ammunition and grenade counts to the HUD. It is also the pouch the grenade thrower
// spends grenades from.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/kits/fps_grenade_pouch.h"
#include "platform/ui/text.h"

namespace bv {

class playercontroller;

class weaponselector : public Behaviour, public kits::GrenadePouch {
  BV_COMPONENT(weaponselector, Behaviour)
 public:
  static constexpr float kSwitchTime = 0.5f;
  static constexpr float kHideTime = 0.15f;
  static constexpr int kPickedGunSeconds = 30;
  static constexpr int kNoAimButtonWeapon = 2;

  std::vector<Ref<Transform>> Weapons;
  std::vector<int> WeaponsAmmo;
  int grenade = 0;
  float lastGrenade = 0.0f;
  AssetRef<audio::AudioClip> switchsound;
  Ref<audio::AudioSource> myaudioSource;
  Ref<audio::AudioSource> myaudio;
  bool canswitch = true;
  bool hideweapons = false;
  Ref<ui::Text> ammotext;
  Ref<ui::Text> grenadetext;
  int currentammo = 10;
  Ref<GameObject> AIM;
  Ref<GameObject> AimBtn;
  int currentweapon = 0;

  bool inventoryOn = false;
  bool isTimerStart = false;
  int time = 0;
  int lastWeapon = 0;

  void selectPickedWeapons(int index);
  void NextWeapons();
  void InitCurrentWeaponAmmo(int amountAmmo);
  void UpdateCurrentWeaponAmmo(int amountAmmo);
  void showAIM(bool show);
  void playSwithSound();
  void Timer();

  Routine selectWeapon(int index);
  Routine changeWeapon(int index);
  Routine hideWeapon(int index);
  Routine unhideWeapon(int index);

  [[nodiscard]] int grenadeCount() const override { return grenade; }
  void spendGrenade() override;

  void awake() override;
  void onEnable() override;
  void update() override;

  static void reflect(TypeBuilder<weaponselector>& t);

 private:
  [[nodiscard]] bool owned(int index) const;
  [[nodiscard]] GameObject* weaponObject(int index) const;
  void setShown(int index, bool shown);
  void broadcastTo(int index, const char* message);
  void refreshHud();

  playercontroller* playercontrol_ = nullptr;
  int previousWeapon_ = 0;
  int oldAmmo_ = -1;
  int oldTotalAmmo_ = -1;
  bool oldhideweapons_ = false;
  bool oldinventoryOn_ = false;
  bool hideInFlight_ = false;
};

}  // namespace bv
