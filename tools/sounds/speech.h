#pragma once
// Voice-overs spoken by the espeak-ng speech synthesiser (Debian package espeak-ng) when the
// content is built: the line is handed to it on its standard input (never through a shell or
// its command line), its wave output is read back, fitted into the clip (spoken faster when the
// line would not fit), levelled and faded at its ends. The same espeak-ng gives the same samples.

#include <string>
#include <vector>

namespace bv::tools {

// Mono samples in -1..1 at kSoundRate, `seconds` long. Throws std::runtime_error naming the
// problem when espeak-ng is missing or fails.
std::vector<double> spokenLine(const std::string& line, double seconds);

}  // namespace bv::tools
