/*
 * Serves generated pictures from a local HTTP server and checks what comes back from
 * downloadTexture, decodeImage and HttpTextureDownloader. The helpers encode known pixels as PNG
 * or JPEG strings, which the tests register as route bodies, so decoded output can be compared
 * with its source. The synchronous tests look at the returned result directly. The asynchronous
 * one has to drain the fixture's queue before any callback runs.
 */
#include "platform/services/texture_download.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/services/local_http_server.h"
#include "platform/services/services_test_support.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace bv::services {
namespace {

using bv::test::LocalHttpServer;
using namespace std::chrono_literals;

// The stb writers may hand over their output in several pieces, so each call appends to the
// std::string passed as context instead of replacing it.
void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A picture whose pixel (x, y) is (x * 40, y * 40, 200, 255), so decoding can be checked.
std::vector<std::uint8_t> testPixels(int width, int height) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixel (3, 2) becomes (120, 80, 200, 255). The cast wraps modulo 256, so from x = 7 on the
      // values repeat in range: 7 * 40 = 280 is stored as 24.
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 40), 200, 255});
    }
  }
  return pixels;
}

std::string makePng(int width, int height) {
  std::string out;
  const auto pixels = testPixels(width, height);
  // The last argument is the row stride in bytes; rows are packed, so it is width * 4.
  stbi_write_png_to_func(appendBytes, &out, width, height, 4, pixels.data(), width * 4);
  return out;
}

// Noise does not compress: a picture of known, large encoded size.
std::string makeNoisePng(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
  // The fixed start value gives the same noise on every run.
  std::uint32_t state = 12345;
  for (auto& byte : pixels) {
    state = state * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after short periods.
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  std::string out;
  stbi_write_png_to_func(appendBytes, &out, width, height, 4, pixels.data(), width * 4);
  return out;
}

std::string makeJpeg(int width, int height) {
  std::string out;
  const auto pixels = testPixels(width, height);
  // JPEG is lossy and drops alpha, so callers can compare sizes but not exact pixels.
  stbi_write_jpg_to_func(appendBytes, &out, width, height, 4, pixels.data(), 95);
  return out;
}

class TextureDownloadTest : public ::testing::Test {
 protected:
  MainThreadQueue queue;  // declared first: the client's workers post to it until joined
  LocalHttpServer server;
  // Declared last and so destroyed first, while the server and the queue still exist.
  HttpClient http;
};

TEST_F(TextureDownloadTest, DecodesPngAndJpegFromHttpButNoLocalFile) {
  server.route("/icon.png", {.headers = {{"Content-Type", "image/png"}}, .body = makePng(4, 3)});
  server.route("/photo.jpg", {.body = makeJpeg(8, 8)});
  bv::test::TempDir dir;
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the download below names it.
  std::ofstream(dir / "local.png", std::ios::binary) << makePng(2, 5);

  const TextureResult png = downloadTexture(http, server.url("/icon.png"));
  ASSERT_TRUE(png.ok()) << png.error;
  EXPECT_EQ(png.image.width, 4);
  EXPECT_EQ(png.image.height, 3);
  EXPECT_EQ(png.image.rgba, testPixels(4, 3));  // top row first, RGBA

  const TextureResult jpeg = downloadTexture(http, server.url("/photo.jpg"));
  ASSERT_TRUE(jpeg.ok()) << jpeg.error;
  EXPECT_EQ(jpeg.image.width, 8);
  // Four bytes per pixel are expected even though a JPEG carries no alpha channel.
  EXPECT_EQ(jpeg.image.rgba.size(), 8u * 8u * 4u);

  // Picture addresses come from the remote catalogue: local files are not theirs to read.
  const TextureResult local = downloadTexture(http, "file://" + (dir / "local.png").string());
  // The file exists and holds a valid PNG, so this failure can only come from refusing the
  // protocol.
  EXPECT_EQ(local.kind, TextureResultKind::NetworkError);
  EXPECT_EQ(local.error, "Protocol \"file\" not allowed for this address");
}

TEST_F(TextureDownloadTest, FailuresHaveKindAndBrowserLikeText) {
  server.route("/missing.png", {.status = 404});
  server.route("/huge.png", {.body = makeNoisePng(32, 32)});
  server.route("/text.png", {.body = "<html>not a picture</html>"});
  std::string truncated = makePng(16, 16);
  // Half the file keeps the PNG signature but loses image data. It must also stay within the 512
  // byte cap, or the case would report NetworkError instead.
  truncated.resize(truncated.size() / 2);
  server.route("/cut.png", {.body = truncated});

  struct Case {
    std::string name;
    std::string url;
    TextureResultKind kind;
    std::string error;  // exact when it starts with '=', otherwise a part of it
  };
  // Nothing listens on this port, so connecting fails. The expected part "onnect" matches both
  // "Connect" and "connect".
  const std::string refused = "http://127.0.0.1:" + std::to_string(bv::test::closedLoopbackPort()) + "/a.png";
  const std::vector<Case> cases = {
      {"404", server.url("/missing.png"), TextureResultKind::HttpError, "=HTTP/1.1 404 Not Found"},
      {"refused", refused, TextureResultKind::NetworkError, "onnect"},
      {"over the cap", server.url("/huge.png"), TextureResultKind::NetworkError, "larger than 512 bytes"},
      {"not an image", server.url("/text.png"), TextureResultKind::DecodeError, "Decode error"},
      {"truncated", server.url("/cut.png"), TextureResultKind::DecodeError, "Decode error"},
  };
  TextureDownloadSettings settings;
  // Applies to every case; the 32x32 noise starts from 4096 raw bytes and stays well above it once
  // encoded.
  settings.maxBytes = 512;
  settings.timeout = 2s;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TextureResult result = downloadTexture(http, c.url, settings);
    // Compared as integers so that a mismatch prints plain numbers.
    EXPECT_EQ(static_cast<int>(result.kind), static_cast<int>(c.kind));
    EXPECT_TRUE(result.image.empty());
    if (c.error.front() == '=') {
      EXPECT_EQ(result.error, c.error.substr(1));
    } else {
      EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
  }
}

TEST(DecodeImageTest, RefusesPicturesOverThePixelCapBeforeDecoding) {
  // The picture has 5000 pixels: a cap of 4900 refuses it, while the cap of exactly 5000 below
  // accepts it, so the limit is inclusive.
  const TextureResult result = decodeImage(makePng(100, 50), 100 * 49);
  EXPECT_EQ(result.kind, TextureResultKind::DecodeError);
  EXPECT_NE(result.error.find("100x50"), std::string::npos) << result.error;
  EXPECT_TRUE(decodeImage(makePng(100, 50), 100 * 50).ok());
}

TEST_F(TextureDownloadTest, AsyncDownloadCompletesOnTheMainThreadQueue) {
  server.route("/a.png", {.body = makePng(2, 2)});
  server.route("/b.png", {.status = 404});
  HttpTextureDownloader downloader(http, queue);
  std::vector<TextureResult> results;
  std::vector<std::thread::id> threads;
  for (const char* path : {"/a.png", "/b.png"}) {
    // The callback fills both vectors without a lock, which relies on it running on the test's own
    // thread during drain.
    downloader.downloadAsync(server.url(path), [&](TextureResult result) {
      threads.push_back(std::this_thread::get_id());
      results.push_back(std::move(result));
    });
  }
  // Holds even if a worker has already finished, because nothing has drained the queue yet.
  EXPECT_TRUE(results.empty());  // never inside downloadAsync
  ASSERT_TRUE(bv::test::drainUntil(queue, [&] { return results.size() == 2; }));
  EXPECT_EQ(threads, std::vector<std::thread::id>(2, std::this_thread::get_id()));
  int ok = 0;
  // Counts successes instead of indexing, since the two downloads may finish in either order.
  for (const auto& result : results) ok += result.ok() ? 1 : 0;
  EXPECT_EQ(ok, 1);
}

}  // namespace
}  // namespace bv::services
