// The shipped deployment file installs, and its remote configuration (a local file) feeds
// the real fetch path through to the cross-promotion keeper.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/ad_unit_ids.h"
#include "services/deployment_setup.h"
#include "services/remote_values.h"
#include "services/services_deployment.h"
#include "services/zelmix_static_cp.h"
#include "startup_fixture.h"

namespace bv::test {
namespace {

nlohmann::json shippedDeployment() {
  return nlohmann::json::parse(readFile(sourceDir() / "data/config/deployment.json"));
}

TEST(DeploymentSetupTest, ShippedFileInstallsAndFetchesTheLocalCatalogue) {
  // Declared before the runtime and so destroyed after it: the cache folder is still there while
  // the runtime shuts down.
  ScratchDir dataDir;
  RuntimeOptions options;
  options.dataRoot = sourceDir() / "data";
  Runtime runtime(options);
  const nlohmann::json deployment = shippedDeployment();
  installDeployment(runtime, deployment, dataDir.path());

  const auto* services = runtime.findService<ServicesDeployment>();
  ASSERT_NE(services, nullptr);
  EXPECT_FALSE(services->privacyPolicyLink.empty());
  EXPECT_FALSE(services->termsLink.empty());
  ASSERT_NE(runtime.findService<AdUnitIds>(), nullptr);
  EXPECT_FALSE(runtime.findService<AdUnitIds>()->interstitial.empty());
  auto& device = runtime.service<GameServices>().device();
  EXPECT_EQ(device.applicationId(), deployment["device"]["applicationId"]);
  for (const char* network : {"Vungle", "ironSource", "AppLovin", "FourthNetwork"}) {
    EXPECT_NE(runtime.service<GameServices>().ads().network(network), nullptr) << network;
  }

  auto* values = runtime.createObject("RemoteValues").addComponent<RemoteValues>();
  auto* keeper = runtime.createObject("ZelmixStaticCp").addComponent<ZelmixStaticCp>();
  // The test assigns no key: the component's own must already match the catalogue key of the
  // installed deployment, or the catalogue would not be found.
  EXPECT_EQ(values->CP_String, services->catalogueKey);
  values->Initialize();
  // The flag is polled with acquire order and without advancing frames, because the fetch may end
  // on a worker. On a timeout the last captured log line, if there is one, is printed.
  ASSERT_TRUE(waitFor([&] { return keeper->isJsonRead.load(std::memory_order_acquire); }))
      << (runtime.log().captured().empty() ? "" : runtime.log().captured().back().text);
  EXPECT_TRUE(runtime.log().contains("RemoteConfig::Fetch completed successfully!"));
  // The getter answers true before initialisation, so false shows that initialisation went through
  // and that neither the file nor the default turns the switch on.
  EXPECT_FALSE(values->GetRemoteValueAsBool("is_Brumvale_Android_BothBanner_off"));
  EXPECT_TRUE(std::filesystem::exists(dataDir.path() / "remote_config.json"));  // the cache
}

TEST(DeploymentSetupTest, BadFilesAreRefusedNamingTheKey) {
  const struct {
    const char* json;
    const char* key;
  } cases[] = {
      {R"({"remoteConfg": {}})", "remoteConfg"},
      {R"({"remoteConfig": {"endpoint": 3}})", "remoteConfig.endpoint"},
      {R"({"remoteConfig": {"timeoutMs": 0}})", "remoteConfig.timeoutMs"},
      {R"({"consentNetworks": {"fifth": "x"}})", "consentNetworks.fifth"},
      {R"({"links": {"terms": false}})", "links.terms"},
      {R"({"analytics": {"uploadEndpoint": 1}})", "analytics.uploadEndpoint"},
  };
  // Each file gets a fresh runtime, so a service left by one case cannot spoil the check of the
  // next.
  for (const auto& c : cases) {
    Runtime runtime;
    try {
      installDeployment(runtime, nlohmann::json::parse(c.json), "/tmp");
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const std::invalid_argument& e) {
      // The message has to hold the whole dotted path: a timeoutMs of 0 is a number but still
      // refused, and is reported as remoteConfig.timeoutMs.
      EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
    }
    // A refused file leaves no deployment service behind, so a caller cannot pick up a half-read
    // one.
    EXPECT_EQ(runtime.findService<ServicesDeployment>(), nullptr) << c.json;
  }
}

TEST(DeploymentSetupTest, EndpointWithoutSchemeIsAFileUnderTheDataRoot) {
  EXPECT_EQ(resolveEndpoint("config/remote.json", "/srv/data"), "file:///srv/data/config/remote.json");
  EXPECT_EQ(resolveEndpoint("https://cfg.test/v1", "/srv/data"), "https://cfg.test/v1");
  // An empty endpoint stays empty and does not turn into the address of the data root itself.
  EXPECT_EQ(resolveEndpoint("", "/srv/data"), "");
}

}  // namespace
}  // namespace bv::test
