/*
 * Saves a moment as six integers and reads it back as a time value. Writing and reading both walk
 * kParts, which ties key names to value positions, and the suffix keeps separate moments apart.
 * Reading takes two passes: raw values first, to tell whether anything was stored, then values
 * brought into range for the conversion.
 */
#include "menus/stored_moment.h"

#include <array>
#include <string>

#include "menus/menu_common.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_service.h"
#include "progress/stored_counters.h"
#include "services/game_services.h"

namespace bv::menus {

namespace {

// The order must match the values array in storeMoment and the indexes in storedMoment. The
// spellings, "minit" included, are part of the saved keys; changing one would lose touch with
// stored data.
constexpr std::array<const char*, 6> kParts = {"year", "month", "day", "hour", "minit", "sec"};

std::string keyFor(const char* part, std::string_view suffix) {
  return std::string("olddate") + part + std::string(suffix);
}

}  // namespace

void storeMoment(Runtime& runtime, std::string_view suffix, const device::LocalDateTime& moment) {
  storage::Settings& settings = settingsOf(runtime);
  const std::array<int, 6> values = {moment.year, moment.month, moment.day,
                                     moment.hour, moment.minute, moment.second};
  for (size_t i = 0; i < kParts.size(); ++i) settings.setInt(keyFor(kParts[i], suffix), values[i]);
}

std::optional<std::time_t> storedMoment(Runtime& runtime, std::string_view suffix) {
  storage::Settings& settings = settingsOf(runtime);
  std::array<int, 6> values{};
  bool any = false;
  for (size_t i = 0; i < kParts.size(); ++i) {
    // Read raw, because the second pass may replace a 0 with a valid part and hide that nothing
    // was stored.
    values[i] = settings.getInt(keyFor(kParts[i], suffix), 0);
    // One part other than 0 is enough, so a moment at exactly midnight still counts as stored.
    any = any || values[i] != 0;
  }
  if (!any) return std::nullopt;
  // An edited part reads as the nearest valid one, so the date stays one mktime can form.
  for (size_t i = 0; i < kParts.size(); ++i) values[i] = progress::readCounter(runtime, keyFor(kParts[i], suffix), 0);
  device::LocalDateTime moment;
  moment.year = values[0];
  moment.month = values[1];
  moment.day = values[2];
  moment.hour = values[3];
  moment.minute = values[4];
  moment.second = values[5];
  return moment.toTimeT();
}

std::time_t deviceNow(Runtime& runtime) { return runtime.service<GameServices>().device().now(); }

}  // namespace bv::menus
