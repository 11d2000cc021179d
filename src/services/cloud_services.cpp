#include "services/cloud_services.h"

#include <chrono>
#include <mutex>

#include "platform/core/runtime.h"
#include "services/service_statics.h"

namespace bv {

CloudServices::CloudServices(Runtime& runtime)
    : links_(runtime.service<ServiceStatics>().links) {
  useFakeRemoteConfig();
  forceDependencyStatus(services::kDependenciesAvailable);
  useFakeTextures();
}

// Unpublishes the configuration first, so a continuation that takes the lock afterwards reads
// null. The lock is released before the resets because they join workers, and a worker waiting for
// the mutex would otherwise never finish.
CloudServices::~CloudServices() {
  {
    std::lock_guard lock(links_->mutex);
    links_->remoteConfig = nullptr;
  }
  dependencyCheck_.reset();
  remoteConfig_.reset();
  // Null when http() was never called, as with the fake downloader alone.
  if (http_) http_->shutdown();
  textures_.reset();
  http_.reset();
}

services::HttpClient& CloudServices::http() {
  if (!http_) http_ = std::make_unique<services::HttpClient>();
  return *http_;
}

void CloudServices::setRemoteConfig(std::unique_ptr<services::RemoteConfig> config) {
  if (!config) return;
  {
    // The link moves to the new object while the old one is still alive, so a worker holding the
    // lock never reads a dangling pointer.
    std::lock_guard lock(links_->mutex);
    links_->remoteConfig = config.get();
  }
  remoteConfig_.swap(config);
  // `config` now holds the old one; its destructor joins its worker outside the lock.
}

services::FakeRemoteConfig& CloudServices::useFakeRemoteConfig() {
  auto fake = std::make_unique<services::FakeRemoteConfig>();
  // Taken before the move; the object keeps its address when its unique_ptr changes hands.
  services::FakeRemoteConfig& result = *fake;
  setRemoteConfig(std::move(fake));
  return result;
}

void CloudServices::setDependencyCheck(std::unique_ptr<services::DependencyCheck> check) {
  if (check) dependencyCheck_ = std::move(check);
}

void CloudServices::forceDependencyStatus(int status) {
  services::DependencyCheckSettings settings;
  settings.forcedStatus = status;
  setDependencyCheck(std::make_unique<services::LocalDependencyCheck>(settings));
}

void CloudServices::setTextureDownloader(std::unique_ptr<services::TextureDownloader> downloader) {
  if (downloader) textures_ = std::move(downloader);
}

services::FakeTextureDownloader& CloudServices::useFakeTextures() {
  auto fake = std::make_unique<services::FakeTextureDownloader>(queue_);
  services::FakeTextureDownloader& result = *fake;
  setTextureDownloader(std::move(fake));
  return result;
}

std::string resolveEndpoint(const std::string& endpoint, const std::filesystem::path& dataRoot) {
  if (endpoint.empty() || endpoint.find("://") != std::string::npos) return endpoint;
  std::error_code ec;
  std::filesystem::path file = std::filesystem::absolute(dataRoot / endpoint, ec);
  if (ec) file = dataRoot / endpoint;
  return "file://" + file.lexically_normal().string();
}

void installCloudServices(Runtime& runtime, const CloudSettings& settings,
                          const std::filesystem::path& dataDir) {
  CloudServices& cloud = runtime.service<CloudServices>();

  services::RemoteConfigSettings remote;
  remote.endpoint = resolveEndpoint(settings.remoteConfigEndpoint, runtime.dataRoot());
  remote.cacheFile = dataDir / "remote_config.json";
  Log& log = runtime.log();  // outlives the services; takes lines from any thread
  remote.trace = [&log](const std::string& notice) { log.warning("remote config: " + notice); };
  remote.timeout = std::chrono::milliseconds(settings.remoteConfigTimeoutMs);
  cloud.setRemoteConfig(std::make_unique<services::HttpRemoteConfig>(std::move(remote)));

  services::DependencyCheckSettings check;
  check.dataDirectory = dataDir;
  cloud.setDependencyCheck(std::make_unique<services::LocalDependencyCheck>(check));

  cloud.setTextureDownloader(
      std::make_unique<services::HttpTextureDownloader>(cloud.http(), cloud.mainThreadQueue()));
}

}  // namespace bv
