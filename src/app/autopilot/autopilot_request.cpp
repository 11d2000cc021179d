/*
 * Turns the text after --autopilot into a mode and a choice of levels, or into an error message.
 * The mode is checked first because the level range depends on it. Both checks use the same table
 * of level counts, where 0 marks a mode that does not exist.
 */
#include "app/autopilot/autopilot_request.h"

#include <algorithm>
#include <cctype>

namespace bv::app::autopilot {

namespace {
// A whole decimal number of at most four digits, nothing else.
std::optional<int> requestNumber(const std::string& text) {
  // At most four digits keeps std::stoi within int range, so it cannot throw below.
  if (text.empty() || text.size() > 4) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
    return std::nullopt;
  }
  return std::stoi(text);
}
}  // namespace

bool isVehicleMode(int mode) { return mode == 3 || mode == 5 || mode == 6 || mode == 7; }

int levelCountOfMode(int mode) {
  switch (mode) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
      return 20;
    case 4:
      return 1;
    case 8:
      return 200;
    default:
      return 0;
  }
}

std::optional<AutopilotRequest> parseAutopilotRequest(const std::string& text, std::string& error) {
  const std::string usage = "--autopilot needs MODE[:LEVEL|:all] with MODE 1 to 8, not '" + text + "'";
  const size_t colon = text.find(':');
  // Without a colon substr takes the whole text, so "3" and "3:7" both give mode 3.
  const std::optional<int> mode = requestNumber(text.substr(0, colon));
  if (!mode || levelCountOfMode(*mode) == 0) {
    error = usage;
    return std::nullopt;
  }
  AutopilotRequest request;
  request.mode = *mode;
  if (colon == std::string::npos) return request;
  const std::string what = text.substr(colon + 1);
  if (what == "all") {
    request.all = true;
    return request;
  }
  // Mode 4's count of 1 gets it past the mode check, so "4:1" has to be turned away here.
  if (request.mode == 4) {
    error = "--autopilot: free mode has no levels: use 4 (one call mission) or 4:all, not '" + text + "'";
    return std::nullopt;
  }
  const std::optional<int> level = requestNumber(what);
  const int count = levelCountOfMode(request.mode);
  if (!level || *level < 1 || *level > count) {
    error = "--autopilot: mode " + std::to_string(request.mode) + " has levels 1 to " + std::to_string(count) +
            ", not '" + what + "'";
    return std::nullopt;
  }
  request.level = *level;
  return request;
}

}  // namespace bv::app::autopilot
