#pragma once
// RateSystem: a five-star panel. Four or five stars open the game's store page; fewer open a
// pre-addressed feedback mail. Nothing is stored. Main thread only.

#include <string>

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace bv::menus {

class RateSystem : public Behaviour {
  BV_COMPONENT(RateSystem, Behaviour)
 public:
  // ---- settings
  AssetRef<ui::Sprite> ClickedStar;
  AssetRef<ui::Sprite> UnclickedStar;
  Ref<ui::Text> contentText;
  Ref<GameObject> Stars;  // parent of the five star images
  Ref<GameObject> RateUsBox;
  Ref<GameObject> ThanksBox;
  Ref<GameObject> SubmitButton;
  // Empty ones take the deployment's addresses when the panel wakes up.
  std::string StorePageLink;
  std::string FeedbackMail;

  // ---- run-time state
  int starsRated = 0;

  void awake() override;
  void onEnable() override;

  void starCliked(int index);
  void RateUsSubmit();
  void SendMail();
  std::string MyEscapeURL(std::string url);

  static void reflect(TypeBuilder<RateSystem>& t);

 private:
  void showStars(int rated);
};

}  // namespace bv::menus
