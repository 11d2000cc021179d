/*
 * Loads the menu addresses from the deployment data and opens them on the device. installMenuLinks
 * has to run before a configured address can reach the screens, which read it through menuLinksOf
 * and pass it to openAddress.
 */
#include "menus/menu_links.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/runtime.h"
#include "services/game_services.h"

namespace bv::menus {

namespace {

void readLink(const nlohmann::json& links, const char* key, std::string& out) {
  auto it = links.find(key);
  // An absent or null entry leaves the output untouched, here an empty string.
  if (it == links.end() || it->is_null()) return;
  if (!it->is_string()) throw std::invalid_argument(std::string("links.") + key + ": expected a string");
  out = it->get<std::string>();
}

}  // namespace

MenuLinks MenuLinks::fromJson(const nlohmann::json& deployment) {
  MenuLinks result;
  // Missing data gives empty links, but a "links" value of the wrong type throws, so a malformed
  // section is noticed.
  if (!deployment.is_object()) return result;
  auto links = deployment.find("links");
  if (links == deployment.end() || links->is_null()) return result;
  if (!links->is_object()) throw std::invalid_argument("links: expected an object");
  readLink(*links, "storePage", result.storePage);
  readLink(*links, "moreGames", result.moreGames);
  readLink(*links, "feedbackMail", result.feedbackMail);
  return result;
}

void installMenuLinks(Runtime& runtime, const nlohmann::json& deployment) {
  // Parsing finishes before setService is called, so a throw leaves the runtime's current links in
  // place.
  runtime.setService(std::make_unique<MenuLinks>(MenuLinks::fromJson(deployment)));
}

const MenuLinks& menuLinksOf(Runtime& runtime) { return runtime.service<MenuLinks>(); }

bool openAddress(const Component& screen, const std::string& address, std::string_view what) {
  const std::string owner = screen.typeInfo().name;
  // Checked first, so the device is not asked to open an empty address.
  if (address.empty()) {
    screen.logWarning(owner + ": no " + std::string(what) + " address configured; nothing opened");
    return false;
  }
  if (!screen.runtime().service<GameServices>().device().openUrl(address)) {
    screen.logWarning(owner + ": the " + std::string(what) + " address was refused: " + address);
    return false;
  }
  return true;
}

}  // namespace bv::menus
