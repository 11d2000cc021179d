// With the remote-configuration endpoint pointed at a local server that serves a
// cross-promotion catalogue, the player fetches it and downloads the catalogue's pictures.
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/local_http_server.h"

namespace {

namespace fs = std::filesystem;

std::string png(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), 200);
  std::string out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
      },
      &out, width, height, 4, pixels.data(), width * 4);
  return out;
}

TEST(Player, DownloadsTheCataloguePicturesFromTheRemoteEndpoint) {
  bv::test::LocalHttpServer server;
  nlohmann::json catalogue = {
      {"iconAdsdata", {{{"ImageLink", server.url("/icon1.png")}, {"AppUrl", "market://details?id=com.other.one"}},
                       {{"ImageLink", server.url("/icon2.png")}, {"AppUrl", "market://details?id=com.other.two"}}}},
      {"InterstatialAdsdata", {{{"ImageLink", server.url("/full.png")}, {"AppUrl", "market://details?id=com.other.one"}}}}};
  server.route("/config", {.headers = {{"Content-Type", "application/json"}},
                           .body = nlohmann::json{{"entries", {{"Brumvale_CP_Data", catalogue.dump()}}}}.dump()});
  server.route("/icon1.png", {.body = png(4, 4)});
  server.route("/icon2.png", {.body = png(8, 8)});
  server.route("/full.png", {.body = png(16, 9)});

  fs::path dir = fs::temp_directory_path() / ("bv_e2e_catalogue_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  nlohmann::json deployment = nlohmann::json::parse(std::ifstream(fs::path(BV_DATA_ROOT) / "config/deployment.json"));
  deployment["remoteConfig"]["endpoint"] = server.url("/config");
  std::ofstream(dir / "deployment.json") << deployment.dump(2);
  // An earlier start wrote the first-run defaults and the player accepted the consent then:
  // this start begins the services at once.
  std::string base = std::string(BV_BRUMVALE) + " --quiet --data-root '" + BV_DATA_ROOT + "' --data-dir '" +
                     dir.string() + "'";
  ASSERT_EQ(std::system((base + " --seconds 0.1").c_str()), 0);
  ASSERT_EQ(std::system((base + " settings set IsConsentAccept 1").c_str()), 0);

  // Real-time pacing gives the fetch and the downloads, which run on worker threads, the
  // wall-clock time they need.
  std::string command = base + " --config '" + (dir / "deployment.json").string() + "' --log '" +
                        (dir / "trace.log").string() + "' --seconds 2 --realtime";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::stringstream trace;
  trace << std::ifstream(dir / "trace.log").rdbuf();
  std::string text = trace.str();
  EXPECT_NE(text.find("RemoteConfig::Fetch completed successfully!"), std::string::npos) << text;
  for (const char* picture : {"/icon1.png (4x4)", "/icon2.png (8x8)", "/full.png (16x9)"}) {
    EXPECT_NE(text.find(std::string("ZelmixStaticCp: image downloaded ") + server.url("") + picture + ""),
              std::string::npos)
        << picture;
  }
  EXPECT_EQ(server.requestCount("/icon1.png"), 1);
  fs::remove_all(dir);
}

}  // namespace
