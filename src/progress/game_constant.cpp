/*
 * Forms settings keys and writes the first-run values. A nonzero isValuesSet makes
 * SetDefaultValues() return at once, so later calls leave earned progress, coins and consent
 * alone.
 */
#include "progress/game_constant.h"

#include "platform/core/runtime.h"
#include "platform/storage/settings_service.h"
#include "progress/shared_keys.h"

namespace bv::progress {

bool GameConstant::isConsentGiven(const storage::Settings& settings) {
    return settings.getInt(isConsentAccept, 0) == 1;
}

std::string GameConstant::key(std::string_view prefix, std::int64_t index) {
    std::string result(prefix);
    result += std::to_string(index);
    return result;
}

void GameConstant::SetDefaultValues(storage::Settings& settings) {
    if (settings.getInt(isValuesSet, 0) != 0) return;
    // save() is not called here, neither for the mark nor for the defaults below.
    settings.setInt(isValuesSet, 1);
    // The first item of every kind is owned from the start.
    for (std::string_view prefix : {bike, car, boat, prado, heli, player, weapon}) {
        settings.setInt(key(prefix, 0), 1);
    }
    // Mode keys count from 0, so the first is "UnlockLevels0", and each mode starts with level 1
    // open.
    for (int mode = 0; mode < kPlayModeCount; ++mode) settings.setInt(key(unlockLevels, mode), 1);
    settings.setInt(coins, 0);
    settings.setInt(isConsentAccept, 0);
}

void GameConstant::SetDefaultValues(Runtime& runtime) {
    SetDefaultValues(runtime.service<storage::Settings>());
}

}  // namespace bv::progress
