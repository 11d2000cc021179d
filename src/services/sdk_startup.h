#pragma once
// Starting the services with the user's privacy answer, shared by ConsentHandler and
// ConsentScript. In this order:
//   1. the services' dependency check, asynchronously. Its continuation (on a worker
//      thread) writes the error line "Could not resolve all Firebase dependencies: <status>"
//      and stops when the status is not 0; otherwise it initialises RemoteValues and, only
//      with consent, switches analytics on;
//   2. without waiting for the check, the consent signals to every mediation network that
//      is present (names from the deployment, ServicesDeployment::networks);
//   3. AdmobMediationManager::InitilaizeAds(consent);
//   4. the start of the AppLovin adapter's own SDK.
// Main thread.

namespace bv {

class Runtime;

void InitilizedSDKs(Runtime& runtime, bool consent);

}  // namespace bv
