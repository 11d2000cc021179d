/*
 * Adds up time and call counts for system hooks and component callbacks, one entry for each
 * distinct key. An index map finds the entry's position in a vector, and the label is built only
 * when the key is first seen. Sorted copies of the entries put the slowest first.
 */
#include "platform/core/frame_profile.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace bv {

namespace {

// "bv::navigation::NavigationSystem" → "NavigationSystem".
std::string profileTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  // If demangling fails, the raw type name is used. A name without "::" is returned whole.
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  std::size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

const char* profileHookName(FramePhase phase) {
  switch (phase) {
    case FramePhase::FixedStep: return "fixedStep";
    case FramePhase::Input: return "input";
    case FramePhase::Animate: return "animate";
    case FramePhase::Audio: return "audio";
    case FramePhase::EndOfFrame: return "endOfFrame";
    default: return framePhaseName(phase);
  }
}

}  // namespace

const char* framePhaseName(FramePhase phase) {
  // Indexed by the phase's numeric value, so the order must follow the FramePhase enumerators. A
  // value past the end gives "?".
  static const char* kNames[] = {"fixed update", "fixed step (physics)", "input",   "start",
                                 "update",       "routines",             "animate", "late update",
                                 "audio",        "destruction",          "scene load", "end of frame"};
  auto i = static_cast<std::size_t>(phase);
  return i < std::size(kNames) ? kNames[i] : "?";
}

void FrameProfile::reset() {
  frames_ = 0;
  frameSeconds_ = 0.0;
  for (Entry& e : phases_) e = Entry{};
  // Index and entries must be cleared together, since the index holds positions in hooks_.
  hookIndex_.clear();
  hooks_.clear();
  callbackIndex_.clear();
  callbacks_.clear();
}

void FrameProfile::addHook(const void* key, const std::type_info& type, FramePhase phase, double seconds) {
  // hooks_.size() is the slot a new entry is about to take. With two entries stored, a new key
  // maps to 2 and the push fills hooks_[2]; later calls find 2 and only add to it. A position
  // stays valid when the vector grows, where a pointer would not.
  auto [it, added] = hookIndex_.try_emplace({key, static_cast<int>(phase)}, hooks_.size());
  if (added) hooks_.push_back(Entry{profileTypeName(type) + "." + profileHookName(phase), 0.0, 0});
  Entry& e = hooks_[it->second];
  e.seconds += seconds;
  ++e.calls;
}

void FrameProfile::addCallback(const void* typeKey, const std::string& typeName, const char* callback,
                               double seconds) {
  auto [it, added] = callbackIndex_.try_emplace({typeKey, callback}, callbacks_.size());
  if (added) callbacks_.push_back(Entry{typeName + "." + callback, 0.0, 0});
  Entry& e = callbacks_[it->second];
  e.seconds += seconds;
  ++e.calls;
}

std::vector<FrameProfile::Entry> FrameProfile::sorted(const std::vector<Entry>& entries) {
  std::vector<Entry> out = entries;
  // Entries with equal times keep the order in which they were first recorded.
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.seconds > b.seconds; });
  return out;
}

}  // namespace bv
