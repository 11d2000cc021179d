/*
 * Registers the start-up, remote-configuration and cross-promotion components, with one
 * registerType call per class. A component added later needs both its header included here and its
 * own line in the function.
 */
#include "services/register_startup_types.h"

#include "services/assets_loading_script.h"
#include "services/consent_handler.h"
#include "services/consent_script.h"
#include "services/remote_values.h"
#include "services/splash_handler.h"
#include "services/static_cp.h"
#include "services/zelmix_icon_ad.h"
#include "services/zelmix_interstatial_ad.h"
#include "services/zelmix_static_cp.h"

namespace bv {

void registerStartupTypes() {
  registerType<RemoteValues>();
  registerType<AssetsLoadingScript>();
  registerType<ConsentHandler>();
  registerType<ConsentScript>();
  registerType<SplashHandler>();
  registerType<ZelmixStaticCp>();
  registerType<ZelmixIconAd>();
  registerType<ZelmixInterstatialAd>();
  registerType<StaticCP>();
}

}  // namespace bv
