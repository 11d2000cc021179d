#pragma once
// Remote configuration, the services' dependency check, texture downloads and the queue
// that brings worker results back to the frame loop, as one runtime service:
// `runtime.service<CloudServices>()`.
//
// Each starts as a local stand-in: a FakeRemoteConfig whose fetches succeed at once with
// no values, a dependency check that reports "available" from its worker thread, and a
// FakeTextureDownloader that fails every address. The composition root installs the real
// ones (installCloudServices) before the first scene loads; replacing one later is not
// supported while components use it.
//
// Threading: install and read on the main thread. The MainThreadQueue is drained in the
// input phase of every frame, so texture completions run before the behaviours' update.
// Lifetime: scene objects are torn down before the services; on destruction the
// dependency check and remote configuration join their workers, whose continuations find
// the components unlinked (see ServiceStatics).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/subsystem.h"
#include "platform/services/dependency_check.h"
#include "platform/services/http_client.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/remote_config.h"
#include "platform/services/texture_download.h"

namespace bv {

class Runtime;
struct WorkerLinks;

class CloudServices : public Subsystem {
 public:
  explicit CloudServices(Runtime& runtime);
  ~CloudServices() override;
  CloudServices(const CloudServices&) = delete;
  CloudServices& operator=(const CloudServices&) = delete;

  [[nodiscard]] services::MainThreadQueue& mainThreadQueue() { return queue_; }
  // The web client behind real texture downloads; made on first use.
  [[nodiscard]] services::HttpClient& http();

  [[nodiscard]] services::RemoteConfig& remoteConfig() { return *remoteConfig_; }
  void setRemoteConfig(std::unique_ptr<services::RemoteConfig> config);
  services::FakeRemoteConfig& useFakeRemoteConfig();

  [[nodiscard]] services::DependencyCheck& dependencyCheck() { return *dependencyCheck_; }
  void setDependencyCheck(std::unique_ptr<services::DependencyCheck> check);
  // A check that reports `status` from its worker without looking (tests, failure drills).
  void forceDependencyStatus(int status);

  [[nodiscard]] services::TextureDownloader& textures() { return *textures_; }
  void setTextureDownloader(std::unique_ptr<services::TextureDownloader> downloader);
  services::FakeTextureDownloader& useFakeTextures();

  // Subsystem
  int order() const override { return -90; }
  void input() override { queue_.drain(); }

 private:
  std::shared_ptr<WorkerLinks> links_;
  // Declaration order is teardown order reversed: the queue outlives everything that
  // posts to it, the web client outlives the downloader that uses it.
  services::MainThreadQueue queue_;
  std::unique_ptr<services::HttpClient> http_;
  std::unique_ptr<services::TextureDownloader> textures_;
  std::unique_ptr<services::RemoteConfig> remoteConfig_;
  std::unique_ptr<services::DependencyCheck> dependencyCheck_;
};

// Settings of the real services, from the "remoteConfig" section of the deployment.
struct CloudSettings {
  // http(s):// or file:// address, or a path relative to the data root (read as a file).
  std::string remoteConfigEndpoint;
  int remoteConfigTimeoutMs = 10000;
};

// Installs the real services: HTTP remote configuration cached in
// <dataDir>/remote_config.json, the local dependency check of <dataDir>, and texture
// downloads over HTTP delivered through the main-thread queue.
void installCloudServices(Runtime& runtime, const CloudSettings& settings,
                          const std::filesystem::path& dataDir);

// An endpoint without a scheme names a file under the data root.
[[nodiscard]] std::string resolveEndpoint(const std::string& endpoint,
                                          const std::filesystem::path& dataRoot);

}  // namespace bv
