#pragma once

// The legacy save file: found, read and deleted, never written. Each call works out the
// directory again from the platform: phone platforms keep it in the persistent data
// directory, every other platform in the application data directory + "/Data"; the file is
// that directory + "/GameData".

#include <filesystem>
#include <optional>

#include "progress/legacy_records.h"

namespace bv {
class Runtime;
}

namespace bv::progress {

class SaveLoadManager {
public:
    static std::filesystem::path saveDirectory(Runtime& runtime);
    static std::filesystem::path saveFile(Runtime& runtime);

    // The directory exists and holds the file (a directory of that name does not count).
    static bool IsFileExsist(Runtime& runtime);
    // Nothing, with an error line, when the file is absent ("No Data File Saved"), cannot be
    // read, or its root object is not a GameData.
    static std::optional<GameData> LoadData(Runtime& runtime);
    // Deletes the file if it exists; a failure is logged.
    static void DeleteSaves(Runtime& runtime);
};

}  // namespace bv::progress
