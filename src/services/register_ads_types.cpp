/*
 * Registers the ads components; a new one needs its own registerType line.
 */
#include "services/register_ads_types.h"

#include "services/admob_mediation_manager.h"
#include "services/demo_script.h"

namespace bv {

void registerAdsTypes() {
  registerType<AdmobMediationManager>();
  registerType<DemoScript>();
}

}  // namespace bv
