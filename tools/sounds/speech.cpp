/*
 * Turns one line of text into samples of an exact length by running espeak-ng as a child process.
 * spokenLine drives the rest: runEspeak returns the WAV bytes, samplesOf decodes them to doubles
 * at kSoundRate, and trimSilence strips the quiet ends so that the measured length is that of the
 * words alone. If that length exceeds the room in the clip, the same three steps run once more at
 * a higher speaking rate. The result is then levelled, placed after a short lead and faded.
 */
#include "speech.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "sound_synth.h"

namespace bv::tools {

namespace {

constexpr int kNormalWordsPerMinute = 165;
constexpr int kFastestWordsPerMinute = 320;

// Runs espeak-ng with `line` on its standard input; returns its standard output (a WAV file).
std::string runEspeak(const std::string& line, int wordsPerMinute) {
  int input[2], output[2];
  if (pipe(input) != 0 || pipe(output) != 0) throw std::runtime_error("speech: cannot make pipes");
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("speech: cannot start espeak-ng");
  if (child == 0) {
    // After dup2 the child needs none of the four pipe descriptors. Keeping input[1] open here
    // would stop espeak-ng from ever seeing the end of its input.
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, STDERR_FILENO);
    close(input[0]), close(input[1]), close(output[0]), close(output[1]);
    std::string speed = std::to_string(wordsPerMinute);
    const char* argv[] = {"espeak-ng", "-v", "en-us+m3", "-s", speed.c_str(), "-p", "42", "--stdin", "--stdout", nullptr};
    execvp("espeak-ng", const_cast<char* const*>(argv));
    // Reached only when execvp fails. _exit skips the exit handlers and stream buffers inherited
    // from the parent, and 127 is the status the parent reads as "not installed".
    _exit(127);
  }
  close(input[0]);
  // The parent must drop its copy of the write end, or the read loop below would never reach end
  // of file.
  close(output[1]);
  // If the child has already gone, write then returns an error instead of killing the tool. The
  // setting holds for the whole process from here on.
  signal(SIGPIPE, SIG_IGN);
  std::string text = line + "\n";
  // The line is a few words: it fits the pipe, so writing it first cannot block on the output.
  const bool handedOver = write(input[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(input[1]);
  std::string wav;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(output[0], buffer, sizeof buffer);
    if (n <= 0) break;
    wav.append(buffer, static_cast<std::size_t>(n));
  }
  close(output[0]);
  int status = 0;
  // Failures are reported only after this wait, so no path past the fork leaves a zombie child.
  waitpid(child, &status, 0);
  if (!handedOver) throw std::runtime_error("speech: could not hand \"" + line + "\" to espeak-ng");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(WIFEXITED(status) && WEXITSTATUS(status) == 127
                                 ? "speech: espeak-ng is not installed (run scripts/setup)"
                                 : "speech: espeak-ng failed on \"" + line + "\"");
  }
  return wav;
}

std::uint32_t word32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

// The 16-bit mono samples of a WAV file, resampled to kSoundRate.
std::vector<double> samplesOf(const std::string& wav) {
  if (wav.size() < 44 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0)
    throw std::runtime_error("speech: espeak-ng did not write a WAV file");
  std::uint32_t rate = 0;
  std::size_t at = 12;
  // Walks the RIFF chunks, each an id, a size and a body, until "data" turns up. A "fmt " chunk
  // must come first for its rate to count; otherwise the samples are taken to be at kSoundRate
  // already.
  while (at + 8 <= wav.size()) {
    std::string id = wav.substr(at, 4);
    std::uint32_t size = word32(wav, at + 4);
    std::size_t body = at + 8;
    if (id == "fmt " && body + 16 <= wav.size()) rate = word32(wav, body + 4);
    if (id == "data") {
      // espeak-ng streams to a pipe and leaves the size open: take what is there.
      std::size_t end = size == 0 || size == 0xFFFFFFFFu || body + size > wav.size() ? wav.size() : body + size;
      std::vector<double> raw;
      for (std::size_t i = body; i + 1 < end; i += 2) {
        std::int16_t v = 0;
        std::memcpy(&v, wav.data() + i, 2);
        raw.push_back(v / 32768.0);
      }
      if (rate == 0 || rate == static_cast<std::uint32_t>(kSoundRate)) return raw;
      std::vector<double> out;
      // Source samples per output sample: 44100 Hz gives 2.0, 11025 Hz gives 0.5. The loop stops
      // while raw[i + 1] still exists for the interpolation.
      double step = static_cast<double>(rate) / kSoundRate;
      for (double p = 0; p + 1 < static_cast<double>(raw.size()); p += step) {
        auto i = static_cast<std::size_t>(p);
        double f = p - static_cast<double>(i);
        out.push_back(raw[i] * (1 - f) + raw[i + 1] * f);
      }
      return out;
    }
    // Chunks are padded to an even size, so a 5-byte body is followed by one spare byte.
    at = body + size + (size & 1u);
  }
  throw std::runtime_error("speech: espeak-ng's WAV has no samples");
}

// Drops the silence espeak-ng leaves before and after the words.
void trimSilence(std::vector<double>& s) {
  auto loud = [](double v) { return std::fabs(v) > 0.01; };
  auto first = std::find_if(s.begin(), s.end(), loud);
  auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
  // With no loud sample, first is end() and last is begin(), so a silent or empty clip comes out
  // empty.
  if (first >= last) {
    s.clear();
    return;
  }
  s = std::vector<double>(first, last);
}

}  // namespace

std::vector<double> spokenLine(const std::string& line, double seconds) {
  const auto total = static_cast<std::size_t>(std::lround(seconds * kSoundRate));
  // A 2 s clip gets a lead of 0.05 s and 1.9 s of room; a 0.3 s clip gets 0.03 s and 0.24 s.
  const double lead = std::min(0.05, seconds * 0.1);
  const double room = std::max(0.05, seconds - 2 * lead);
  std::vector<double> speech = samplesOf(runEspeak(line, kNormalWordsPerMinute));
  trimSilence(speech);
  double natural = static_cast<double>(speech.size()) / kSoundRate;
  if (natural > room) {
    // Speech of 2.5 s in 1.9 s of room asks for 165 * 2.5 / 1.9, rounded up to 218 words per
    // minute. At the cap the line may still be too long, and the copy below then cuts it at the
    // clip's end.
    int faster = std::min(kFastestWordsPerMinute, static_cast<int>(std::ceil(kNormalWordsPerMinute * natural / room)));
    speech = samplesOf(runEspeak(line, faster));
    trimSilence(speech);
  }
  std::vector<double> out(total, 0.0);
  auto start = static_cast<std::size_t>(std::lround(lead * kSoundRate));
  double peak = 0.0;
  for (double v : speech) peak = std::max(peak, std::fabs(v));
  // Brings the loudest sample to 0.85; silence keeps a gain of 1 and avoids a division by zero.
  double gain = peak > 0 ? 0.85 / peak : 1.0;
  for (std::size_t i = 0; i < speech.size() && start + i < total; ++i) out[start + i] = speech[i] * gain;
  // Short fades so a clip cut inside a word does not click.
  const std::size_t fade = std::min<std::size_t>(total / 4, kSoundRate / 100);
  // The fade is at most 220 samples (about 10 ms) and never over a quarter of the clip, so the two
  // ramps cannot overlap.
  for (std::size_t i = 0; i < fade; ++i) {
    double k = static_cast<double>(i) / static_cast<double>(fade);
    out[i] *= k;
    out[total - 1 - i] *= k;
  }
  return out;
}

}  // namespace bv::tools
