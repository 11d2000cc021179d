#pragma once
// The autopilot's low-level skills, shared by the pilots of every mode: seeing what a player
// sees (active objects by name, path or tag, the player's position and view, a clear line of
// sight), aiming with the look axes, firing and reloading, walking along a nav-mesh path with
// the move axes, and pressing HUD buttons. Every act goes through the virtual input
// (`PilotContext::input`); the runtime is only read.
//
// One `PilotSkills` per pilot: it keeps the walking path between frames. Call `begin(context)`
// at the top of each step; the other calls use that context until the next `begin`.
// What the seeing calls find is kept until the next `begin` or `press` (the scene does not
// change in between), so a pilot may ask as often as it likes.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/autopilot/level_pilot.h"
#include "platform/math/vector3.h"

namespace bv {
class GameObject;
class Transform;
}  // namespace bv

namespace bv::app::autopilot {

// What the player sees of themselves: where they stand and look.
struct PlayerView {
  Vector3 feet;      // the player's body position
  Vector3 eye;       // the on-foot camera's position
  Vector3 forward;   // where the camera looks (unit)
  float yaw = 0;     // body heading, degrees, 0 = +Z, clockwise seen from above
  float pitch = 0;   // camera pitch, degrees, positive looks down
};

class PilotSkills {
 public:
  // Starts a frame's work with this context; also clears the per-frame input requests.
  void begin(PilotContext& context);
  // Sends the axes and buttons asked for since `begin` (call once at the end of a step).
  void end();

  // --- Seeing ---------------------------------------------------------------------------
  // The object at this path or name when it is active in the scene; null otherwise.
  GameObject* visibleObject(std::string_view pathOrName) const;
  // Active objects with this tag.
  std::vector<GameObject*> visibleWithTag(std::string_view tag) const;
  // The active children of `object`, in order; none for null.
  static std::vector<GameObject*> visibleChildren(const GameObject* object);
  // Active objects named `name` below the object at `rootPath` (itself active).
  std::vector<GameObject*> visibleNamedUnder(std::string_view rootPath, std::string_view name) const;
  // The player's body (tagged "Player") and on-foot camera, when on foot and visible.
  Transform* playerBody() const;
  Transform* playerCamera() const;
  std::optional<PlayerView> playerView() const;
  // No wall between the player's eye and `point` (the object `target`'s own colliders and
  // the player's do not count). With a `margin`, the lines from `margin` metres left and
  // right of the eye must be clear too: a shot's spread does not clip a corner.
  bool clearLineOfSight(Vector3 point, const GameObject* target = nullptr,
                        float margin = 0.0f) const;

  // The same test from any point `from` (a place the player might stand, at eye height).
  bool clearLineFrom(Vector3 from, Vector3 point, const GameObject* target = nullptr,
                     float margin = 0.0f) const;

  // --- Looking and shooting ---------------------------------------------------------------
  // Turns the view towards `point` with "Mouse X" / "Mouse Y"; returns the angle left
  // between the view and the point, in degrees (180 when the player is not visible).
  float aimAt(Vector3 point);
  void holdFire(bool held) { fire_ = held; }
  // Holds "Aim" this frame: the scope's tighter spread (and its slower look).
  void holdAim() { aim_ = true; }
  void reload() { reload_ = true; }
  // The ammunition shown on the HUD ("12 / 60": in the magazine, in reserve); nullopt when
  // the counter is not shown.
  std::optional<int> magazineShown() const;
  // The reserve of the same counter (the number after the slash).
  std::optional<int> reserveShown() const;
  // The health bar of the HUD, 0 to 1, when it is shown.
  std::optional<float> healthShown() const;

  // --- Walking ----------------------------------------------------------------------------
  // Walks towards `goal` along a nav-mesh path with "Horizontal" / "Vertical" (strafing, so
  // the view can stay on a target). Returns true once within `within` metres. The path is
  // planned again when the goal moves by more than a metre or the walker is stuck.
  bool walkTo(Vector3 goal, float within = 1.0f);
  // Whether a walker that has made no progress for a second side-steps for half a second
  // before it plans again (on by default). A pilot that steps round obstacles in its own way
  // turns it off, so the two do not undo each other.
  void setSideStepWhenStuck(bool on) { sideStepWhenStuck_ = on; }
  void stopWalking() { moveX_ = moveY_ = 0; }
  // The four sticks as such, for driving and flying: "Horizontal", "Vertical", "Mouse X",
  // "Mouse Y" this frame.
  void setSticks(float horizontal, float vertical, float lookX = 0, float lookY = 0) {
    moveX_ = horizontal;
    moveY_ = vertical;
    lookX_ = lookX;
    lookY_ = lookY;
  }
  // Holds the run button ("Fire2") this frame: the walk goes at running pace while it heads
  // forward.
  void run() { run_ = true; }
  // The flat direction of the last walk step (towards the next corner of the path).
  Vector3 walkDirection() const { return walkDirection_; }
  // Length of the nav-mesh path from the player to `goal`; nullopt when unreachable.
  std::optional<float> pathLength(Vector3 goal) const;
  bool lastPathFailed() const { return pathFailed_; }

  // --- HUD --------------------------------------------------------------------------------
  // Clicks the button at `path` through the event system when a person could press it now;
  // returns the reason when it could not.
  std::string press(const std::string& path);
  // The event system's own test (shown, interactable, not blocked): screen::pressable.
  bool buttonReady(std::string_view path) const;
  // The text shown by the Text at `path` without markup, when visible: screen::shownText.
  std::optional<std::string> textShown(std::string_view path) const;

  PilotContext& context() const { return *context_; }
  // Game time of the running frame, seconds.
  double now() const;

 private:
  void planPath(Vector3 from, Vector3 goal);
  bool clearLine(Vector3 from, Vector3 point, const GameObject* target) const;
  std::optional<std::string> ammunitionText() const;

  void forgetWhatWasSeen() const;

  PilotContext* context_ = nullptr;
  // This step's answers of the seeing calls.
  mutable std::vector<std::pair<std::string, GameObject*>> seenObjects_;
  mutable std::vector<std::pair<std::string, std::vector<GameObject*>>> seenTags_;
  mutable std::optional<Transform*> seenPlayerBody_;
  float lookX_ = 0, lookY_ = 0, moveX_ = 0, moveY_ = 0;
  bool fire_ = false, reload_ = false;
  bool run_ = false, aim_ = false;
  bool fireSent_ = false, reloadSent_ = false, runSent_ = false, aimSent_ = false, buttonsSent_ = false;
  Vector3 walkDirection_;
  std::vector<Vector3> path_;
  size_t corner_ = 0;
  Vector3 pathGoal_;
  bool pathFailed_ = false;
  Vector3 lastFeet_;
  double lastProgressTime_ = 0;
  double unstickUntil_ = -1.0;
  float unstickSign_ = 1.0f;
  bool sideStepWhenStuck_ = true;
};

}  // namespace bv::app::autopilot
