#pragma once
// The outside addresses the menus open: the game's store page, the maker's more-games page
// and the feedback mail address. They come from the "links" section of the deployment file
// (docs/configuration.md) and are installed as a runtime service; a screen's own field set
// in the scene wins. Main thread only.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace bv {
class Component;
class Runtime;
}  // namespace bv

namespace bv::menus {

struct MenuLinks {
  std::string storePage;
  std::string moreGames;
  std::string feedbackMail;

  // Reads "links.storePage", "links.moreGames" and "links.feedbackMail"; other keys of the
  // shared section are left to their readers. A value that is not a string throws
  // std::invalid_argument naming the key.
  [[nodiscard]] static MenuLinks fromJson(const nlohmann::json& deployment);
};

// Installs the deployment's menu addresses into the runtime.
void installMenuLinks(Runtime& runtime, const nlohmann::json& deployment);

// The configured links (empty ones when none were installed).
const MenuLinks& menuLinksOf(Runtime& runtime);

// Opens an address for a screen. An empty address is refused with a warning naming what was
// asked for ("MainMenuHandler: no store page address configured"), as is one the device
// refuses; true when the device accepted it.
bool openAddress(const Component& screen, const std::string& address, std::string_view what);

}  // namespace bv::menus
