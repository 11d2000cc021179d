#pragma once
// BikeSelectionHandler: the vehicle screen. A carousel of the play mode's vehicles with one
// specification panel each; locked ones show their unlock hint and a watch-video button
// instead of select. A watched rewarded interstitial unlocks the vehicle on show. Select
// stores the choice ("lastBike", ...) and in GameManager.CurrentBike; the move to the next
// screen is bound to the same button in the scene. Main thread only.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "services/rewarded_video_listenrer.h"

namespace bv::menus {

class CustmizationScript;

class BikeSelectionHandler : public Behaviour, public RewardedVideoListenrer {
  BV_COMPONENT(BikeSelectionHandler, Behaviour)
 public:
  // ---- settings
  std::vector<Ref<GameObject>> guns;   // the models on show (bikes or cars in modes 1, 7, 2)
  std::vector<Ref<GameObject>> bikes;  // each array's models share one parent (the group)
  std::vector<Ref<GameObject>> cars;
  std::vector<Ref<GameObject>> specs;  // one panel per model, same order
  std::vector<std::string> unlockString;
  std::vector<std::string> unlockString_for_Bike;  // replaces unlockString in modes 1, 2, 4, 7
  Ref<GameObject> BoatCam;  // the camera object with the boat orbit camera (DragMouseOrbitForBoat)
  Ref<Transform> CamPos;    // fixed camera placement for trucks and helicopters
  std::vector<Ref<GameObject>> itemsOnForBoatMode;
  std::vector<Ref<GameObject>> itemsOffForBoatMode;
  Ref<GameObject> watchVideoBtn;
  Ref<ui::Text> price;  // its parent object is the lock panel
  Ref<ui::Text> totalEarning;
  Ref<GameObject> btnSelect;
  Ref<GameObject> customizeBtn;
  Ref<CustmizationScript> custmizationScript;
  Ref<GameObject> Confetti;

  // ---- run-time state
  int activeObjectIdx = 0;

  static BikeSelectionHandler* Instance(Runtime& runtime);
  // The vehicle number on show, from 1; kept for the run.
  static int& vehcileNumber(Runtime& runtime);

  void onEnable() override;

  void LeftFun();
  void RightFun();
  void SelectVehicle();
  void WatchRewardedVideo();
  void BackButton();
  void AfterVideoComplete();
  void SetLock();
  void SetSpecs();
  void CameraSetUpForBoat(bool on);

  void RewardedVideoComplete() override { AfterVideoComplete(); }
  void RewardedInterstatialComplete() override { AfterVideoComplete(); }
  void RewardedVideoSkip() override {}
  void RewardedInterstatiaSkip() override {}

  static void reflect(TypeBuilder<BikeSelectionHandler>& t);

 private:
  int mode() const;
  void browse(int step);
};

}  // namespace bv::menus
