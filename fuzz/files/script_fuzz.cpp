// Any text is either a checked script or a "file:line: message" error; never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<bv::app::ScriptCommand> commands;
  std::string error;
  if (!bv::app::parseScript(text, "fuzz.script", commands, error) && error.rfind("fuzz.script:", 0) != 0) {
    __builtin_trap();  // an error that does not name the line
  }
  for (const auto& c : commands) {
    if (c.number != c.number) __builtin_trap();  // a NaN got through
  }
  return 0;
}
