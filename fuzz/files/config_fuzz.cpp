// The configuration files: the first byte picks the reader, the rest is the file. Each
// reader either accepts the file or throws std::invalid_argument with a named key; any other
// exception escapes and is a crash here.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/core/json_file.h"
#include "platform/device/device_config.h"
#include "platform/input/project_config.h"
#include "platform/services/ads/simulated_ads_config.h"
#include "services/ad_unit_ids.h"
#include "services/services_deployment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string error;
  std::optional<bv::Json> json = bv::parseJsonText(text, "fuzz.json", error);
  if (!json) return 0;
  try {
    switch (data[0] % 4) {
      case 0:
        (void)bv::input::ProjectConfig::fromJson(*json);
        break;
      case 1:
        (void)bv::device::DeviceConfig::fromJson(*json);
        break;
      case 2:
        (void)bv::ads::SimulatedAdsConfig::fromJson(*json);
        break;
      default:
        (void)bv::ServicesDeployment::fromJson(*json);
        (void)bv::AdUnitIds::fromJson(*json);
        break;
    }
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
