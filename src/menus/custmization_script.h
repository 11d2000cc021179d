#pragma once
// CustmizationScript: the paint panel of the vehicle screen. Paint 1 of every vehicle is
// free; any other is unlocked for that one vehicle for 2000 coins or a watched rewarded ad.
// The chosen paint is stored per vehicle ("Bike1" = 3) and applied to the vehicle's material
// whenever the vehicle screen shows it. Unlocks: "Bike1_textureno3" = 1. Main thread only.

#include <vector>

#include "menus/item_type.h"
#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_info.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "services/rewarded_video_listenrer.h"

namespace bv::menus {

// The paints of one vehicle.
struct ItemData {
  BV_RECORD(ItemData)
  AssetRef<render::Material> itemMaterial;              // the vehicle's material
  std::vector<AssetRef<render::Texture>> itemTextures;  // one per paint
  std::vector<AssetRef<ui::Sprite>> itemTextureSprite;  // one per paint, on the buttons
  static void reflect(TypeBuilder<ItemData>& t);
};

// The paints of one vehicle kind, one entry per vehicle in vehicle order.
struct Items {
  BV_RECORD(Items)
  ItemType itemType = ItemType::Bike;
  std::vector<ItemData> items;
  static void reflect(TypeBuilder<Items>& t);
};

class CustmizationScript : public Behaviour, public RewardedVideoListenrer {
  BV_COMPONENT(CustmizationScript, Behaviour)
 public:
  static constexpr int kPaintPrice = 2000;

  // ---- settings
  Ref<ui::Text> coins;
  Ref<GameObject> CustmizePanel;
  Ref<GameObject> selectBtn;
  Ref<GameObject> buyBtn;
  Ref<GameObject> WatchVideoBtn;
  // One button per paint: child 0 its lock icon, child 1 the paint's picture.
  std::vector<Ref<ui::Image>> texturesBtnImages;
  std::vector<Items> items;
  std::vector<Ref<GameObject>> btnOffONCustmization;
  Ref<GameObject> Confetti;

  // ---- run-time state, set by the vehicle screen
  ItemType itemType = ItemType::Bike;
  int currentItemNo = 1;
  int selectedTextureno = 1;

  static CustmizationScript* Instance(Runtime& runtime);

  void onEnable() override;

  void SetPanel();
  void SetTexture(int textureNo);
  void BuyTexture();
  void WatchRewardedVideo();
  void SelectBynClicked();
  void AfterVideoComplete();
  void CurrentVehicalTexture();
  void SetCurrentVehicalTexture(int paint);

  // "Bike" + v, and "Bike" + v + "_textureno" + p, for the vehicle on show.
  [[nodiscard]] std::string paintKey() const;
  [[nodiscard]] std::string unlockKey(int paint) const;
  [[nodiscard]] bool isUnlocked(int paint);

  void RewardedVideoComplete() override { AfterVideoComplete(); }
  void RewardedInterstatialComplete() override { AfterVideoComplete(); }
  void RewardedVideoSkip() override {}
  void RewardedInterstatiaSkip() override {}

  static void reflect(TypeBuilder<CustmizationScript>& t);

 private:
  const ItemData* vehicleData() const;
  // Unlocked paint on show: lock icon off, select on, buy and watch-video off.
  void showOwned();
  void setLockIcon(int paint, bool shown);
};

}  // namespace bv::menus
