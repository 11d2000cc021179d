#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/http_client.h"
#include "platform/services/main_thread_queue.h"

namespace bv::services {

// Decoded picture, 8-bit RGBA, rows from the top, width * height * 4 bytes.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return rgba.empty(); }
};

enum class TextureResultKind {
  Ok,
  NetworkError,  // also a body over the size cap and a download cut short by shutdown
  HttpError,     // status 400 or above
  DecodeError,   // not a PNG or JPEG, corrupt, or larger than the pixel cap
};

struct TextureResult {
  TextureResultKind kind = TextureResultKind::NetworkError;
  Image image;        // filled when Ok
  std::string error;  // like a browser's: "HTTP/1.1 404 Not Found", curl's message, ...

  bool ok() const { return kind == TextureResultKind::Ok; }
};

struct TextureDownloadSettings {
  std::size_t maxBytes = 8u * 1024u * 1024u;
  // A small file can claim a huge picture; refuse before allocating it.
  std::size_t maxPixels = 4096u * 4096u;
  std::chrono::milliseconds timeout{20000};
};

// PNG or JPEG bytes to RGBA.
TextureResult decodeImage(std::string_view bytes, std::size_t maxPixels);

// Blocking download and decode on the calling thread.
TextureResult downloadTexture(const HttpClient& http, const std::string& url,
                              const TextureDownloadSettings& settings = {});

using TextureCompletion = std::function<void(TextureResult)>;

// Texture downloads for the game.
//
// Contract: downloadAsync() returns at once; the completion is always called exactly once,
// on the main thread, from the MainThreadQueue's drain(), never from inside downloadAsync().
class TextureDownloader {
 public:
  virtual ~TextureDownloader() = default;
  virtual void downloadAsync(std::string url, TextureCompletion completion) = 0;
};

// Downloads over HttpClient; the transfer and the decode run on the client's workers.
// `http` and `queue` must outlive this object and every download it started; shutting the
// client down completes pending downloads as NetworkError ("Request cancelled").
class HttpTextureDownloader final : public TextureDownloader {
 public:
  HttpTextureDownloader(HttpClient& http, MainThreadQueue& queue, TextureDownloadSettings settings = {});
  void downloadAsync(std::string url, TextureCompletion completion) override;

 private:
  HttpClient& http_;
  MainThreadQueue& queue_;
  TextureDownloadSettings settings_;
};

// Serves results set by the test; an address without one fails as a network error.
// Main thread only. Completions go through `queue` like the real one.
class FakeTextureDownloader final : public TextureDownloader {
 public:
  explicit FakeTextureDownloader(MainThreadQueue& queue) : queue_(queue) {}

  void setResult(const std::string& url, TextureResult result) { results_[url] = std::move(result); }
  void downloadAsync(std::string url, TextureCompletion completion) override;
  const std::vector<std::string>& requested() const { return requested_; }

 private:
  MainThreadQueue& queue_;
  std::map<std::string, TextureResult> results_;
  std::vector<std::string> requested_;
};

}  // namespace bv::services
