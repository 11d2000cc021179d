/*
 * Lets the player preview, unlock and choose paints for the vehicle named by itemType and
 * currentItemNo, which must be set before the panel opens because each stored key and paint lookup
 * derives from them. SetPanel fills the buttons, and SetTexture previews a paint and remembers it
 * in selectedTextureno. Buying, finishing an ad and selecting then act on that remembered paint. A
 * preview changes only the material; the choice is stored by SelectBynClicked and put back on the
 * material by CurrentVehicalTexture.
 */
#include "menus/custmization_script.h"

#include "menus/menu_common.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_service.h"
#include "progress/game_constant.h"
#include "services/ads_utility.h"

namespace bv::menus {

namespace {

GameObject* childOf(const Ref<ui::Image>& button, int index) {
  if (!button) return nullptr;
  Transform* child = button->transform().getChild(index);
  return child ? &child->gameObject() : nullptr;
}

}  // namespace

void ItemData::reflect(TypeBuilder<ItemData>& t) {
  t.field("itemMaterial", &ItemData::itemMaterial)
      .field("itemTextures", &ItemData::itemTextures)
      .field("itemTextureSprite", &ItemData::itemTextureSprite);
}

void Items::reflect(TypeBuilder<Items>& t) {
  t.field("itemType", &Items::itemType).field("items", &Items::items);
}

CustmizationScript* CustmizationScript::Instance(Runtime& runtime) {
  return runtime.instance<CustmizationScript>();
}

std::string CustmizationScript::paintKey() const { return keyOf(nameOf(itemType), currentItemNo); }

// Builds on paintKey, so an unlock belongs to one vehicle of one kind. Changing either format
// would orphan the unlocks and choices already stored.
std::string CustmizationScript::unlockKey(int paint) const { return keyOf(paintKey() + "_textureno", paint); }

bool CustmizationScript::isUnlocked(int paint) {
  return paint == 1 || settingsOf(runtime()).getInt(unlockKey(paint), 0) == 1;
}

// The first entry of the matching kind decides: a vehicle number outside its list gives null, and
// later entries are not tried. The result points into items, so it must not be kept across a
// change to that vector.
const ItemData* CustmizationScript::vehicleData() const {
  for (const Items& kind : items) {
    if (kind.itemType != itemType) continue;
    if (currentItemNo < 1 || currentItemNo > static_cast<int>(kind.items.size())) return nullptr;
    return &kind.items[static_cast<size_t>(currentItemNo - 1)];
  }
  return nullptr;
}

void CustmizationScript::SetCurrentVehicalTexture(int paint) {
  const ItemData* data = vehicleData();
  if (!data || !data->itemMaterial) return;
  // Paints count from 1, so paint 3 is itemTextures[2]. A number outside the list leaves the
  // material as it was.
  if (paint < 1 || paint > static_cast<int>(data->itemTextures.size())) return;
  data->itemMaterial->mainTexture = data->itemTextures[static_cast<size_t>(paint - 1)];
}

// A vehicle with no stored choice falls back to paint 1, the free one. Calling this after a
// preview brings the stored paint back.
void CustmizationScript::CurrentVehicalTexture() {
  SetCurrentVehicalTexture(settingsOf(runtime()).getInt(paintKey(), 1));
}

void CustmizationScript::onEnable() {
  if (coins) coins->text = std::to_string(coinBalance(runtime()));
}

void CustmizationScript::setLockIcon(int paint, bool shown) {
  if (paint < 1 || paint > static_cast<int>(texturesBtnImages.size())) return;
  if (GameObject* lock = childOf(texturesBtnImages[static_cast<size_t>(paint - 1)], 0)) lock->setActive(shown);
}

void CustmizationScript::SetPanel() {
  playClick(runtime());
  setActiveAll(btnOffONCustmization, false);
  const ItemData* data = vehicleData();
  for (size_t i = 0; i < texturesBtnImages.size(); ++i) {
    const int paint = static_cast<int>(i) + 1;
    // More buttons than this vehicle has paints: the extra ones are hidden.
    if (data && texturesBtnImages[i]) texturesBtnImages[i]->gameObject().setActive(i < data->itemTextures.size());
    // The picture is replaced only where a sprite exists for this paint, and it takes its native
    // size after the sprite is set because that size comes from the sprite.
    if (GameObject* picture = childOf(texturesBtnImages[i], 1)) {
      auto* image = picture->getComponent<ui::Image>();
      if (image && data && i < data->itemTextureSprite.size()) {
        image->sprite = data->itemTextureSprite[i];
        image->setNativeSize();
      }
    }
    setLockIcon(paint, paint > 1 && !isUnlocked(paint));
  }
  // Buying stays hidden until SetTexture runs for a locked paint, so the panel never opens with an
  // offer for a paint that was not pressed.
  setActive(buyBtn, false);
  setActive(CustmizePanel, true);
}

void CustmizationScript::SetTexture(int textureNo) {
  playClick(runtime());
  // Stored before anything else because BuyTexture, AfterVideoComplete and SelectBynClicked take
  // no paint number and work on this field.
  selectedTextureno = textureNo;
  if (isUnlocked(textureNo)) {
    setActive(WatchVideoBtn, false);
    setActive(selectBtn, true);
    setActive(buyBtn, false);
  } else {
    setActive(selectBtn, false);
    setActive(buyBtn, true);
    setActive(WatchVideoBtn, true);
  }
  SetCurrentVehicalTexture(textureNo);  // a locked paint can be previewed
}

void CustmizationScript::showOwned() {
  setLockIcon(selectedTextureno, false);
  setActive(selectBtn, true);
  setActive(buyBtn, false);
  setActive(WatchVideoBtn, false);
}

void CustmizationScript::BuyTexture() {
  Runtime& rt = runtime();
  playClick(rt);
  if (isUnlocked(selectedTextureno)) {  // owned already: never charged twice
    showOwned();
    return;
  }
  const int balance = coinBalance(rt);
  // Too few coins leave the panel unchanged, with the ad button still on offer. A balance of
  // exactly 2000 is enough and ends at 0; 2500 ends at 500, and 1999 returns here.
  if (balance < kPaintPrice) return;
  storage::Settings& settings = settingsOf(rt);
  settings.setInt(progress::GameConstant::coins, balance - kPaintPrice);
  if (coins) coins->text = std::to_string(balance - kPaintPrice);
  settings.setInt(unlockKey(selectedTextureno), 1);
  showOwned();
}

void CustmizationScript::WatchRewardedVideo() {
  // The interstitial is tried only when the rewarded video reports false. Both get this object as
  // listener, and either completion leads to AfterVideoComplete, so the unlock is the same.
  if (!AdsUtility::showRewardedVideo(runtime(), this)) AdsUtility::showRewardedInterstatial(runtime(), this);
}

void CustmizationScript::AfterVideoComplete() {
  settingsOf(runtime()).setInt(unlockKey(selectedTextureno), 1);
  showOwned();
  startRoutine(PlayeConfetti(runtime(), Confetti), "CustmizationScript.PlayeConfetti");
}

// Reverses the visibility changes of SetPanel and saves the paint number. It does no lock check of
// its own; SetTexture hides the select button for a locked paint.
void CustmizationScript::SelectBynClicked() {
  playClick(runtime());
  setActiveAll(btnOffONCustmization, true);
  setActive(CustmizePanel, false);
  settingsOf(runtime()).setInt(paintKey(), selectedTextureno);
}

void CustmizationScript::reflect(TypeBuilder<CustmizationScript>& t) {
  t.field("coins", &CustmizationScript::coins)
      .field("CustmizePanel", &CustmizationScript::CustmizePanel)
      .field("selectBtn", &CustmizationScript::selectBtn)
      .field("buyBtn", &CustmizationScript::buyBtn)
      .field("WatchVideoBtn", &CustmizationScript::WatchVideoBtn)
      .field("texturesBtnImages", &CustmizationScript::texturesBtnImages)
      .field("items", &CustmizationScript::items)
      .field("btnOffONCustmization", &CustmizationScript::btnOffONCustmization)
      .field("Confetti", &CustmizationScript::Confetti)
      .method("SetPanel", &CustmizationScript::SetPanel)
      .method("SetTexture", &CustmizationScript::SetTexture)
      .method("BuyTexture", &CustmizationScript::BuyTexture)
      .method("WatchRewardedVideo", &CustmizationScript::WatchRewardedVideo)
      .method("SelectBynClicked", &CustmizationScript::SelectBynClicked)
      .method("AfterVideoComplete", &CustmizationScript::AfterVideoComplete)
      .method("CurrentVehicalTexture", &CustmizationScript::CurrentVehicalTexture);
}

}  // namespace bv::menus
