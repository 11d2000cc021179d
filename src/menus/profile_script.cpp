/*
 * Turns the stored name and three badge counters into labels, a rank and a bar. Showing the panel
 * and adding a badge both go through SetProfile, which has CalculateProgress work out score and
 * rank from the store. Name entry takes two steps: GetName holds the typed text in pName, then
 * SetName writes it to the store and closes the name panel. Unset labels, bar and input field are
 * skipped.
 */
#include "menus/profile_script.h"

#include "menus/menu_common.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/math/saturating.h"
#include "progress/stored_counters.h"
#include "platform/storage/settings_service.h"

namespace bv::menus {

namespace {

void setText(const Ref<ui::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void RankData::reflect(TypeBuilder<RankData>& t) {
  t.field("rank", &RankData::rank).field("points", &RankData::points);
}

std::string ProfileScript::storedName() { return settingsOf(runtime()).getString("Name", kDefaultName); }

void ProfileScript::onEnable() {
  // The "SetName" flag stays 0 until SetName runs, so the name panel comes back at each showing
  // until the player confirms.
  if (settingsOf(runtime()).getInt("SetName", 0) == 0) setActive(getNamePanel, true);
  // Set without notifying, so a change listener does not take the stored name for typed text.
  if (inputField) inputField->setTextWithoutNotify(storedName());
  SetProfile();
}

void ProfileScript::SetProfile() {
  setText(p_Name, storedName());
  CalculateProgress();
}

void ProfileScript::OpenNameChange() {
  setActive(getNamePanel, true);
  if (inputField) inputField->setTextWithoutNotify(storedName());
}

// Changes memory only; the store keeps the old name until SetName runs.
void ProfileScript::GetName(std::string s) { pName = std::move(s); }

void ProfileScript::SetName() {
  setActive(getNamePanel, false);
  storage::Settings& settings = settingsOf(runtime());
  // The flag is set even when nothing was typed: confirming an empty entry accepts the stored or
  // default name and ends the prompting.
  settings.setInt("SetName", 1);
  if (!pName.empty()) settings.setString("Name", pName);
  setText(p_Name, storedName());
}

void ProfileScript::AddBadge(int i) {
  // Index 0 counts as gold, 1 as silver and 2 as bronze. Another index gets a counter of its own
  // that CalculateProgress does not read.
  progress::addToCounter(runtime(), keyOf("Badge", i), 1);
  SetProfile();
}

void ProfileScript::CalculateProgress() {
  setText(p_Name, storedName());
  const int badges[3] = {progress::readCounter(runtime(), "Badge0"), progress::readCounter(runtime(), "Badge1"),
                         progress::readCounter(runtime(), "Badge2")};
  setText(gold, std::to_string(badges[0]));
  setText(silver, std::to_string(badges[1]));
  setText(brozen, std::to_string(badges[2]));
  // Badge counters reach 2^31 - 1: the score stops there instead of wrapping.
  const int score = saturatingAdd(saturatingAdd(saturatingMul(100, badges[0]), saturatingMul(50, badges[1])),
                                  saturatingMul(10, badges[2]));

  // Searches from the highest rank down for the first threshold the score reaches, which relies on
  // ascending points. Two gold, one silver and three bronze give 200 + 50 + 30 = 280; with
  // thresholds 0, 100 and 500, r stops at 1. An empty list starts at -1 and skips the loop.
  int r = static_cast<int>(ranks.size()) - 1;
  while (r >= 0 && ranks[static_cast<size_t>(r)].points > score) --r;
  if (r < 0) return;  // no title reached: the labels keep what they showed
  const auto at = static_cast<size_t>(r);
  // Below the top rank the bar measures the whole score against the next threshold, not the
  // distance from the current one: 280 of 500 fills 0.56.
  if (at + 1 < ranks.size()) {
    const int target = ranks[at + 1].points;
    setText(progress, std::to_string(score) + "/" + std::to_string(target));
    if (progressFiller) {
      progressFiller->setFillAmount(target != 0 ? static_cast<float>(score) / static_cast<float>(target) : 1.0f);
    }
  } else {
    // At the top rank the text compares the score with that rank's own threshold, so it can read
    // "900/500" while the bar stays full.
    setText(progress, std::to_string(score) + "/" + std::to_string(ranks[at].points));
    if (progressFiller) progressFiller->setFillAmount(1.0f);
  }
  setText(rankText, ranks[at].rank);
}

void ProfileScript::reflect(TypeBuilder<ProfileScript>& t) {
  // Members are bound under string names, so renaming one in C++ alone leaves its registered name
  // as it was.
  t.field("gold", &ProfileScript::gold)
      .field("silver", &ProfileScript::silver)
      .field("brozen", &ProfileScript::brozen)
      .field("p_Name", &ProfileScript::p_Name)
      .field("progress", &ProfileScript::progress)
      .field("rankText", &ProfileScript::rankText)
      .field("inputField", &ProfileScript::inputField)
      .field("getNamePanel", &ProfileScript::getNamePanel)
      .field("progressFiller", &ProfileScript::progressFiller)
      .field("ranks", &ProfileScript::ranks)
      .method("OpenNameChange", &ProfileScript::OpenNameChange)
      .method("GetName", &ProfileScript::GetName)
      .method("SetName", &ProfileScript::SetName)
      .method("AddBadge", &ProfileScript::AddBadge)
      .method("SetProfile", &ProfileScript::SetProfile)
      .method("CalculateProgress", &ProfileScript::CalculateProgress);
}

}  // namespace bv::menus
