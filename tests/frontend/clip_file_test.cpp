// Clip samples from the sounds folder, with synthesis for clips that have no readable file.
#include "frontend/clip_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace bv::frontend {
namespace {

namespace fs = std::filesystem;

// Writes a mono 16-bit PCM WAV file whose header is computed from the rate and the sample count,
// so a test knows in advance what the decoder must return.
void writeWav(const fs::path& file, int rate, const std::vector<std::int16_t>& samples) {
  // Emits the low byte first whatever the host's byte order: 22050 is 0x5622, so four bytes come
  // out as 22 56 00 00.
  auto put = [](std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::ofstream out(file, std::ios::binary);
  auto data = static_cast<std::uint32_t>(samples.size() * 2);
  out << "RIFF";
  // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk and 8 for
  // the data header make 36, plus the samples.
  put(out, 36 + data, 4);
  out << "WAVEfmt ";
  // A 16-byte fmt body: format 1 (PCM), one channel, the rate. Bytes per second, bytes per frame
  // and bits per sample follow from two bytes per sample.
  put(out, 16, 4), put(out, 1, 2), put(out, 1, 2), put(out, static_cast<std::uint32_t>(rate), 4);
  put(out, static_cast<std::uint32_t>(rate) * 2, 4), put(out, 2, 2), put(out, 16, 2);
  out << "data";
  put(out, data, 4);
  for (std::int16_t s : samples) put(out, static_cast<std::uint16_t>(s), 2);
}

class ClipFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    folder = fs::temp_directory_path() / ("bv_clip_file_" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(ClipFile, AWavFileIsPlayedAndALoopShorterThanItsClipRepeats) {
  std::vector<std::int16_t> samples(2205);  // 0.1 s at 22,050 Hz
  // Neighbours differ in sign, so a shift by one sample would show. 16384 of 32768 gives the 0.5
  // expected below.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i % 2 ? 16384 : -16384);
  writeWav(folder / "shot.wav", 22050, samples);
  writeWav(folder / "theme.wav", 22050, samples);

  auto shot = loadClipSamples(folder, "shot", 0.1f);
  EXPECT_EQ(shot->sampleRate, 22050);
  ASSERT_EQ(shot->mono.size(), samples.size());
  EXPECT_NEAR(shot->mono[0], -0.5f, 1e-4);
  EXPECT_NEAR(shot->mono[1], 0.5f, 1e-4);
  EXPECT_FALSE(shot->repeating);
  // The samples end at 0.1 s, and past the end a clip that does not repeat reads as silence.
  EXPECT_EQ(shot->at(0.2), 0.0f);

  auto theme = loadClipSamples(folder, "theme", 120.0f);  // music: the file is one loop
  EXPECT_TRUE(theme->repeating);
  // 50 s is exactly 500 loops of 0.1 s, so the position falls on the first sample again.
  EXPECT_EQ(theme->at(50.0), theme->at(0.0));
}

TEST_F(ClipFile, WithoutAReadableFileTheClipIsSynthesised) {
  std::ofstream(folder / "broken.wav") << "not a sound";
  fs::create_directories(folder / "sub");
  writeWav(folder / "sub" / "x.wav", 22050, std::vector<std::int16_t>(100, 1000));
  ClipSamples expected = synthesiseClip("broken", 0.3f);
  // No file, a file that is not a WAV, names with a path in them and an empty name. sub/x does
  // exist as a valid WAV, yet the name still gets synthesis.
  for (const char* name : {"missing", "broken", "sub/x", "../x", ""}) {
    auto clip = loadClipSamples(folder, name, 0.3f);
    ClipSamples synthesised = synthesiseClip(name, 0.3f);
    EXPECT_EQ(clip->mono, synthesised.mono) << name;
    EXPECT_EQ(clip->sampleRate, synthesised.sampleRate) << name;
  }
  // Decoding alone reports failure as null; the fallback belongs to loadClipSamples.
  EXPECT_EQ(decodeClipFile(folder, "broken", 0.3f), nullptr);
}

// The sounds the repository ships all decode as the tool writes them: mono 22,050 Hz.
TEST(ShippedSounds, EveryCommittedSoundFileDecodes) {
  const char* source = std::getenv("BV_SOURCE_DIR");
  fs::path sounds = fs::path(source ? source : ".") / "data" / "sounds";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(sounds)) {
    if (entry.path().extension() != ".wav") continue;
    ++files;
    auto clip = decodeClipFile(sounds, entry.path().stem().string(), 0.0f);
    ASSERT_NE(clip, nullptr) << entry.path();
    EXPECT_EQ(clip->sampleRate, 22050) << entry.path();
    EXPECT_FALSE(clip->mono.empty()) << entry.path();
  }
  // An empty folder would pass the loop without checking anything.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace bv::frontend
