/*
 * Locates the legacy save file, loads it and deletes it. LoadData runs in three steps, each of
 * which can end it with its own log line: the existence check, the parse into a graph, and the
 * conversion by gameDataFromGraph. The class keeps no state, so the calls can come in any order.
 */
#include "progress/save_load_manager.h"

#include <system_error>

#include "platform/core/runtime.h"
#include "platform/storage/file_locations.h"
#include "platform/storage/nrbf_reader.h"

namespace bv::progress {

std::filesystem::path SaveLoadManager::saveDirectory(Runtime& runtime) {
    const auto& locations = runtime.service<storage::FileLocations>();
    // Only the location: looking for the file must not create the directory.
    if (locations.isPhonePlatform()) return locations.persistentDataLocation();
    return locations.dataPath() / "Data";
}

std::filesystem::path SaveLoadManager::saveFile(Runtime& runtime) {
    return saveDirectory(runtime) / "GameData";
}

bool SaveLoadManager::IsFileExsist(Runtime& runtime) {
    // With an error_code these queries report failure as false instead of throwing, so an
    // unreadable directory counts as no file.
    std::error_code error;
    if (!std::filesystem::is_directory(saveDirectory(runtime), error)) return false;
    return std::filesystem::is_regular_file(saveFile(runtime), error);
}

std::optional<GameData> SaveLoadManager::LoadData(Runtime& runtime) {
    if (!IsFileExsist(runtime)) {
        runtime.log().error("No Data File Saved");
        return std::nullopt;
    }
    const std::filesystem::path file = saveFile(runtime);
    storage::nrbf::ReadResult read = storage::nrbf::readFile(file);
    if (!read) {
        runtime.log().error("SaveLoadManager: cannot read " + file.string() + ": " + read.error);
        return std::nullopt;
    }
    std::optional<GameData> data = gameDataFromGraph(*read.graph);
    if (!data) {
        // The root may be missing altogether, so it is tested before its class name goes into the
        // message.
        const auto* root = read.graph->rootClass();
        runtime.log().error("SaveLoadManager: " + file.string() + " holds " +
                            (root != nullptr ? "a " + root->className() : std::string("no object")) +
                            ", not a GameData");
    }
    return data;
}

void SaveLoadManager::DeleteSaves(Runtime& runtime) {
    if (!IsFileExsist(runtime)) return;
    const std::filesystem::path file = saveFile(runtime);
    std::error_code error;
    // remove also returns false when the file has already gone, without setting an error; only a
    // real failure is logged.
    if (!std::filesystem::remove(file, error) && error) {
        runtime.log().error("SaveLoadManager: cannot delete " + file.string() + ": " + error.message());
    }
}

}  // namespace bv::progress
