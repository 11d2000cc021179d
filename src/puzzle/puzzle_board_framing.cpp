/*
 * Each frame lateUpdate derives a HUD scale from the camera's pixel size, gets the banner's box
 * from bigBannerPixels, lets freeBoardArea cut the reserved strips off the screen, and passes the
 * remainder to frameBoard for a camera position and zoom. The two free functions depend only on
 * their arguments. No result is cached between frames, so a banner or window change needs no
 * notification here.
 */
#include "puzzle/puzzle_board_framing.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "services/admob_mediation_manager.h"
#include "services/game_services.h"
#include "services/screen_dp.h"

namespace bv::puzzle {

namespace {
// The HUD canvas's reference (it expands, so the whole reference stays on screen).
constexpr float kReferenceWidth = 1920.0f;
constexpr float kReferenceHeight = 1080.0f;
}  // namespace

Rect freeBoardArea(Vector2 screen, float hudScale, std::optional<Rect> banner) {
  const float margin = PuzzleBoardFraming::kMargin * hudScale;
  float left = margin, right = screen.x - margin;
  if (banner) {
    // A banner on the left half pushes the board right; one on the right half, left.
    if (banner->x + banner->width * 0.5f < screen.x * 0.5f) {
      left = std::max(left, banner->xMax() + margin);
    } else {
      right = std::min(right, banner->xMin() - margin);
    }
  }
  const float bottom = margin;
  const float top = screen.y - PuzzleBoardFraming::kTopReserve * hudScale;
  // The floor of one pixel keeps frameBoard's scale above zero when margins and banner use up the
  // screen.
  return Rect{left, bottom, std::max(1.0f, right - left), std::max(1.0f, top - bottom)};
}

BoardView frameBoard(Vector2 screen, Rect free, BoardBox box) {
  const float width = box.xMax - box.xMin, height = box.yMax - box.yMin;
  // The smaller ratio fits both directions: at 1920 x 1080 without a banner, the default box gets
  // min(1848 / 2.2, 714 / 2.42), about 295.
  const float pixelsPerUnit = std::min(free.width / width, free.height / height);
  BoardView view;
  view.orthographicSize = screen.y * 0.5f / pixelsPerUnit;
  // The box's centre lands on the free area's centre.
  const Vector2 boxCentre{(box.xMin + box.xMax) * 0.5f, (box.yMin + box.yMax) * 0.5f};
  const Vector2 freeCentre{free.x + free.width * 0.5f, free.y + free.height * 0.5f};
  // The camera shifts opposite to the wanted offset: there the free centre is 147 pixels below the
  // screen's, so the camera rises about 0.5 units.
  view.position = Vector2{boxCentre.x - (freeCentre.x - screen.x * 0.5f) / pixelsPerUnit,
                          boxCentre.y - (freeCentre.y - screen.y * 0.5f) / pixelsPerUnit};
  return view;
}

std::optional<Rect> PuzzleBoardFraming::bigBannerPixels(Vector2 screen) {
  Runtime& rt = runtime();
  const AdmobMediationManager* ads = AdmobMediationManager::Instance(rt);
  if (!ads || !ads->isBigBannerShow || !ads->BigBannerArea) return std::nullopt;
  if (!ads->BigBannerArea->gameObject().activeInHierarchy()) return std::nullopt;
  const ScreenDp dp = screenInDp(rt.service<GameServices>().device());
  if (dp.width <= 0 || dp.height <= 0) return std::nullopt;
  // The banner's frame: 5 units around the banner box, in units of the screen in dp.
  const float perDp = screen.x / static_cast<float>(dp.width);
  const float x = (ads->position.x - 5.0f) * perDp;
  const float width = (ads->dimension.x + 10.0f) * perDp;
  // Full height is enough, since freeBoardArea reads only the horizontal extent.
  return Rect{x, 0.0f, width, screen.y};
}

void PuzzleBoardFraming::lateUpdate() {
  auto* camera = gameObject().getComponent<render::Camera>();
  if (!camera) return;
  const Vector2 screen{static_cast<float>(camera->screenWidth()),
                       static_cast<float>(camera->screenHeight())};
  // Without a usable size the previous framing stays, and no zero scale reaches the divisions.
  if (screen.x <= 0.0f || screen.y <= 0.0f) return;
  const float hudScale = std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
  const BoardView view = frameBoard(screen, freeBoardArea(screen, hudScale, bigBannerPixels(screen)));
  Transform& eye = transform();
  const Vector3 at = eye.localPosition();
  // Depth is kept; framing sets only x and y.
  eye.setLocalPosition({view.position.x, view.position.y, at.z});
  camera->orthographicSize = view.orthographicSize;
}

void PuzzleBoardFraming::reflect(TypeBuilder<PuzzleBoardFraming>& /*t*/) {}

}  // namespace bv::puzzle
