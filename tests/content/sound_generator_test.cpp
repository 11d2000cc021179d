// The sounds tool on a small data folder: it writes a file per clip the content names, its
// check catches a stale, missing or left-over file, and a clip name that is not a plain file
// name stops it before anything is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace bv {
namespace {

namespace fs = std::filesystem;

class SoundGenerator : public ::testing::Test {
 protected:
  void SetUp() override {
    data = fs::temp_directory_path() / ("bv_sound_gen_" + std::to_string(::getpid())) / "data";
    fs::create_directories(data / "scenes");
    fs::create_directories(data / "prefabs");
    writeScene(R"({"objects": [{"name": "A", "components": [
        {"type": "AudioSource", "clip": {"type": "AudioClip", "name": "pistol_shot", "length": 0.4}},
        {"type": "Announcer", "voiceClips": [{"type": "AudioClip", "name": "well_done", "length": 1.0}]}]}]})");
    std::ofstream(data / "prefabs" / "p.json")
        << R"({"objects": [{"name": "P", "music": {"type": "AudioClip", "name": "theme", "length": 90}}]})";
  }
  void TearDown() override { fs::remove_all(data.parent_path()); }
  void writeScene(const std::string& text) { std::ofstream(data / "scenes" / "s.json") << text; }
  int run(const std::string& args) {
    std::string command = std::string(BV_SOUND_GEN) + " " + args + " " + data.string() + " 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::uintmax_t sizeOf(const fs::path& p) { return fs::exists(p) ? fs::file_size(p) : 0; }
  fs::path data;
};

TEST_F(SoundGenerator, WritesEveryNamedClipAndItsCheckCatchesStaleFiles) {
  ASSERT_EQ(run(""), 0);
  EXPECT_EQ(sizeOf(data / "sounds" / "pistol_shot.wav"), 44u + 2u * 8820u);  // 0.4 s at 22,050 Hz
  EXPECT_GT(sizeOf(data / "sounds" / "well_done.wav"), 44u);
  EXPECT_LT(sizeOf(data / "sounds" / "theme.wav"), 44u + 2u * 22050u * 10u);  // a loop, not 90 s
  EXPECT_EQ(run("--check"), 0);
  EXPECT_EQ(run(""), 0);
  EXPECT_EQ(run("--check"), 0) << "a second run writes the same files";

  {  // one changed sample
    std::fstream f(data / "sounds" / "pistol_shot.wav", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(100);
    f.put('\x7f');
  }
  EXPECT_EQ(run("--check"), 1);
  ASSERT_EQ(run(""), 0);
  fs::copy_file(data / "sounds" / "theme.wav", data / "sounds" / "old_theme.wav");
  EXPECT_EQ(run("--check"), 1) << "a file no clip names";
  ASSERT_EQ(run(""), 0);
  EXPECT_FALSE(fs::exists(data / "sounds" / "old_theme.wav"));
  // Content adds a clip: the committed sounds are stale until the tool runs again.
  writeScene(R"({"objects": [{"name": "A", "components": [
      {"type": "AudioSource", "clip": {"type": "AudioClip", "name": "pistol_shot", "length": 0.4}},
      {"type": "AudioSource", "clip": {"type": "AudioClip", "name": "gun_pickup", "length": 0.5}},
      {"type": "Announcer", "voiceClips": [{"type": "AudioClip", "name": "well_done", "length": 1.0}]}]}]})");
  EXPECT_EQ(run("--check"), 1);
  ASSERT_EQ(run(""), 0);
  EXPECT_EQ(run("--check"), 0);
}

TEST_F(SoundGenerator, AClipNameThatIsNotAPlainFileNameIsRefused) {
  writeScene(R"({"objects": [{"name": "A", "clip": {"type": "AudioClip", "name": "../escape", "length": 0.4}}]})");
  EXPECT_EQ(run(""), 2);
  EXPECT_FALSE(fs::exists(data / "escape.wav"));
  EXPECT_FALSE(fs::exists(data / "sounds"));
}

}  // namespace
}  // namespace bv
