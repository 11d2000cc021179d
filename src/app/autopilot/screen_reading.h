#pragma once
// What a player can see on the screen, read from the scene and its laid-out UI: whether an
// object is shown (active, and not covered), whether a button can be pressed now (the event
// system's own checks, and a tap at its place reaches it), and what a text shows. Reading only: nothing here changes
// the scene.

#include <optional>
#include <string>

namespace bv {
class Runtime;
}

namespace bv::app::autopilot::screen {

// The object at `path` is active in the hierarchy and not covered by another element.
bool shown(Runtime& runtime, const std::string& path);
// A person could press the Button at `path` now: the event system's checks, and a tap at its
// place lands on it.
bool pressable(Runtime& runtime, const std::string& path);
// What the active UI Text at `path` shows, without rich-text markup; nullopt when it is not shown.
std::optional<std::string> shownText(Runtime& runtime, const std::string& path);
// The level number a "LEVEL ..." label ends with ("LEVEL # 7", "LEVEL 7"); nullopt when none.
std::optional<int> levelNumberIn(const std::string& label);

}  // namespace bv::app::autopilot::screen
