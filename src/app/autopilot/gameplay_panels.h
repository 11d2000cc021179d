#pragma once
// Where the gameplay scene's panels and their buttons are, as the autopilot reads and presses
// them: one list, so a moved panel is mended in one place.

namespace bv::app::autopilot::panels {

inline constexpr const char* kInstructions = "Panels/Instructions";
inline constexpr const char* kInstructionsText = "Panels/Instructions/Text";
inline constexpr const char* kMissionContinue = "Panels/Instructions/Continue1";
inline constexpr const char* kFreeModeContinue = "Panels/Instructions/Continue2";
inline constexpr const char* kInstructionsSkip = "Panels/Instructions/Skip";
inline constexpr const char* kCallScreen = "Panels/CallUI";
inline constexpr const char* kAcceptCall = "Panels/CallUI/Accept";
inline constexpr const char* kMissionCompletePopUp = "Panels/FreeModePopUp";
inline constexpr const char* kMissionCompleteContinue = "Panels/FreeModePopUp/Continue";
inline constexpr const char* kPauseResume = "Panels/Pause/Resume";
inline constexpr const char* kUnlockOk = "Panels/Unlock/PopUp/Ok";
inline constexpr const char* kUnlockSelect = "Panels/Unlock/PopUp/Select";
inline constexpr const char* kHealthBar = "HUD/Controls/HealthBar";
inline constexpr const char* kLevelCompleteNext = "Panels/LevelComplete/Next";

}  // namespace bv::app::autopilot::panels
