// The remote-values cache file: whatever the file holds, the service starts (a damaged cache
// is no cache), its times stay within the clock's range and every loaded value reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_temp_folder.h"
#include "platform/services/remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = bv::fuzz::tempFolder() / "remote_config.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  bv::services::RemoteConfigSettings settings;
  settings.cacheFile = file;  // no endpoint: nothing is fetched
  bv::services::HttpRemoteConfig config(settings);
  (void)bv::services::formatUtc(config.lastFetchTime());
  (void)bv::services::formatUtc(config.throttleEndTime());
  config.activateAsync();
  for (const char* key : {"flag", "number", "text", ""}) {
    (void)config.getBool(key);
    (void)config.getNumber(key);
    (void)config.getString(key);
  }
  return 0;
}
