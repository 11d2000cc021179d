/*
 * Chooses what a clip should sound like from its length, its name and its voice-over flag, then
 * renders it as samples. synthesiseSound raises very short lengths, asks soundKindOf for the kind
 * and calls that kind's generator; voice lines go to spokenLine and surface effects to
 * synthesiseEffectSound. Radio chatter and cries use the formant speaker here: letters become
 * segments in phonemesOf, and speak renders them. The other generators mostly add bursts, clicks
 * and notes into a zeroed buffer and finish with normalise. Seeds, pitches and variants are mostly
 * drawn from a hash of the name, so a renamed clip can sound different while an unchanged one
 * stays the same.
 */
#include "sound_synth.h"

#include "speech.h"

#include <algorithm>
#include <cmath>

#include "effect_sounds.h"
#include "synth_parts.h"

namespace bv::tools {

namespace {

using synth::kPi;
using synth::kStep;
using synth::kTau;
using synth::NoiseSource;
using synth::OnePoleHighPass;
using synth::OnePoleLowPass;
using synth::Resonator;

// The hash relies on 32-bit unsigned wrap-around. The cast to unsigned char keeps bytes above 127
// from being sign-extended, which would make the result depend on the platform's char. Changing
// this function changes the sounds built from it.
std::uint32_t nameHash(std::string_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// Matches anywhere in the name and minds upper and lower case: "run" is found in "grunt" too,
// which is why the order of the tests in soundKindOf matters.
bool nameHas(std::string_view name, std::string_view word) { return name.find(word) != std::string_view::npos; }

bool nameHasAny(std::string_view name, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return nameHas(name, w); });
}

// Anything under 0.02 s counts as 0.02 s, 441 samples at 22,050 Hz, so a buffer is never empty.
std::size_t samplesFor(double seconds) {
  return static_cast<std::size_t>(std::max(1.0, std::round(std::max(seconds, 0.02) * kSoundRate)));
}

// Scales up as well as down, so levels inside a generator matter only relative to each other;
// `peak` sets the final loudness.
void normalise(std::vector<double>& samples, double peak) {
  double top = 0.0;
  for (double s : samples) top = std::max(top, std::fabs(s));
  // Near silence stays as it is; scaling it would divide by almost nothing.
  if (top < 1e-9) return;
  for (double& s : samples) s *= peak / top;
}

// Short fades at both ends so no clip starts or stops with a click.
void fadeEdges(std::vector<double>& samples, double seconds = 0.004) {
  // Capped at half the clip so the two fades cannot overlap. Both the first and the last sample
  // become exactly zero.
  std::size_t n = std::min(samples.size() / 2, samplesFor(seconds));
  for (std::size_t i = 0; i < n; ++i) {
    double g = static_cast<double>(i) / static_cast<double>(n);
    samples[i] *= g;
    samples[samples.size() - 1 - i] *= g;
  }
}

// Note 69 is 440 Hz and 12 notes make an octave, so 57 gives 220 Hz and 81 gives 880 Hz.
double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// ------------------------------------------------------------------------- speech

// One sound of a spoken word: a vowel or voiced consonant (formants over the glottal pulse)
// or noise (fricatives, plosive bursts), or silence (closures, gaps between words).
struct SpeechSegment {
  double seconds = 0.1;
  // The formants start at a neutral vowel and both amplitudes below start at zero, so a segment
  // with nothing set is silent. silence() depends on that.
  double f1 = 500, f2 = 1500, f3 = 2500;
  double voiced = 0.0;      // glottal amplitude
  double noise = 0.0;       // noise amplitude
  double noiseHz = 4000.0;  // centre of the noise band
  double stress = 0.0;      // pitch lift
};

// Expects a lower-case vowel. A letter missing from the table keeps the neutral 500, 1500 and 2500
// Hz. Stress makes the vowel longer, 0.16 s against 0.10 s, and lifts its pitch.
SpeechSegment vowelSegment(char v, bool stressed) {
  struct Formants { char letter; double f1, f2, f3; };
  static constexpr Formants kVowels[] = {{'a', 730, 1090, 2440}, {'e', 530, 1840, 2480},
                                         {'i', 300, 2250, 3000}, {'o', 570, 840, 2410},
                                         {'u', 320, 900, 2240},  {'y', 300, 2250, 3000}};
  SpeechSegment s;
  for (const Formants& f : kVowels) {
    if (f.letter == v) s.f1 = f.f1, s.f2 = f.f2, s.f3 = f.f3;
  }
  s.seconds = stressed ? 0.16 : 0.10;
  s.voiced = 1.0;
  s.stress = stressed ? 1.0 : 0.0;
  return s;
}

// Here 'y' is a vowel wherever it stands, and phonemesOf sounds it like 'i'. Capitals are not
// recognised, so words must be lower case.
bool isVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y'; }

// A consonant; `next` is the letter after it (fricatives and bursts colour towards it).
SpeechSegment consonantSegment(char c, char next) {
  SpeechSegment s;
  // The mouth is already shaping the vowel to come: before 'a' the first formant is 730 * 0.7 =
  // 511 Hz. Nasals and l, r, w replace these values below; the other consonants keep them.
  if (isVowel(next)) {
    SpeechSegment v = vowelSegment(next, false);
    s.f1 = v.f1 * 0.7, s.f2 = v.f2, s.f3 = v.f3;
  }
  switch (c) {
    case 'm': case 'n':
      s.f1 = 280, s.f2 = c == 'm' ? 1000 : 1400, s.f3 = 2500, s.voiced = 0.35, s.seconds = 0.07;
      break;
    case 'l': case 'r': case 'w':
      s.f1 = c == 'w' ? 300 : 380, s.f2 = c == 'w' ? 650 : 1250, s.f3 = c == 'r' ? 1650 : 2700;
      s.voiced = 0.6, s.seconds = 0.06;
      break;
    case 's': case 'c': case 'x': case 'z':
      // Unvoiced hisses have no glottal part; 'z' adds a little voice to the same noise.
      s.noise = 0.35, s.noiseHz = 6000, s.seconds = 0.11, s.voiced = c == 'z' ? 0.25 : 0.0;
      break;
    case 'f': case 'v':
      s.noise = c == 'v' ? 0.1 : 0.2, s.noiseHz = 3500, s.seconds = 0.07, s.voiced = c == 'v' ? 0.5 : 0.0;
      break;
    case 'j':
      s.noise = 0.3, s.noiseHz = 2600, s.seconds = 0.08, s.voiced = 0.3;
      break;
    case 'h':
      s.noise = 0.15, s.noiseHz = 1500, s.seconds = 0.06;
      break;
    default:  // plosives: p t k b d g q
      // This is just the closure: silent for p, t, k and q, a faint hum for b, d and g. phonemesOf
      // adds the burst that makes the stop audible. Any letter without a case above would land
      // here too.
      bool voicedStop = c == 'b' || c == 'd' || c == 'g';
      s.noise = 0.0, s.voiced = voicedStop ? 0.12 : 0.0, s.seconds = voicedStop ? 0.04 : 0.06;
      break;
  }
  return s;
}

// The release burst after a plosive's closure.
SpeechSegment burstSegment(char c) {
  SpeechSegment s;
  s.noise = 0.3;
  // Lip sounds burst low, those made at the back of the mouth in the middle, and t and d high.
  s.noiseHz = (c == 'p' || c == 'b') ? 1200 : (c == 'k' || c == 'g' || c == 'q') ? 2500 : 4500;
  s.seconds = 0.015;
  return s;
}

SpeechSegment silence(double seconds) {
  SpeechSegment s;
  s.seconds = seconds;
  return s;
}

// Turns spelling straight into sounds, letter by letter, without a dictionary. "copy" gives five
// segments: the hiss of c, a stressed o, the closure of p, its burst, and an unstressed y.
std::vector<SpeechSegment> phonemesOf(const std::vector<std::string>& words) {
  std::vector<SpeechSegment> out;
  for (std::size_t w = 0; w < words.size(); ++w) {
    const std::string& word = words[w];
    bool stressed = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      char c = word[i];
      char next = i + 1 < word.size() ? word[i + 1] : '\0';
      if (c == 's' && next == 'h') {  // "sh": a lower hiss
        // Passing no next letter leaves the hiss uncoloured by the vowel. The extra ++i below
        // swallows the 'h', which would otherwise sound as a breath of its own.
        SpeechSegment sh = consonantSegment('s', '\0');
        sh.noiseHz = 2800;
        out.push_back(sh);
        ++i;
        continue;
      }
      if (isVowel(c)) {
        // A final 'e' is dropped in words of three letters or more, so "move" ends on its v, while
        // the two-letter "he" keeps its vowel.
        bool silentE = c == 'e' && next == '\0' && i > 0 && word.size() > 2;
        if (silentE) continue;
        // The first vowel sounded in a word takes the stress and the rest are unstressed.
        out.push_back(vowelSegment(c, !stressed));
        stressed = true;
        continue;
      }
      // The first of the pair is skipped and the second is sounded, because the second knows the
      // letter that really follows. Vowels were handled above, so a double vowel sounds twice.
      if (c == next) continue;  // doubled letters sound once
      out.push_back(consonantSegment(c, next));
      if (std::string_view("pbtdkgq").find(c) != std::string_view::npos) out.push_back(burstSegment(c));
    }
    // Gaps go between words only; the phrase has no trailing silence to count in its length.
    if (w + 1 < words.size()) out.push_back(silence(0.07));
  }
  return out;
}

// Renders the segments at `scale` times their length from `start` into `out`, with the
// formants and amplitudes gliding between segments (co-articulation) and the pitch falling
// over the phrase.
void speak(std::vector<SpeechSegment> segments, double start, double scale, double pitch,
           std::uint32_t seed, std::vector<double>& out) {
  // The segments were passed by value, so stretching them here leaves the caller's list alone. The
  // total is taken after scaling and drives the fall in pitch.
  double total = 0.0;
  for (SpeechSegment& s : segments) total += (s.seconds *= scale);
  NoiseSource noise{seed};
  Resonator f1, f2, f3, hiss;
  OnePoleLowPass glottalTilt;
  glottalTilt.setCutoff(4000.0);
  // The gliding state starts silent on a neutral vowel, so the first sound swells in instead of
  // jumping.
  double cf1 = 500, cf2 = 1500, cf3 = 2500, voiced = 0.0, noisy = 0.0, noiseHz = 4000, stress = 0.0;
  double phase = 0.0, t = 0.0, lastFlow = 0.0, noise1 = 0.0, noise2 = 0.0;
  std::size_t segment = 0;
  double segmentEnd = segments.empty() ? 0.0 : segments[0].seconds;
  // The share of the remaining distance covered per sample, for a time constant of 12 ms. At
  // 22,050 Hz it is about 0.0038.
  const double glide = 1.0 - std::exp(-kStep / 0.012);
  auto first = static_cast<std::size_t>(start * kSoundRate);
  // Stops at whichever comes first, the end of the buffer or of the phrase, so a phrase that is
  // too long is cut and not written past the end.
  for (std::size_t i = first; i < out.size() && segment < segments.size(); ++i, t += kStep) {
    // A loop and not a single test, so that segments shorter than one sample are stepped over and
    // time stays in step.
    while (segment < segments.size() && t >= segmentEnd) {
      if (++segment < segments.size()) segmentEnd += segments[segment].seconds;
    }
    if (segment >= segments.size()) break;
    const SpeechSegment& s = segments[segment];
    cf1 += glide * (s.f1 - cf1);
    cf2 += glide * (s.f2 - cf2);
    cf3 += glide * (s.f3 - cf3);
    voiced += glide * (s.voiced - voiced);
    // Noise glides twice as fast as the formants, since a burst lasts just 15 ms before scaling
    // and would hardly be heard otherwise. Stress below moves at under a third of the speed, so
    // pitch bends smoothly.
    noisy += 2.0 * glide * (s.noise - noisy);
    noiseHz += glide * (s.noiseHz - noiseHz);
    stress += glide * 0.3 * (s.stress - stress);
    // The resonators are retuned every 32 samples, about 1.5 ms, which is fine enough for the
    // glides and saves work. Counting from `first` makes sure they are tuned before their first
    // run.
    if ((i - first) % 32 == 0) {
      f1.tune(cf1, 80);
      f2.tune(cf2, 110);
      f3.tune(cf3, 160);
      hiss.tune(noiseHz, noiseHz * 0.35);
    }
    double progress = t / std::max(total, 1e-6);
    // Without stress, a pitch of 128 Hz falls from about 143 Hz (1.12) to 111 Hz (0.87) over the
    // phrase. Stress adds up to 12 percent, and a slow vibrato moves it by 1.2 percent.
    double f0 = pitch * (1.12 - 0.25 * progress + 0.12 * stress) * (1.0 + 0.012 * std::sin(kTau * 5.3 * t));
    phase += f0 * kStep;
    // Wrapped to 0..1, because the flow shape below reads the phase as a position within one
    // glottal cycle.
    phase -= std::floor(phase);
    // The glottal flow (a slow opening, a quick closure, then closed); its slope excites the
    // vocal tract, most strongly at the closure.
    double flow = phase < 0.4    ? 0.5 * (1.0 - std::cos(kPi * phase / 0.4))
                  : phase < 0.56 ? std::cos(0.5 * kPi * (phase - 0.4) / 0.16)
                                 : 0.0;
    // The step between samples grows with the pitch, so dividing by f0 keeps the loudness even as
    // the pitch falls.
    double slope = glottalTilt.run((flow - lastFlow) * kSoundRate / f0 * 0.1);
    lastFlow = flow;
    double aspiration = 0.03 * noise.next();
    // The three formant resonators run in series. Breath noise is scaled by `voiced` along with
    // the pulse, so it fades out in pauses.
    double voice = f3.run(f2.run(f1.run((slope + aspiration) * voiced)));
    // Noise through a band-pass (the difference input puts zeros at 0 Hz and the top end).
    double n0 = noise.next() * noisy;
    // noise2 holds the input from two samples back, so it must be read before the two shifts
    // below.
    double band = hiss.run(n0 - noise2) * 0.6;
    noise2 = noise1;
    noise1 = n0;
    // Adds to the buffer, so speech can be laid over sound that is already there.
    out[i] += voice + band;
  }
}

// How long the phrase takes at its natural pace.
double phraseSeconds(const std::vector<SpeechSegment>& segments) {
  double total = 0.0;
  for (const SpeechSegment& s : segments) total += s.seconds;
  return total;
}

// Says the words so that they fill most of `length`: slower or faster within a natural range,
// squeezed further only when the clip is too short for them.
void sayPhrase(const std::vector<std::string>& words, double length, double pitch, std::uint32_t seed,
               std::vector<double>& out) {
  std::vector<SpeechSegment> segments = phonemesOf(words);
  double natural = phraseSeconds(segments);
  // No words means no segments; leaving here also avoids dividing by zero below.
  if (natural <= 0.0) return;
  // Holds back 0.08 s: the phrase starts at 0.03 s, and the rest is left for the end.
  double room = std::max(0.05, length - 0.08);
  // For a 1 s clip the room is 0.92 s. A phrase of 1.2 s would need 0.61, is held at 0.7 and lasts
  // 0.84 s, which fits.
  double scale = std::clamp(0.8 * room / natural, 0.7, 1.5);
  // A phrase of 2 s in the same room would still last 1.4 s at 0.7, so it is squeezed to 0.46 and
  // fills the room exactly.
  if (natural * scale > room) scale = room / natural;
  speak(segments, 0.03, scale, pitch, seed, out);
}

// Chatter over a radio: call-sign words, band-limited, with static and squelch clicks.
std::vector<double> radioChatter(const SoundRequest& r) {
  static const char* kRadioWords[] = {"alpha", "bravo", "delta", "echo", "sector", "clear", "copy",
                                      "moving", "contact", "north", "over", "target", "hold"};
  std::vector<double> out(samplesFor(r.length), 0.0);
  std::uint32_t h = nameHash(r.name);
  NoiseSource pick{h};
  std::vector<std::string> words;
  double natural = 0.0;
  // Words are added until the phrase reaches three quarters of the clip. The last one is then
  // taken off, unless it is the only one, which brings the phrase back under that mark.
  while (natural < r.length * 0.75) {
    // A draw of -1 gives index 0 and a draw of 1 gives 12, the last word. The factor just under
    // 6.5 and the remainder keep the index inside the table, so both must change if words are
    // added.
    words.push_back(kRadioWords[static_cast<std::size_t>((pick.next() + 1.0) * 6.4999) % 13]);
    // Measured anew over the whole list, because the gaps between words count as well.
    natural = phraseSeconds(phonemesOf(words));
  }
  if (words.size() > 1) words.pop_back();
  sayPhrase(words, r.length, 128.0, h, out);
  OnePoleHighPass low;
  OnePoleLowPass high, high2;
  low.setCutoff(350.0);
  high.setCutoff(2800.0);
  high2.setCutoff(2800.0);
  // A changed seed keeps the static from repeating the noise used inside the voice.
  NoiseSource hiss{h ^ 0x5a5a5a5au};
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) * kStep;
    // Loud static for the first 20 ms and the last 30 ms, a faint hiss between them.
    double squelch = (t < 0.02 || t > r.length - 0.03) ? 0.6 : 0.04;
    // The voice is overdriven by tanh first and then narrowed to roughly 350 to 2800 Hz, so the
    // filters also trim the harmonics that the distortion adds. Two low-passes in a row give a
    // steeper cut than one.
    out[i] = high2.run(high.run(low.run(std::tanh(out[i] * 2.5) + squelch * hiss.next())));
  }
  fadeEdges(out);
  normalise(out, 0.65);
  return out;
}

// A short cry of pain: one open vowel with a noisy onset and a falling pitch.
std::vector<double> grunt(const SoundRequest& r) {
  std::vector<double> out(samplesFor(r.length), 0.0);
  std::uint32_t h = nameHash(r.name);
  static const char* kCries[] = {"ah", "uh", "oh", "argh"};
  bool long_cry = nameHasAny(r.name, {"death", "die"});
  // One hash picks the cry, its pitch and its noise, so each name keeps its own voice.
  std::vector<SpeechSegment> segments = phonemesOf({kCries[h % 4]});
  segments.insert(segments.begin(), consonantSegment('h', 'a'));
  // Stretches the cry over 60 percent of the clip, or 80 for a death. "ah" with its leading h
  // lasts 0.28 s, so a 0.5 s hurt clip uses 0.3 / 0.28 = 1.07.
  double scale = std::clamp((r.length * (long_cry ? 0.8 : 0.6)) / phraseSeconds(segments), 0.5, 8.0);
  speak(segments, 0.01, scale, (long_cry ? 150.0 : 135.0) + (h % 7) * 5.0, h, out);
  fadeEdges(out, 0.02);
  normalise(out, 0.7);
  return out;
}

// ------------------------------------------------------------------------- effects

// A decaying noise burst through a low-pass, plus a low thump: the body of shots and hits.
void addBurst(std::vector<double>& out, double at, double decay, double cutoff, double thumpHz,
              double thumpLevel, std::uint32_t seed, double level = 1.0) {
  NoiseSource noise{seed};
  OnePoleLowPass lp;
  lp.setCutoff(cutoff);
  // `at` must not be negative. One beyond the end of the buffer adds nothing, as the loop then has
  // no samples to visit.
  auto first = static_cast<std::size_t>(at * kSoundRate);
  for (std::size_t i = first; i < out.size(); ++i) {
    double t = static_cast<double>(i - first) * kStep;
    // After 12 decay times the thump's envelope is down to e^-7.5, under a thousandth, so stopping
    // saves work without a click.
    if (t > decay * 12.0) break;
    double env = std::min(1.0, t * 2000.0) * std::exp(-t / decay);
    double thumpEnv = std::exp(-t / (decay * 1.6));
    // The thump starts at 2.5 times its pitch and drops quickly: 70 Hz begins at 175 Hz. The drop
    // is what gives a shot its punch.
    double sweep = thumpHz * (1.0 + 1.5 * std::exp(-t * 40.0));
    out[i] += level * (lp.run(noise.next()) * env + thumpLevel * thumpEnv * std::sin(kTau * sweep * t));
  }
}

// A metallic click: a tiny burst ringing at `hz`.
void addClick(std::vector<double>& out, double at, double hz, std::uint32_t seed, double level = 1.0) {
  NoiseSource noise{seed};
  Resonator ring;
  // A bandwidth of 8 percent of the pitch is narrow enough for the burst to ring like metal.
  ring.tune(hz, hz * 0.08);
  OnePoleHighPass hp;
  hp.setCutoff(1500.0);
  auto first = static_cast<std::size_t>(at * kSoundRate);
  for (std::size_t i = first; i < out.size(); ++i) {
    double t = static_cast<double>(i - first) * kStep;
    if (t > 0.06) break;
    // Noise drives the ring for 4 ms. Zeros follow, but the filters must still be run so that the
    // ring can die away.
    double excite = t < 0.004 ? noise.next() : 0.0;
    out[i] += level * (ring.run(excite) * 6.0 * std::exp(-t / 0.015) + hp.run(excite) * 0.5);
  }
}

// A plucked tone with a quick attack: jingles, pick-ups, beeps.
void addNote(std::vector<double>& out, double at, double seconds, double hz, double level,
             double brightness = 0.3) {
  auto first = static_cast<std::size_t>(at * kSoundRate);
  for (std::size_t i = first; i < out.size(); ++i) {
    double t = static_cast<double>(i - first) * kStep;
    if (t > seconds) break;
    // Three parts: an attack of about 3 ms, a decay to e^-3 or 5 percent by the end, and a
    // straight fade over the last 10 ms, so that the break above cuts at zero.
    double env = std::min(1.0, t * 300.0) * std::exp(-3.0 * t / seconds) * std::min(1.0, (seconds - t) * 100.0);
    double tone = std::sin(kTau * hz * t) + brightness * std::sin(kTau * 2.0 * hz * t) +
                  0.5 * brightness * std::sin(kTau * 3.0 * hz * t);
    out[i] += level * env * tone;
  }
}

std::vector<double> gunshot(const SoundRequest& r) {
  std::vector<double> out(samplesFor(r.length), 0.0);
  std::uint32_t h = nameHash(r.name);
  // These are the values for an unnamed weapon. The tests below run in order and a later match
  // overrides an earlier one.
  double decay = 0.045, cutoff = 5000, thump = 70;
  if (nameHas(r.name, "pistol")) decay = 0.035, cutoff = 6000, thump = 90;
  if (nameHas(r.name, "revolver")) decay = 0.06, cutoff = 4500, thump = 75;
  if (nameHas(r.name, "submachine")) decay = 0.028, cutoff = 6500, thump = 95;
  if (nameHas(r.name, "shotgun")) decay = 0.09, cutoff = 3500, thump = 55;
  if (nameHas(r.name, "sniper")) decay = 0.11, cutoff = 4200, thump = 50;
  // "submachinegun" also contains "machinegun", so without the second test it would lose its own
  // shorter, brighter values.
  if (nameHas(r.name, "machinegun") && !nameHas(r.name, "submachine")) decay = 0.05, cutoff = 4000, thump = 60;
  addBurst(out, 0.0, decay, cutoff, thump, 0.9, h);
  // The next seed gives the echo noise of its own, not a copy of the shot's.
  addBurst(out, 0.01, decay * 3.0, 900, thump * 0.8, 0.3, h + 1, 0.35);  // the echo off the street
  fadeEdges(out, 0.01);
  normalise(out, 0.85);
  return out;
}

std::vector<double> explosion(const SoundRequest& r) {
  std::vector<double> out(samplesFor(r.length), 0.0);
  std::uint32_t h = nameHash(r.name);
  NoiseSource noise{h};
  NoiseSource wobble{h * 3u + 7u};
  OnePoleLowPass lp, lp2, rumbleShape;
  // A 6 Hz low-pass turns noise into a slow random drift that makes the rumble heave. The factor
  // of 8 below makes up for the level the filter takes away.
  rumbleShape.setCutoff(6.0);
  // A quarter of the clip, so the blast has faded to e^-4, about 2 percent, when the clip ends.
  double decay = r.length / 4.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) * kStep;
    // Both filters share one cutoff, which closes from 2700 Hz towards 200 Hz: the blast opens
    // bright and turns dull as it fades.
    lp.setCutoff(200.0 + 2500.0 * std::exp(-t * 4.0));
    lp2.setCutoff(200.0 + 2500.0 * std::exp(-t * 4.0));
    double env = std::min(1.0, t * 300.0) * std::exp(-t / decay);
    // The rumble sits between 38 and 46 Hz, picked by the hash.
    double rumble = std::sin(kTau * (38.0 + (h % 9)) * t) * (0.6 + 0.4 * rumbleShape.run(wobble.next() * 8.0));
    out[i] = env * (lp2.run(lp.run(noise.next())) * 2.0 + 0.5 * rumble);
  }
  fadeEdges(out, 0.05);
  normalise(out, 0.9);
  return out;
}

std::vector<double> reload(const SoundRequest& r) {
  std::vector<double> out(samplesFor(r.length), 0.0);
  std::uint32_t h = nameHash(r.name);
  // Magazine out, a slide of metal on metal, magazine in, the bolt.
  static constexpr double kAt[] = {0.08, 0.42, 0.78};
  // Positions are fractions of the clip, so a longer reload spreads its clicks out. Each is 500 Hz
  // higher than the last, and its own seed keeps them from sounding identical.
  for (std::size_t k = 0; k < 3; ++k) addClick(out, kAt[k] * r.length, 2200.0 + 500.0 * k + (h % 300), h + k);
  NoiseSource noise{h ^ 0xabcdu};
  Resonator band;
  band.tune(3000.0, 1500.0);
  // The slide fits between the first click at 8 percent and the second at 42.
  double from = 0.2 * r.length, to = 0.35 * r.length;
  for (auto i = static_cast<std::size_t>(from * kSoundRate); i < out.size() && i * kStep < to; ++i) {
    // u runs from 0 to 1 across the slide, and sin(pi * u) is zero at both ends, so the noise
    // enters and leaves without a click.
    double u = (static_cast<double>(i) * kStep - from) / (to - from);
    out[i] += 0.3 * std::sin(kPi * u) * band.run(noise.next());
  }
  // The bolt comes last and loudest: in a 2 s clip at 1.75 s, after the magazine click at 1.56 s.
  addClick(out, 0.9 * r.length - 0.05, 1800.0, h + 9, 1.3);
  normalise(out, 0.75);
  return out;
}

std::vector<double> click(const SoundRequest& r) {
  std::vector<double> out(samplesFor(r.length), 0.0);
  std::uint32_t h = nameHash(r.name);
  // An empty weapon has one fixed, low click; other names are spread over 2000 to 3499 Hz.
  double hz = nameHas(r.name, "empty") ? 1400.0 : 2000.0 + (h % 1500);
  addClick(out, 0.0, hz, h);
  // These names get a second, lower click. It comes after 0.12 s, or sooner in a clip shorter than
  // 0.3 s.
  if (nameHasAny(r.name, {"switch", "ready"})) addClick(out, std::min(0.12, r.length * 0.4), hz * 0.8, h + 1);
  normalise(out, 0.7);
  return out;
}

std::vector<double> impact(const SoundRequest& r) {
  std::vector<double> out(samplesFor(r.length), 0.0);
  std::uint32_t h = nameHash(r.name);
  bool head = nameHas(r.name, "head");
  double decay = nameHas(r.name, "land") ? 0.05 : 0.07;
  if (head) addClick(out, 0.0, 3200.0, h, 1.2);  // a crack before the thud
  // After a head crack the thud waits 10 ms, so the two are heard apart. The hash sets the thump
  // between 85 and 124 Hz.
  addBurst(out, head ? 0.01 : 0.0, decay, 700.0, 85.0 + (h % 40), 1.2, h + 1);
  fadeEdges(out, 0.01);
  normalise(out, 0.8);
  return out;
}

std::vector<double> bite(const SoundRequest& r) {
  std::vector<double> out(samplesFor(r.length), 0.0);
  std::uint32_t h = nameHash(r.name);
  NoiseSource noise{h};
  OnePoleLowPass lp;
  lp.setCutoff(1200.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) * kStep;
    double env = std::min(1.0, t * 30.0) * std::exp(-t * 3.0 / r.length);
    // The growl's pitch wanders between 50 and 90 Hz, so its phase is summed and not computed from
    // t.
    phase += (70.0 + 20.0 * std::sin(kTau * 3.0 * t)) * kStep;
    // The fraction of the phase becomes a saw wave from -1 to 1, and the 23 Hz term makes its
    // level flutter between 0.2 and 1.
    double growl = (2.0 * (phase - std::floor(phase)) - 1.0) * (0.6 + 0.4 * std::sin(kTau * 23.0 * t));
    out[i] = env * (0.4 * lp.run(growl) + 0.1 * lp.run(noise.next()));
  }
  // The two snaps are placed for a 0.8 s clip and scaled to the real length: at 1.6 s they fall at
  // 0.1 and 0.44 s.
  for (double at : {0.05, 0.22}) addBurst(out, at * r.length / 0.8, 0.03, 2500.0, 120.0, 0.4, h + 1);
  fadeEdges(out, 0.02);
  normalise(out, 0.8);
  return out;
}

std::vector<double> pickup(const SoundRequest& r) {
  std::vector<double> out(samplesFor(r.length), 0.0);
  std::uint32_t h = nameHash(r.name);
  double root = 72.0 + (h % 5);
  static constexpr double kArpeggio[] = {0, 4, 7, 12, 16};
  int notes = r.length >= 1.0 ? 5 : 3;
  // At most 80 ms between notes, less in short clips: 0.3 s gives three notes 0.06 s apart.
  double step = std::min(0.08, r.length / (notes + 2));
  for (int k = 0; k < notes; ++k) {
    // Each note rings to the end of the clip, so the run piles up into a chord.
    addNote(out, k * step, r.length - k * step, midiToHz(root + kArpeggio[k]), 0.5, 0.4);
  }
  normalise(out, 0.7);
  return out;
}

std::vector<double> footsteps(const SoundRequest& r) {
  std::vector<double> out(samplesFor(r.length), 0.0);
  std::uint32_t h = nameHash(r.name);
  double period = 0.5, level = 1.0, cutoff = 900.0;
  // Later matches override earlier ones, and a name with none of these words keeps the walking
  // pace.
  if (nameHas(r.name, "run")) period = 0.27;
  if (nameHas(r.name, "crouch")) period = 0.6, level = 0.5, cutoff = 600.0;
  if (nameHas(r.name, "climb")) period = 0.33, cutoff = 2500.0;
  // Evenly spaced over the clip, so the loop the player repeats keeps its beat.
  int steps = std::max(1, static_cast<int>(std::lround(r.length / period)));
  // The period only decides how many steps fit. A 2 s run gives 2 / 0.27 = 7.4, so 7 steps, spaced
  // 0.286 s apart to fill the clip evenly.
  for (int k = 0; k < steps; ++k) {
    // Each step lands a tenth into its slot, leaving the loop point clear. Every second step is a
    // fifth quieter, like the other foot.
    addBurst(out, (k + 0.1) * r.length / steps, 0.025, cutoff, 90.0, 0.5, h + static_cast<std::uint32_t>(k),
             k % 2 ? level * 0.8 : level);
    if (nameHas(r.name, "climb")) addClick(out, (k + 0.15) * r.length / steps, 1200.0, h + 50u + k, 0.4);
  }
  normalise(out, 0.6);
  return out;
}

std::vector<double> whoosh(const SoundRequest& r) {
  std::vector<double> out(samplesFor(r.length), 0.0);
  std::uint32_t h = nameHash(r.name);
  NoiseSource noise{h};
  Resonator band;
  bool falling = nameHasAny(r.name, {"slow", "down"});
  for (std::size_t i = 0; i < out.size(); ++i) {
    double u = static_cast<double>(i) / static_cast<double>(out.size());
    if (i % 32 == 0) {
      // Powers of u make the sweep even to the ear: falling goes from 2500 to 200 Hz, rising from
      // 400 to 2400 Hz.
      double hz = falling ? 2500.0 * std::pow(0.08, u) : 400.0 * std::pow(6.0, u);
      band.tune(hz, hz * 0.5);
    }
    // The half sine starts at zero and ends near it, so no separate edge fade is needed.
    out[i] = std::sin(kPi * u) * band.run(noise.next());
    if (falling) {
      double t = static_cast<double>(i) * kStep;
      out[i] += 0.15 * std::sin(kPi * u) * std::sin(kTau * (220.0 * std::pow(0.3, u)) * t);
    }
  }
  normalise(out, 0.7);
  return out;
}

std::vector<double> engine(const SoundRequest& r) {
  std::vector<double> out(samplesFor(r.length), 0.0);
  std::uint32_t h = nameHash(r.name);
  double firing = 42.0;
  if (nameHas(r.name, "bike")) firing = 58.0;
  if (nameHas(r.name, "truck")) firing = 30.0;
  if (nameHas(r.name, "boat")) firing = 36.0;
  if (nameHas(r.name, "drone")) firing = 190.0;
  bool rotor = nameHasAny(r.name, {"heli", "rotor"});
  // Tested last, so a rotor overrides whatever vehicle word the name also holds.
  if (rotor) firing = 22.0;
  // Whole cycles over the clip, so the loop is seamless.
  double length = static_cast<double>(out.size()) * kStep;
  // In a 0.3 s clip 42 Hz would make 12.6 cycles; 13 are used, giving 43.3 Hz. Without the
  // rounding each repeat would jump mid-wave.
  double f = std::max(1.0, std::round(firing * length)) / length;
  double chop = std::max(1.0, std::round(5.0 * length)) / length;
  NoiseSource noise{h};
  OnePoleLowPass lp;
  lp.setCutoff(rotor ? 400.0 : 1200.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) * kStep;
    double tone = 0.0;
    // Whole multiples of f, so the overtones close their cycles at the loop point too.
    for (int k = 1; k <= 6; ++k) tone += std::sin(kTau * f * k * t) / k;
    double body = rotor ? (0.5 + 0.5 * std::sin(kTau * chop * t)) * lp.run(noise.next()) * 3.0 + 0.2 * tone
                        : tone * 0.6 + 0.2 * lp.run(noise.next());
    out[i] = body;
  }
  // There is no edge fade here, as it would dip the volume each time the loop comes round.
  normalise(out, 0.6);
  return out;
}

std::vector<double> beeps(const SoundRequest& r) {
  std::vector<double> out(samplesFor(r.length), 0.0);
  // One beep for each full second and at least one. The tiny addition lets a length stored as a
  // hair under 3 still count as 3.
  int count = std::max(1, static_cast<int>(std::floor(r.length + 1e-9)));
  // The beeps share the clip evenly, and the last one is higher to mark the end of the count.
  for (int k = 0; k < count; ++k) addNote(out, k * r.length / count, 0.14, k + 1 == count ? 1320.0 : 990.0, 0.5, 0.1);
  normalise(out, 0.6);
  return out;
}

std::vector<double> jingle(const SoundRequest& r) {
  std::vector<double> out(samplesFor(r.length), 0.0);
  std::uint32_t h = nameHash(r.name);
  double root = 67.0 + (h % 5);
  static constexpr double kRise[] = {0, 4, 7, 12};
  int notes = r.length >= 1.5 ? 4 : 2;
  double step = std::min(0.16, r.length / (notes + 3.0));
  // Notes last one and a half steps, so each overlaps the next.
  for (int k = 0; k < notes; ++k) addNote(out, k * step, step * 1.5, midiToHz(root + kRise[k]), 0.5, 0.35);
  // The chord takes what the run leaves. At 1.5 s the step is capped at 0.16 s, so the chord
  // starts at 0.64 s and rings for 0.86 s.
  double chordAt = notes * step;
  for (double n : {0.0, 4.0, 7.0, 12.0}) addNote(out, chordAt, r.length - chordAt, midiToHz(root + n), 0.3, 0.3);
  normalise(out, 0.7);
  return out;
}

std::vector<double> failure(const SoundRequest& r) {
  std::vector<double> out(samplesFor(r.length), 0.0);
  std::uint32_t h = nameHash(r.name);
  double root = 62.0 + (h % 4);
  static constexpr double kFall[] = {0, -1, -3, -7};
  int notes = r.length >= 1.0 ? 4 : 2;
  // One share more than there are notes, so the last note gets two. In a 1 s clip the steps are
  // 0.2 s and the final note lasts 0.4 s.
  double step = r.length / (notes + 1.0);
  for (int k = 0; k < notes; ++k) {
    double seconds = k + 1 == notes ? r.length - k * step : step * 1.2;
    addNote(out, k * step, seconds, midiToHz(root + kFall[k]), 0.5, 0.8);
  }
  normalise(out, 0.65);
  return out;
}

std::vector<double> tone(const SoundRequest& r) {
  std::vector<double> out(samplesFor(r.length), 0.0);
  std::uint32_t h = nameHash(r.name);
  double start = 300.0 + (h % 600);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) * kStep;
    double env = std::min(1.0, t * 400.0) * std::exp(-t * 5.0 / r.length);
    // The pitch slides down to half its start by the end of the clip, an octave. Summing the phase
    // keeps that slide smooth.
    phase += start * (1.0 - 0.5 * t / r.length) * kStep;
    out[i] = env * std::sin(kTau * phase);
  }
  fadeEdges(out);
  normalise(out, 0.6);
  return out;
}

// ------------------------------------------------------------------------- music

// Four bars of a chord progression: drums, bass and an arpeggio, rendered so that the
// tails of the last notes fold onto the start and the loop repeats without a seam.
std::vector<double> musicLoop(const SoundRequest& r) {
  std::uint32_t h = nameHash(r.name);
  bool calm = nameHasAny(r.name, {"menu", "title", "calm"});
  double bpm = calm ? 112.0 : 128.0 + 8.0 * (h % 3);
  double beat = 60.0 / bpm;
  // Between one and four bars. A 60 s clip at 128 bpm would hold 128 beats but gets 16, so the
  // result is a 7.5 s loop, shorter than the length asked for.
  int beats = std::min(16, std::max(4, static_cast<int>(std::floor(r.length / beat))));
  // Leftover beats are dropped: 7 beats make one bar.
  int bars = beats / 4;
  std::size_t loop = samplesFor(bars * 4 * beat);
  // The extra 1.5 s catches the tails of the last notes before they are folded back.
  std::vector<double> work(loop + samplesFor(1.5), 0.0);
  // Minor-key progressions (semitones above the key's root), one chord a bar.
  static constexpr int kProgressions[3][4] = {{0, 8, 3, 10}, {0, 5, 8, 7}, {0, 3, 8, 10}};
  // The same h % 3 also sets the driving tempo, so each of those tempos goes with one progression.
  // The key below uses h / 3 and varies separately.
  const int* progression = kProgressions[h % 3];
  double key = 45.0 + (h / 3 % 5);
  NoiseSource noise{h};
  for (int bar = 0; bar < bars; ++bar) {
    double chordRoot = key + progression[bar % 4];
    double barAt = bar * 4 * beat;
    for (int b = 0; b < 4; ++b) {
      double at = barAt + b * beat;
      // Kick on 1 and 3 (every beat when driving), snare on 2 and 4, hats on the eighths.
      if (b % 2 == 0 || !calm) addBurst(work, at, 0.03, 150.0, 55.0, 1.0, h + 100u + b, calm ? 0.25 : 0.4);
      if (!calm && b % 2 == 1) addBurst(work, at, 0.06, 5000.0, 190.0, 0.3, h + 200u + b, 0.35);
      for (int e = 0; e < 2; ++e) addClick(work, at + e * beat / 2, 7000.0, h + 300u + b * 2 + e, calm ? 0.05 : 0.12);
      // Bass on the eighths.
      for (int e = 0; e < 2; ++e) addNote(work, at + e * beat / 2, beat / 2, midiToHz(chordRoot - 12), 0.35, 0.6);
      // Arpeggio over the chord, sixteenths when driving.
      static constexpr int kChord[] = {12, 15, 19, 24};
      int per = calm ? 2 : 4;
      for (int s = 0; s < per; ++s) {
        // Gives 0 to 3 for draws from -1 to 1, a random shift in the chord's notes. The draws come
        // in playing order, so changing the number of notes changes the rest of the tune.
        int pick = static_cast<int>((noise.next() + 1.0) * 1.999);
        addNote(work, at + s * beat / per, beat / per * 1.8, midiToHz(chordRoot + kChord[(b + s + pick) % 4]),
                calm ? 0.22 : 0.18, 0.2);
      }
    }
    // A soft pad holding the chord for the bar.
    for (int n : {12, 15, 19}) addNote(work, barAt, 4 * beat, midiToHz(chordRoot + n), calm ? 0.12 : 0.07, 0.1);
  }
  std::vector<double> out(loop, 0.0);
  // Sample loop + 100 lands on sample 100, so a tail that runs past the end is heard under the
  // next start. The remainder also handles a tail longer than the loop itself.
  for (std::size_t i = 0; i < work.size(); ++i) out[i % loop] += work[i];
  normalise(out, 0.6);
  return out;
}

}  // namespace

// Splits at anything that is not a letter and drops it, digits included: "Take_cover_02" gives
// "take" and "cover". A capital inside a word is lowered and does not start a new word.
std::vector<std::string> spokenWords(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The first match wins, so the order is the rule. Length comes first: a long enough clip is music
// whatever its name says. After that the more specific words must stay above the general ones they
// overlap with.
SoundKind soundKindOf(const SoundRequest& r) {
  std::string_view n = r.name;
  if (r.length >= kSoundMusicSeconds) return SoundKind::Music;
  // Must come before footsteps, since "grunt" contains "run".
  if (nameHasAny(n, {"hurt", "death", "die", "scream", "grunt"})) return SoundKind::Grunt;
  // Comes before the voice test, so a voice-over with "radio" in its name still gets the radio
  // treatment.
  if (nameHas(n, "radio")) return SoundKind::Radio;
  if (r.voiceOver || n.rfind("vo_", 0) == 0 || nameHas(n, "instruction")) return SoundKind::Voice;
  if (nameHas(n, "explosion") || nameHas(n, "blast")) return SoundKind::Explosion;
  // Asked before the general impact words, which would otherwise claim "glass_hit" and names
  // starting with "impact_".
  if (SoundKind effect; isEffectSound(n, effect)) return effect;
  // Comes before the gunshot test, so that "shotgun_reload" is not taken for a shot.
  if (nameHas(n, "reload")) return SoundKind::Reload;
  // "head_shot" and "body_shot" are hits on a body; tested later, they would match "shot" and
  // become gunfire.
  if (nameHas(n, "head_shot") || nameHas(n, "body_shot") || nameHasAny(n, {"hit", "land", "impact", "thud"}))
    return SoundKind::Impact;
  if (nameHas(n, "shot") || nameHas(n, "fire")) return SoundKind::Gunshot;
  if (nameHas(n, "bite") || nameHas(n, "growl")) return SoundKind::Bite;
  if (nameHasAny(n, {"pickup", "collect", "coin", "reward"})) return SoundKind::Pickup;
  if (nameHasAny(n, {"walk", "run", "crouch", "climb", "step"})) return SoundKind::Footsteps;
  if (nameHasAny(n, {"engine", "motor", "car", "truck", "bike", "boat", "heli", "rotor", "drone"}))
    return SoundKind::Engine;
  if (nameHasAny(n, {"countdown", "beep", "timer"})) return SoundKind::Beeps;
  if (nameHasAny(n, {"fail", "wrong", "lose", "lost"})) return SoundKind::Failure;
  if (nameHasAny(n, {"complete", "celebration", "reveal", "win", "next", "unlock"})) return SoundKind::Jingle;
  if (nameHasAny(n, {"click", "empty", "switch", "ready", "button"})) return SoundKind::Click;
  if (nameHasAny(n, {"jump", "slide", "slow", "whoosh", "swing"})) return SoundKind::Whoosh;
  return SoundKind::Tone;
}

// The table is indexed by the enum's value without a range check, so its entries must follow the
// order of SoundKind, and a new kind needs a name here.
const char* soundKindName(SoundKind kind) {
  static const char* kNames[] = {"music",  "voice",  "radio",  "grunt", "gunshot", "explosion",
                                 "reload", "click",  "impact", "bite",  "pickup",  "footsteps",
                                 "whoosh", "engine", "beeps",  "jingle", "failure", "tone",
                                 "surface hit", "ricochet", "splash", "squeal", "near miss"};
  return kNames[static_cast<int>(kind)];
}

std::vector<double> synthesiseSound(const SoundRequest& request) {
  SoundRequest r = request;
  // Generators divide by the length, so it must be above zero. It is raised on a copy, before the
  // kind is chosen.
  r.length = std::max(r.length, 0.05);
  switch (soundKindOf(r)) {
    case SoundKind::Music: return musicLoop(r);
    case SoundKind::Voice: {
      // The clip's line, spoken by the speech synthesiser.
      std::string line;
      for (const std::string& word : spokenWords(r.name)) line += (line.empty() ? "" : " ") + word;
      return spokenLine(line, r.length);
    }
    case SoundKind::Radio: return radioChatter(r);
    case SoundKind::Grunt: return grunt(r);
    case SoundKind::Gunshot: return gunshot(r);
    case SoundKind::Explosion: return explosion(r);
    case SoundKind::Reload: return reload(r);
    case SoundKind::Click: return click(r);
    case SoundKind::Impact: return impact(r);
    case SoundKind::Bite: return bite(r);
    case SoundKind::Pickup: return pickup(r);
    case SoundKind::Footsteps: return footsteps(r);
    case SoundKind::Whoosh: return whoosh(r);
    case SoundKind::Engine: return engine(r);
    case SoundKind::Beeps: return beeps(r);
    case SoundKind::Jingle: return jingle(r);
    case SoundKind::Failure: return failure(r);
    case SoundKind::Tone: return tone(r);
    case SoundKind::SurfaceHit:
    case SoundKind::Ricochet:
    case SoundKind::Splash:
    case SoundKind::Squeal:
    // soundKindOf depends on r alone, so this second call gives the kind that led here.
    case SoundKind::NearMiss: return synthesiseEffectSound(soundKindOf(r), r);
  }
  // Reached only by a value without a case. With no default in the switch, compilers can warn when
  // a new kind is not handled.
  return tone(r);
}

}  // namespace bv::tools
