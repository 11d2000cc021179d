#include "platform/services/json_records.h"

namespace bv::services {

std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace bv::services
