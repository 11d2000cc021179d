#pragma once

namespace bv {

// Makes the ads components (AdmobMediationManager, DemoScript) known to scene files.
void registerAdsTypes();

}  // namespace bv
