#pragma once

namespace bv {

// Makes the start-up, remote-configuration and cross-promotion components known to scene
// files: RemoteValues, AssetsLoadingScript, ConsentHandler, ConsentScript, SplashHandler,
// ZelmixStaticCp, ZelmixIconAd, ZelmixInterstatialAd, StaticCP.
void registerStartupTypes();

}  // namespace bv
