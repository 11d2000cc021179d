#pragma once
// The unlock pop-up after a win: a fixed schedule of modes and levels names the item (or the
// play mode) that the level makes available. An item is given by watching a rewarded ad or
// by the select button; a play mode is only announced. Closing it brings up the reward panel.

#include <array>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "services/rewarded_video_listenrer.h"

namespace bv {

class GamePlayItemUnlocked : public Behaviour, public RewardedVideoListenrer {
  BV_COMPONENT(GamePlayItemUnlocked, Behaviour)
 public:
  enum class ItemType { Bike = 0, Car = 1, Boat = 2, Cop = 3, Gun = 4, truck = 5, hele = 6, chapter = 7 };

  Ref<GameObject> guns;
  Ref<GameObject> Bikes;
  Ref<GameObject> Charactors;
  Ref<GameObject> cars;
  Ref<GameObject> boats;
  Ref<GameObject> trucks;
  Ref<GameObject> hele;
  Ref<GameObject> chapter;  // play-mode pictures
  Ref<GameObject> NewItemUnlockedObject;
  Ref<ui::Text> headingText;
  ItemType itemttype = ItemType::Bike;
  int index = 1;
  Ref<GameObject> slectbtn;
  Ref<GameObject> notNowbtn;
  Ref<GameObject> okbtn;

  // Runs the schedule and shows the pop-up when it yields something.
  bool IsNewItemUnlocked();
  // The schedule alone: the picture to show, or null with false.
  bool CheckForNewItemUnlocked(GameObject*& showitem);
  void ShowItem(GameObject* item);
  void OnBtnPress(bool isSelected);
  void WatchRewardedVideo();
  void AfterVideoComplete();

  void RewardedVideoComplete() override { OnBtnPress(true); }
  void RewardedInterstatialComplete() override { OnBtnPress(true); }
  void RewardedVideoSkip() override {}
  void RewardedInterstatiaSkip() override {}

  static void reflect(TypeBuilder<GamePlayItemUnlocked>& t);
};

inline std::array<const char*, 8> bvEnumNames(GamePlayItemUnlocked::ItemType) {
  return {"Bike", "Car", "Boat", "Cop", "Gun", "truck", "hele", "chapter"};
}

}  // namespace bv
