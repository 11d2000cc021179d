#pragma once
// ProfileScript: the profile panel. The player's name (asked for until one is confirmed),
// the gold, silver and bronze badge counts won in levels, and a rank with a progress bar
// worked out from them (100, 50 and 10 points a badge). Everything is read from the
// settings store at each showing, so badges won in a level appear the next time.
// Main thread only.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_info.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace bv::menus {

struct RankData {
  BV_RECORD(RankData)
  std::string rank;  // the title
  int points = 0;    // the score from which the title applies
  static void reflect(TypeBuilder<RankData>& t);
};

class ProfileScript : public Behaviour {
  BV_COMPONENT(ProfileScript, Behaviour)
 public:
  static constexpr const char* kDefaultName = "Zedadu";

  // ---- settings
  Ref<ui::Text> gold, silver, brozen;
  Ref<ui::Text> p_Name;
  Ref<ui::Text> progress;
  Ref<ui::Text> rankText;
  Ref<ui::InputField> inputField;
  Ref<GameObject> getNamePanel;
  Ref<ui::Image> progressFiller;
  std::vector<RankData> ranks;  // ascending points

  // ---- run-time state
  std::string pName;  // the name typed so far

  void onEnable() override;

  void OpenNameChange();
  void GetName(std::string s);
  // Stores the typed name; with nothing typed the stored name stays.
  void SetName();
  void AddBadge(int i);
  void SetProfile();
  void CalculateProgress();

  static void reflect(TypeBuilder<ProfileScript>& t);

 private:
  std::string storedName();
};

}  // namespace bv::menus
