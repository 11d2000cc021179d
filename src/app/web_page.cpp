#ifdef __EMSCRIPTEN__
#include "app/web_page.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <memory>

#include "app/headless_player.h"
#include "app/page_probe.h"
#include "app/windowed_player.h"
#include "platform/services/worker_pool.h"

namespace bv::app {

namespace {

struct PageRun {
  std::unique_ptr<PlayerRun> run;
  double step = 1.0 / 60.0;
  double due = 0;  // page time (seconds) at which the next frame is due
};

double pageSeconds() { return emscripten_get_now() / 1000.0; }

void onAnimationFrame(void* data) {
  auto& page = *static_cast<PageRun*>(data);
  // The browser calls once per display refresh, 120 times a second on some phones: a frame
  // runs only when its time has come, so the game keeps its own rate. A page that falls
  // behind (a slow device, a background tab) picks up from now instead of catching up.
  const double now = pageSeconds();
  if (now + page.step * 0.25 < page.due) return;
  page.due = now - page.due > page.step ? now + page.step : page.due + page.step;
  const bool goesOn = page.run->frame();
  countPageFrame();
  // Without threads, background jobs (fetches, checks) take their turn between frames.
  services::WorkerPool::runQueuedJobsHere();
  if (goesOn) return;
  emscripten_cancel_main_loop();
  setProbedRuntime(nullptr);
  const int status = page.run->finish();
  page.run.reset();
  EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, status);
}

}  // namespace

int runInPage(Options options) {
  // The window is the page's canvas, as large as the page.
  options.windowWidth = EM_ASM_INT({ return window.innerWidth || 1280; });
  options.windowHeight = EM_ASM_INT({ return window.innerHeight || 720; });
  static PageRun page;
  int status = 0;
  page.run = PlayerRun::start(options, windowPresenter(options), status);
  if (!page.run) return status;
  page.step = page.run->frameInterval();
  setProbedRuntime(&page.run->runtime());
  page.due = pageSeconds();
  // 0: at the browser's display refresh; the loop never returns into main.
  emscripten_set_main_loop_arg(onAnimationFrame, &page, 0, 1);
  return 0;
}

}  // namespace bv::app
#endif
