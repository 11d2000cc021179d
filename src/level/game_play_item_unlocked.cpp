/*
 * Decides whether the level just played offers a still locked item or a play mode, shows its
 * picture and stores the player's answer. IsNewItemUnlocked runs the schedule through
 * CheckForNewItemUnlocked, which leaves the offer in itemttype and index, and ShowItem puts it on
 * screen in place of the HUD. OnBtnPress later reads those two fields, so they must not change
 * while the pop-up is open. A reward from an ad arrives as OnBtnPress(true), the same path as
 * accepting by button. Both answers close the pop-up and hand over to the level manager's reward
 * panel.
 */
#include "level/game_play_item_unlocked.h"

#include <initializer_list>
#include <string_view>

#include "level/game_manager.h"
#include "level/level_helpers.h"
#include "level/level_manager.h"
#include "platform/core/reflect.h"
#include "progress/game_constant.h"
#include "progress/shared_keys.h"
#include "services/ads_utility.h"

namespace bv {

using progress::GameConstant;
using Kind = GamePlayItemUnlocked::ItemType;
using Pictures = Ref<GameObject> GamePlayItemUnlocked::*;

namespace {

// An item row: the item number `index` of a kind, offered after `level` of the listed modes
// while it is still locked. Its picture is child index - 1 of the kind's picture group.
struct ItemRow {
  // The list only points at its numbers, which live as long as this static table; a row built
  // inside a function and returned would be left with a dangling list.
  std::initializer_list<int> modes;
  // Compared for equality, not as a minimum: an item declined at level 5 is offered again when
  // level 5 itself comes round, not at level 6.
  int level;
  Kind kind;
  int index;
};

// Rows are tested in this order; the first that holds wins.
const ItemRow kItemRows[] = {
    {{1, 7}, 5, Kind::Bike, 2},  {{2}, 5, Kind::Car, 2},    {{3}, 5, Kind::Boat, 2},
    {{5}, 5, Kind::truck, 2},    {{6}, 5, Kind::hele, 2},   {{1, 7}, 10, Kind::Bike, 3},
    {{2}, 10, Kind::Car, 3},     {{3}, 10, Kind::Boat, 3},  {{5}, 10, Kind::truck, 3},
    {{6}, 10, Kind::hele, 3},    {{1, 7}, 15, Kind::Bike, 4}, {{2}, 15, Kind::Car, 4},
    {{3}, 15, Kind::Boat, 4},    {{5}, 15, Kind::truck, 4}, {{6}, 15, Kind::hele, 4},
    {{1, 7}, 17, Kind::Bike, 5}, {{2}, 17, Kind::Car, 5},   {{3}, 17, Kind::Boat, 5},
    {{5}, 17, Kind::truck, 5},   {{6}, 17, Kind::hele, 5},  {{1}, 3, Kind::Gun, 2},
    {{1}, 12, Kind::Gun, 3},     {{2}, 6, Kind::Gun, 4},    {{2}, 14, Kind::Gun, 5},
    {{3}, 8, Kind::Gun, 6},      {{3}, 16, Kind::Gun, 7},   {{1}, 7, Kind::Cop, 2},
    {{1}, 19, Kind::Cop, 3},     {{2}, 12, Kind::Cop, 4},   {{3}, 16, Kind::Cop, 5},
};

// A play-mode row: announced after level 6 of `mode` while that mode's progress is at most 1.
struct ModeRow {
  int mode;
  int progressKey;  // "UnlockLevels" + progressKey
  const char* heading;
  int picture;  // child of `chapter`
};

const ModeRow kModeRows[] = {
    {1, 2, "CAR MODE UNLOCKED", 0},
    {5, 3, "BOAT MODE UNLOCKED", 2},
    {3, 6, "HELI MODE UNLOCKED", 3},
    {6, 7, "ROBBERY MODE UNLOCKED", 4},
};
// No item row uses level 6 in modes 1, 3, 5 or 6, so an item offer cannot get in ahead of these
// announcements.
constexpr int kModeRowLevel = 6;

// The unlock key prefix, the last-selected key and the picture group of an item kind.
struct KindKeys {
  // Views, not copies: the text behind both keys must outlive the struct.
  std::string_view unlock;
  std::string_view last;
  // A pointer to member, so one table serves whichever component applies it with this->*.
  Pictures pictures;
};

// The switch has no default, so a compiler can warn when a new kind is left out. A play mode has
// no keys and yields a null member pointer, which must not be applied; callers keep chapter away
// from here.
KindKeys keysOf(Kind kind) {
  switch (kind) {
    case Kind::Bike: return {GameConstant::bike, progress::kLastBike, &GamePlayItemUnlocked::Bikes};
    case Kind::Car: return {GameConstant::car, progress::kLastCar, &GamePlayItemUnlocked::cars};
    case Kind::Boat: return {GameConstant::boat, progress::kLastBoat, &GamePlayItemUnlocked::boats};
    // The stored prefix need not match the kind's name (prado here, player for Cop), so take keys
    // from this table instead of building them from the enum.
    case Kind::truck: return {GameConstant::prado, progress::kLastTruck, &GamePlayItemUnlocked::trucks};
    case Kind::hele: return {GameConstant::heli, progress::kLastHele, &GamePlayItemUnlocked::hele};
    case Kind::Cop: return {GameConstant::player, progress::kLastCop, &GamePlayItemUnlocked::Charactors};
    case Kind::Gun: return {GameConstant::weapon, progress::kLastGun, &GamePlayItemUnlocked::guns};
    case Kind::chapter: break;
  }
  return {{}, {}, nullptr};
}

// An unset group or a missing child gives null, which the schedule reports as nothing to show.
GameObject* childOf(const Ref<GameObject>& group, int child) {
  if (!group) return nullptr;
  Transform* picture = group->transform().getChild(child);
  return picture ? &picture->gameObject() : nullptr;
}

bool inModes(const ItemRow& row, int mode) {
  for (int m : row.modes) {
    if (m == mode) return true;
  }
  return false;
}

}  // namespace

// For mode 7 at level 10 the first matching row is Bike 3: it reads the bike key numbered 2, and
// if that is 0 sets index to 3 and returns child 2 of Bikes.
bool GamePlayItemUnlocked::CheckForNewItemUnlocked(GameObject*& showitem) {
  showitem = nullptr;
  Runtime& rt = runtime();
  const GameManager& game = GameManager::Instance(rt);
  const int mode = game.currentMode;
  const int levelNo = game.CurrentLevel;
  storage::Settings& settings = level::settings(rt);

  // Mode 3 at level 16 matches both Gun 7 and Cop 5; the gun comes first, so the cop is offered
  // once the gun is unlocked.
  for (const ItemRow& row : kItemRows) {
    if (row.level != levelNo || !inModes(row, mode)) continue;
    const KindKeys keys = keysOf(row.kind);
    // Unlock keys count from 0 while items count from 1. An absent key reads as 0, which means
    // locked.
    if (settings.getInt(GameConstant::key(keys.unlock, row.index - 1), 0) != 0) continue;
    itemttype = row.kind;
    index = row.index;
    showitem = childOf(this->*keys.pictures, row.index - 1);
    // The search ends here even when the picture is missing: later rows are not tried, though
    // itemttype and index have already been set.
    return showitem != nullptr;
  }
  for (const ModeRow& row : kModeRows) {
    if (row.mode != mode || levelNo != kModeRowLevel) continue;
    // An absent key reads as 1, the same as a mode not yet advanced, so it still qualifies; 2 or
    // more suppresses the announcement.
    if (settings.getInt(GameConstant::key(GameConstant::unlockLevels, row.progressKey), 1) > 1) continue;
    itemttype = Kind::chapter;
    // There is nothing to accept or decline for a play mode, so a single OK button replaces the
    // pair.
    level::setActive(notNowbtn, false);
    level::setActive(slectbtn, false);
    level::setActive(okbtn, true);
    if (headingText) headingText->text = row.heading;
    showitem = childOf(chapter, row.picture);
    return showitem != nullptr;
  }
  return false;
}

bool GamePlayItemUnlocked::IsNewItemUnlocked() {
  GameObject* item = nullptr;
  if (!CheckForNewItemUnlocked(item)) return false;
  ShowItem(item);
  return true;
}

void GamePlayItemUnlocked::ShowItem(GameObject* item) {
  if (!item) return;
  item->setActive(true);
  // An active child stays invisible under an inactive parent, so the picture group is switched on
  // as well.
  if (GameObject* parent = item->parentObject()) parent->setActive(true);
  level::setActive(NewItemUnlockedObject, true);
  // The argument means hide, so true takes the HUD away.
  if (LevelManager* level = LevelManager::Instance(runtime())) level->HideOrActiveCanvas(true);
}

void GamePlayItemUnlocked::OnBtnPress(bool isSelected) {
  Runtime& rt = runtime();
  GameManager& game = GameManager::Instance(rt);
  if (isSelected && itemttype != Kind::chapter) {
    const KindKeys keys = keysOf(itemttype);
    // Characters and guns have their own selection fields; the other item kinds, all vehicles,
    // share CurrentBike.
    if (itemttype == Kind::Cop) {
      game.CurrentChracter = index;
    } else if (itemttype == Kind::Gun) {
      game.CurrentGun = index;
    } else {
      game.CurrentBike = index;
    }
    // Widened to 64 bits before subtracting, so no value of the scene-editable index can overflow.
    level::settings(rt).setInt(GameConstant::key(keys.unlock, std::int64_t{index} - 1), 1);
    // The last-selected key holds the item number itself: taking item 3 writes 1 to the unlock key
    // numbered 2, and 3 here.
    level::settings(rt).setInt(keys.last, index);
  }
  level::setActive(NewItemUnlockedObject, false);
  LevelManager* level = LevelManager::Instance(rt);
  if (!level) return;
  level->HideOrActiveCanvas(false);
  const SFX_Objects& sfx = level->SFX_Elements;
  if (sfx.FXAudioSource && sfx.LevelCompleteSFX) sfx.FXAudioSource->playOneShot(sfx.LevelCompleteSFX);
  // The local variable does not hide the namespace, because a name before :: is looked up among
  // namespaces and types, not variables.
  level::setActive(level->rewardedVideoPanel, true);
}

// Returns with the pop-up still open once an ad call reports true; the listener callbacks then
// finish the job, and the skip callbacks leave it open. When both calls report false, the offer
// closes as declined so the player is not stuck.
void GamePlayItemUnlocked::WatchRewardedVideo() {
  Runtime& rt = runtime();
  if (AdsUtility::showRewardedVideo(rt, this)) return;
  if (AdsUtility::showRewardedInterstatial(rt, this)) return;
  OnBtnPress(false);
}

void GamePlayItemUnlocked::AfterVideoComplete() { OnBtnPress(true); }

void GamePlayItemUnlocked::reflect(TypeBuilder<GamePlayItemUnlocked>& t) {
  using G = GamePlayItemUnlocked;
  t.field("guns", &G::guns)
      .field("Bikes", &G::Bikes)
      .field("Charactors", &G::Charactors)
      .field("cars", &G::cars)
      .field("boats", &G::boats)
      .field("trucks", &G::trucks)
      .field("hele", &G::hele)
      .field("chapter", &G::chapter)
      .field("NewItemUnlockedObject", &G::NewItemUnlockedObject)
      .field("headingText", &G::headingText)
      .field("itemttype", &G::itemttype)
      .field("index", &G::index)
      .field("slectbtn", &G::slectbtn)
      .field("notNowbtn", &G::notNowbtn)
      .field("okbtn", &G::okbtn)
      .method("IsNewItemUnlocked", &G::IsNewItemUnlocked)
      .method("OnBtnPress", &G::OnBtnPress)
      .method("WatchRewardedVideo", &G::WatchRewardedVideo)
      .method("AfterVideoComplete", &G::AfterVideoComplete)
      .method("RewardedVideoComplete", &G::RewardedVideoComplete)
      .method("RewardedInterstatialComplete", &G::RewardedInterstatialComplete)
      .method("RewardedVideoSkip", &G::RewardedVideoSkip)
      .method("RewardedInterstatiaSkip", &G::RewardedInterstatiaSkip);
}

}  // namespace bv
