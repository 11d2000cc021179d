#include "progress/data_handler.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_service.h"
#include "progress/game_constant.h"
#include "progress/save_load_manager.h"
#include "progress/shared_keys.h"

namespace bv::progress {

namespace {

// Elements from index 1 on; element 0 is owned through the defaults. Null elements leave
// their key as it is.
template <class T>
void copyUnlocks(storage::Settings& settings, const LegacyArray<T>& items, std::string_view prefix) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (items[i]) settings.setInt(GameConstant::key(prefix, static_cast<std::int64_t>(i)), items[i]->isUnlock ? 1 : 0);
    }
}

// A stored level number within the levels mode i + 1 has: 1 to 200 for mode 8, else 1 to 20.
// A file that claims more (or less) opens what exists, never a level past the end.
std::int32_t existingLevel(std::size_t chapter, std::int32_t level) {
    constexpr std::int32_t kLevelsPerMode = 20;
    constexpr std::int32_t kLevelsOfMode8 = 200;
    return std::clamp(level, 1, chapter == 7 ? kLevelsOfMode8 : kLevelsPerMode);
}

}  // namespace

void DataHandler::awake() { SetData(); }

void DataHandler::SetData() {
    Runtime& rt = runtime();
    storage::Settings& settings = rt.service<storage::Settings>();
    GameConstant::SetDefaultValues(settings);

    if (settings.getInt(kDataHandlerValuesSet, 0) != 0) return;
    settings.setInt(kDataHandlerValuesSet, 1);
    // Durable before the file is touched: a file that crashes the reader is tried only once.
    settings.save();

    if (!SaveLoadManager::IsFileExsist(rt)) return;
    Data = SaveLoadManager::LoadData(rt);
    if (!Data) return;

    settings.setInt(GameConstant::isConsentAccept, Data->isConsentAccept ? 1 : 0);
    copyUnlocks(settings, Data->character, GameConstant::player);
    for (std::size_t i = 0; i < Data->chapters.size(); ++i) {
        if (Data->chapters[i] && Data->chapters[i]->unlockLevels) {
            settings.setInt(GameConstant::key(GameConstant::unlockLevels, static_cast<std::int64_t>(i)),
                            existingLevel(i, *Data->chapters[i]->unlockLevels));
        }
    }
    copyUnlocks(settings, Data->Bikes, GameConstant::bike);
    copyUnlocks(settings, Data->Cars, GameConstant::car);
    copyUnlocks(settings, Data->Trucks, GameConstant::prado);
    copyUnlocks(settings, Data->Hele, GameConstant::heli);
    copyUnlocks(settings, Data->Boats, GameConstant::boat);
    copyUnlocks(settings, Data->Guns, GameConstant::weapon);

    // The file is the only other copy: the keys must be on disk before it goes.
    if (!settings.save()) {
        logError("DataHandler: the migrated progress could not be saved; the legacy file is kept");
        return;
    }
    SaveLoadManager::DeleteSaves(rt);
    log("DataHandler: legacy save file migrated");
}

void DataHandler::reflect(TypeBuilder<DataHandler>& t) { t.method("SetData", &DataHandler::SetData); }

}  // namespace bv::progress
