#ifdef __EMSCRIPTEN__
#include "app/page_probe.h"

#include <emscripten/emscripten.h>

#include <string>

#include "app/tap_point.h"
#include "platform/core/type_info.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_service.h"
#include "platform/ui/event_system.h"

namespace bv::app {

namespace {

Runtime* probed = nullptr;
long long pageFrames = 0;

// The answer stays valid until the next question (the page copies it at once).
const char* answer(const Json& json) {
  static std::string text;
  text = json.dump();
  return text.c_str();
}

}  // namespace

void setProbedRuntime(Runtime* runtime) { probed = runtime; }

void countPageFrame() {
  // The first frame's moment, in milliseconds since the page began to load.
  if (pageFrames++ == 0) EM_ASM({ Module.firstFrameMs = performance.now(); });
}

}  // namespace bv::app

extern "C" {

// {"scene": build index of the active scene, "frames": frames run so far}, or {} before the
// game runs.
EMSCRIPTEN_KEEPALIVE const char* bv_page_scene() {
  using namespace bv;
  if (!app::probed) return app::answer(Json::object());
  return app::answer(Json{{"scene", app::probed->activeScene().buildIndex}, {"frames", app::pageFrames}});
}

// {"active": bool, "x": ..., "y": ...} with the point a finger would touch, in the page's CSS
// pixels from the top left; {"active": false} for an object that is missing or hidden, and
// "error" when it is shown but cannot be touched.
EMSCRIPTEN_KEEPALIVE const char* bv_page_find(const char* path) {
  using namespace bv;
  Json result{{"active", false}};
  if (!app::probed || !path) return app::answer(result);
  GameObject* object = app::probed->find(path);
  if (!object || !object->activeInHierarchy()) return app::answer(result);
  result["active"] = true;
  app::ScreenPoint point = app::screenPointOf(*app::probed, *object);
  if (!point.pixels) {
    result["error"] = point.error;
    return app::answer(result);
  }
  const double ratio = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
  const float height = app::probed->service<ui::EventSystem>().screenSize().y;
  result["x"] = point.pixels->x / ratio;
  result["y"] = (height - point.pixels->y) / ratio;
  return app::answer(result);
}

// {"value": text or number} of a key of the settings store, {} when it has none.
EMSCRIPTEN_KEEPALIVE const char* bv_page_setting(const char* key) {
  using namespace bv;
  if (!app::probed || !key) return app::answer(Json::object());
  auto& settings = app::probed->service<storage::Settings>();
  if (!settings.hasKey(key)) return app::answer(Json::object());
  const std::string text = settings.getString(key, "\x01");
  if (text != "\x01") return app::answer(Json{{"value", text}});
  return app::answer(Json{{"value", settings.getInt(key, 0)}});
}

}  // extern "C"
#endif
