/*
 * Checks how a single consent answer spreads through the SDK startup call to four mediation
 * networks and to the ads manager. The parametrised test runs once for each answer, reads back
 * what the simulated SDK recorded per network, and then looks at the ad requests that follow. A
 * second test swaps in a simulation with one renamed network, to show that names are looked up
 * through the deployment settings and that absent networks do no harm.
 */
#include <gtest/gtest.h>

#include "services/admob_mediation_manager.h"
#include "services/sdk_startup.h"
#include "services/services_deployment.h"
#include "startup_fixture.h"

namespace bv::test {
namespace {

class ConsentSignalsTest : public ServicesRuntimeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ConsentSignalsTest, EveryNetworkGetsItsSignalsInOrder) {
  const bool consent = GetParam();
  AdmobMediationManager* manager =
      runtime().createObject("Ads").addComponent<AdmobMediationManager>();
  // The identifiers must be set before the startup call below, which hands the manager its consent
  // answer.
  manager->InterestitialID = {"inter"};
  manager->RewardedID = {"video"};
  manager->RewardedInterstatialID = {"rewinter"};
  manager->AppOpenID = {"open"};
  InitilizedSDKs(runtime(), consent);

  const ads::NetworkRecord* vungle = sdk->networkRecord("Vungle");
  const ads::NetworkRecord* ironSource = sdk->networkRecord("ironSource");
  const ads::NetworkRecord* appLovin = sdk->networkRecord("AppLovin");
  const ads::NetworkRecord* fourth = sdk->networkRecord("FourthNetwork");
  // Stops here if a record is missing, since the checks below dereference all four pointers.
  ASSERT_TRUE(vungle && ironSource && appLovin && fourth);

  EXPECT_EQ(vungle->consentStatus, consent ? ads::ConsentStatus::Accepted : ads::ConsentStatus::Denied);
  EXPECT_EQ(vungle->consentMessageVersion, "1.0.0");
  // The do-not-sell signals are the inverse of consent: an accepted answer gives the text "false"
  // here and a false flag for AppLovin.
  EXPECT_EQ(ironSource->metaData.at("do_not_sell"), consent ? "false" : "true");
  EXPECT_EQ(ironSource->consent, consent);
  EXPECT_EQ(appLovin->hasUserConsent, consent);
  EXPECT_EQ(appLovin->doNotSell, !consent);
  EXPECT_TRUE(appLovin->initialized);
  EXPECT_EQ(fourth->consentMetaData.at("gdpr.consent"), consent);
  EXPECT_EQ(fourth->consentMetaData.at("privacy.consent"), consent);
  EXPECT_FALSE(fourth->initialized);
  // ironSource: metadata before the consent flag; AppLovin: consent, do-not-sell, start.
  ASSERT_EQ(ironSource->calls.size(), 2u);
  EXPECT_NE(ironSource->calls[0].find("do_not_sell"), std::string::npos);
  ASSERT_EQ(appLovin->calls.size(), 3u);
  EXPECT_NE(appLovin->calls[2].find("initialize"), std::string::npos);

  // The ads start with the answer: without consent every request is non-personalised.
  EXPECT_EQ(manager->m_consent, consent);
  runtime().advanceFrames(2);
  // Without this check the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(sdk->requests().empty());
  for (const auto& request : sdk->requests()) {
    EXPECT_EQ(request.request.extras.count("npa"), consent ? 0u : 1u) << request.adUnitId;
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentSignalsTest, ::testing::Bool());

using ConsentNetworksTest = ServicesRuntimeTest;

TEST_F(ConsentNetworksTest, AbsentNetworksAreSkippedAndNamesComeFromTheDeployment) {
  ads::SimulatedAdsConfig config = consentNetworksConfig();
  config.networks = {"VendorV"};
  sdk = &game().useSimulatedAds(config);
  ServicesDeployment deployment;
  deployment.networks.vungle = "VendorV";
  // Both replacements, the simulation and the name mapping, must be in place before the startup
  // call looks the networks up.
  runtime().setService(std::make_unique<ServicesDeployment>(deployment));

  InitilizedSDKs(runtime(), true);  // no manager, three networks missing: nothing fails
  ASSERT_NE(sdk->networkRecord("VendorV"), nullptr);
  EXPECT_EQ(sdk->networkRecord("VendorV")->consentStatus, ads::ConsentStatus::Accepted);
  EXPECT_EQ(runtime().log().errorCount(), 0u);
}

}  // namespace
}  // namespace bv::test
