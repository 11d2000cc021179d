/*
 * Looks scene objects up by path afresh on each call and keeps no state, so a path that finds
 * nothing reads as false or nullopt; the level number parser works on text alone.
 */
#include "app/autopilot/screen_reading.h"

#include <cctype>

#include "app/screen_hit_test.h"
#include "platform/core/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace bv::app::autopilot::screen {

bool shown(Runtime& runtime, const std::string& path) {
  GameObject* object = runtime.find(path);
  // Something drawn over it (a dialog, a cover) hides it from a player.
  return object && checkTap(runtime, *object).outcome != TapOutcome::Covered;
}

bool pressable(Runtime& runtime, const std::string& path) {
  GameObject* object = runtime.find(path);
  const auto* button = object ? object->getComponent<ui::Button>() : nullptr;
  // A non-null button implies a non-null object, so the dereference at the end relies on this
  // order of tests.
  return button && runtime.service<ui::EventSystem>().canUse(*button).ok && !checkTap(runtime, *object).stopped();
}

std::optional<std::string> shownText(Runtime& runtime, const std::string& path) {
  GameObject* object = runtime.find(path);
  const auto* label = object ? object->getComponent<ui::Text>() : nullptr;
  if (!label) return std::nullopt;
  return label->plainText();
}

std::optional<int> levelNumberIn(const std::string& label) {
  if (label.find("LEVEL") == std::string::npos) return std::nullopt;
  // Scans back from the end: for "LEVEL # 7 " end drops from 10 to 9 and begin stops at 8, leaving
  // "7".
  size_t end = label.size();
  while (end > 0 && std::isspace(static_cast<unsigned char>(label[end - 1]))) --end;
  size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(label[begin - 1]))) --begin;
  // std::stoi would throw on an empty run, as in "LEVEL 7 DONE"; at most six digits keeps the
  // value within int.
  if (begin == end || end - begin > 6) return std::nullopt;
  return std::stoi(label.substr(begin, end - begin));
}

}  // namespace bv::app::autopilot::screen
