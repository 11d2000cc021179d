#pragma once
// A scene component whose operations the UI tests bind events to; it records each call.

#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/ui/ui_types.h"

namespace bv::ui::test {

class MenuProbe : public Behaviour {
  BV_COMPONENT(MenuProbe, Behaviour)
 public:
  std::vector<std::string> calls;

  void Play() {
    calls.push_back("Play");
    log("MenuProbe.Play");
  }
  void SetLevel(int level) { calls.push_back("SetLevel " + std::to_string(level)); }
  void OnZoom(float value) { calls.push_back("OnZoom " + std::to_string(value)); }
  void OnName(std::string name) { calls.push_back("OnName " + name); }

  static void reflect(TypeBuilder<MenuProbe>& t) {
    t.method("Play", &MenuProbe::Play)
        .method("SetLevel", &MenuProbe::SetLevel)
        .method("OnZoom", &MenuProbe::OnZoom)
        .method("OnName", &MenuProbe::OnName);
  }
};

inline void registerTestTypes() {
  registerUiTypes();
  registerType<MenuProbe>();
}

// Lines of the log capture, in order.
inline std::vector<std::string> logLines(Runtime& runtime) {
  std::vector<std::string> lines;
  for (const LogLine& l : runtime.log().captured()) lines.push_back(l.text);
  return lines;
}

}  // namespace bv::ui::test
