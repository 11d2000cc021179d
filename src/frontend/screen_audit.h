#pragma once
// Checks one drawn frame as a reader would see it: the laid-out UI (what is where, in drawing
// order) together with the picture on the screen. Findings, one line each:
// - a label whose text colour stands against the pixels behind it at less than 4.5:1
//   (measured on the picture, around the glyphs);
// - a label whose words run out of its box or off the screen (clipped), or that lies across
//   another label drawn over it with nothing opaque between them (overlapped);
// - an icon of the style's set across a label's words, and two buttons across one another
//   (round touch controls by their circles) (overlapped);
// - anything of the game's UI inside the strip of a shown top banner;
// - an opaque full-screen picture over play (build index 2) other than the ad card, the
//   loading screen and the level's opening fade.

#include <string>
#include <vector>

#include "frontend/font.h"
#include "frontend/screenshot.h"
#include "frontend/ui_layout.h"

namespace bv {
class Runtime;
}

namespace bv::frontend {

inline constexpr float kMinimumContrast = 4.5f;

// WCAG contrast of two colours (1 to 21).
float contrastRatio(Color a, Color b);

std::vector<std::string> auditScreen(Runtime& runtime, const std::vector<UiElement>& elements,
                                     const Picture& picture, Font& font);

}  // namespace bv::frontend
