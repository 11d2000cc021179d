// The settings store's reader of a stored file: any bytes at settings.db either open as a
// store (every value read back, a write committed) or are set aside for a fresh one. Never a
// crash, a hang or a write outside the store's folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_temp_folder.h"
#include "platform/storage/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = bv::fuzz::tempFolder();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
  const std::filesystem::path file = folder / "settings.db";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    bv::storage::SettingsStore store(file, [](const std::string&) {});
    for (const bv::storage::SettingEntry& entry : store.entries()) {
      (void)store.getInt(entry.key, 0);
      (void)store.getString(entry.key, "");
    }
    store.setInt("Coins", 1);
    store.deleteKey("IsValueSet");
    (void)store.save();
  }
  // What was committed reads back from the file the store left.
  bv::storage::SettingsStore reopened(file, [](const std::string&) {});
  if (reopened.isPersistent() && !reopened.isReadOnly() && reopened.getInt("Coins", 0) != 1) std::abort();
  return 0;
}
