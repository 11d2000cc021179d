#include "platform/services/json_records.h"

#include "platform/core/json_file.h"

namespace bv::services {

std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error) {
  // The shared reader's limits; its error starts with the name, left out here.
  std::optional<nlohmann::json> json = bv::parseJsonText(text, "", error);
  if (!json && error.starts_with(": ")) error.erase(0, 2);
  return json;
}

}  // namespace bv::services
