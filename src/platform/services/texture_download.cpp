/*
 * Downloads PNG or JPEG images over HTTP and decodes them to RGBA pixels with stb_image. A good
 * response goes to decodeImage() and a failed one to fromHttp(), so callers get one result type
 * either way. The asynchronous path decodes in the HTTP client's callback and posts the finished
 * result to the main thread queue, whose drain() runs the completion.
 */
#include "platform/services/texture_download.h"

#include <cstring>
#include <memory>

// Only the formats the game's catalogue uses.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace bv::services {
namespace {

// For responses that are not ok(); each kind except HttpError, a size overrun or cancellation
// included, becomes NetworkError.
TextureResult fromHttp(const HttpResponse& response) {
  TextureResult result;
  result.kind = response.kind == HttpResultKind::HttpError ? TextureResultKind::HttpError
                                                            : TextureResultKind::NetworkError;
  result.error = response.error;
  return result;
}

TextureResult decodeError(std::string text) {
  TextureResult result;
  result.kind = TextureResultKind::DecodeError;
  result.error = std::move(text);
  return result;
}

HttpRequest textureRequest(std::string url, const TextureDownloadSettings& settings) {
  HttpRequest request;
  request.url = std::move(url);
  request.maxResponseBytes = settings.maxBytes;
  request.timeout = settings.timeout;
  return request;
}

}  // namespace

TextureResult decodeImage(std::string_view bytes, std::size_t maxPixels) {
  if (bytes.empty()) return decodeError("Decode error: empty data");
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return decodeError("Decode error: data too large");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  // Reads the dimensions without decoding, so a small file that declares a huge image is refused
  // before its pixels are allocated.
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    return decodeError(std::string("Decode error: ") + stbi_failure_reason());
  }
  // Signs are checked before the casts, and the product is taken in size_t: 65536 x 65536 would
  // overflow an int.
  if (width <= 0 || height <= 0 ||
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > maxPixels) {
    return decodeError("Decode error: image of " + std::to_string(width) + "x" + std::to_string(height) +
                       " pixels is over the limit");
  }
  // The 4 forces RGBA output whatever the file holds, and the size computed below relies on that.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data, length, &width, &height, &channels, 4), stbi_image_free);
  if (!pixels) return decodeError(std::string("Decode error: ") + stbi_failure_reason());

  TextureResult result;
  result.kind = TextureResultKind::Ok;
  result.image.width = width;
  result.image.height = height;
  // Four bytes a pixel: 256 x 128 needs 131072 bytes.
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
  result.image.rgba.assign(pixels.get(), pixels.get() + size);
  return result;
}

TextureResult downloadTexture(const HttpClient& http, const std::string& url,
                              const TextureDownloadSettings& settings) {
  const HttpResponse response = http.send(textureRequest(url, settings));
  if (!response.ok()) return fromHttp(response);
  return decodeImage(response.body, settings.maxPixels);
}

HttpTextureDownloader::HttpTextureDownloader(HttpClient& http, MainThreadQueue& queue,
                                             TextureDownloadSettings settings)
    : http_(http), queue_(queue), settings_(settings) {}

void HttpTextureDownloader::downloadAsync(std::string url, TextureCompletion completion) {
  // Runs on the worker, so only copies are captured, never `this`.
  MainThreadQueue& queue = queue_;
  const std::size_t maxPixels = settings_.maxPixels;
  // This binds to the queue object itself, which must outlive the client's callbacks. The
  // completion is moved out, so the callback serves one call.
  auto onDone = [&queue, maxPixels, completion = std::move(completion)](HttpResponse response) mutable {
    TextureResult result = response.ok() ? decodeImage(response.body, maxPixels) : fromHttp(response);
    queue.post([completion = std::move(completion), result = std::move(result)]() mutable {
      if (completion) completion(std::move(result));
    });
  };
  http_.sendAsync(textureRequest(std::move(url), settings_), std::move(onDone));
}

// A URL without a scripted result fails like an unknown host. The completion still waits for a
// drain(), as with the real downloader.
void FakeTextureDownloader::downloadAsync(std::string url, TextureCompletion completion) {
  requested_.push_back(url);
  TextureResult result;
  if (const auto found = results_.find(url); found != results_.end()) {
    result = found->second;
  } else {
    result.kind = TextureResultKind::NetworkError;
    result.error = "Could not resolve host: " + url;
  }
  queue_.post([completion = std::move(completion), result = std::move(result)]() mutable {
    if (completion) completion(std::move(result));
  });
}

}  // namespace bv::services
