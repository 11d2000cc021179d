/*
 * Turns a pilot's wishes for one frame into virtual input, and answers its questions about the
 * scene. A step runs between begin, which stores the context and zeroes the requests, and end,
 * which sends the sticks and buttons; aiming and walking in between only fill in the pending
 * values, while press clicks at once. Lookups are cached as raw pointers that last until the next
 * begin or press. The planned path, the stuck timer and the record of buttons already sent outlive
 * the frame, so one instance has to serve the same pilot throughout.
 */
#include "app/autopilot/pilot_skills.h"

#include "app/autopilot/screen_reading.h"
#include "app/autopilot/gameplay_panels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/physics.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bv::app::autopilot {

namespace {

constexpr float kSkillsRadToDeg = 57.29578f;
// Degrees the view turns per unit of a look axis: the axis scale (0.1) times the look
// sensitivity of the on-foot rig (6). Aiming is closed-loop, so this only sets the pace.
constexpr float kSkillsLookDegreesPerUnit = 0.6f;
// At most this many degrees of turn per frame: fast, yet settling without overshoot.
constexpr float kSkillsMaxTurnPerFrame = 25.0f;
// A walker that gains less than this in a second is stuck and plans again.
constexpr float kSkillsStuckMetresPerSecond = 0.3f;

// Measured from +Z towards +X, hence x before z in atan2: a direction of (1, 0, 0) gives 90
// degrees and (0, 0, -1) gives 180.
float skillsHeading(Vector3 direction) {
  return std::atan2(direction.x, direction.z) * kSkillsRadToDeg;
}

// Positive is upwards: (0, 1, 1) gives 45 degrees. A vertical direction has a horizontal part of
// 0, which atan2 still resolves to plus or minus 90.
float skillsElevation(Vector3 direction) {
  float horizontal = std::sqrt(direction.x * direction.x + direction.z * direction.z);
  return std::atan2(direction.y, horizontal) * kSkillsRadToDeg;
}

// Climbs the parent chain from the object itself, so an object counts as below itself; a null
// object or root gives false.
bool skillsIsBelow(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parentObject()) {
    if (o == root) return true;
  }
  return false;
}

}  // namespace

// Const because the caches are mutable and the const seeing calls fill them.
void PilotSkills::forgetWhatWasSeen() const {
  seenObjects_.clear();
  seenTags_.clear();
  seenPlayerBody_.reset();
}

// Must run before any call that reads context_. The path and the sent-button states are left
// alone, so a walk goes on across frames and a held button is not sent again.
void PilotSkills::begin(PilotContext& context) {
  context_ = &context;
  forgetWhatWasSeen();
  lookX_ = lookY_ = moveX_ = moveY_ = 0;
  fire_ = false;
  reload_ = false;
  run_ = false;
  aim_ = false;
}

void PilotSkills::end() {
  const ScriptHooks& input = context_->input;
  input.axis("Mouse X", lookX_);
  input.axis("Mouse Y", lookY_);
  input.axis("Horizontal", moveX_);
  input.axis("Vertical", moveY_);
  // Buttons are sent when they change; the first time all of them, since the virtual input
  // keeps what an earlier pilot (the previous level's) left held.
  bool running = run_ && (moveX_ != 0 || moveY_ != 0);
  // A request lasts one step, since begin clears it: a pilot that stops asking for fire gets a
  // single release sent here on the next end.
  if (!buttonsSent_ || fire_ != fireSent_) input.button("Fire1", fire_);
  if (!buttonsSent_ || reload_ != reloadSent_) input.button("Reload", reload_);
  if (!buttonsSent_ || running != runSent_) input.button("Fire2", running);
  // Running wins over aiming: with both asked for and a stick moved, Aim is released. With the
  // sticks at rest running is false, so the aim holds. The sent flags store these derived values
  // rather than the raw requests.
  const bool aiming = aim_ && !running;
  if (!buttonsSent_ || aiming != aimSent_) input.button("Aim", aiming);
  aimSent_ = aiming;
  fireSent_ = fire_;
  reloadSent_ = reload_;
  runSent_ = running;
  buttonsSent_ = true;
}

double PilotSkills::now() const { return context_->runtime.time().time(); }

GameObject* PilotSkills::visibleObject(std::string_view pathOrName) const {
  for (const auto& [key, object] : seenObjects_) {
    if (key == pathOrName) return object;
  }
  GameObject* object = context_->runtime.find(pathOrName);
  if (object && !object->activeInHierarchy()) object = nullptr;
  // A miss is stored too, as null, so asking again for something absent does not search the scene
  // a second time.
  seenObjects_.emplace_back(std::string(pathOrName), object);
  return object;
}

std::vector<GameObject*> PilotSkills::visibleWithTag(std::string_view tag) const {
  for (const auto& [key, objects] : seenTags_) {
    if (key == tag) return objects;
  }
  std::vector<GameObject*> result;
  for (GameObject* o : context_->runtime.findGameObjectsWithTag(tag)) {
    if (o->activeInHierarchy() && !o->destroyed()) result.push_back(o);
  }
  seenTags_.emplace_back(std::string(tag), result);
  return result;
}

std::vector<GameObject*> PilotSkills::visibleChildren(const GameObject* object) {
  std::vector<GameObject*> result;
  if (!object) return result;
  for (Transform* child : object->transform().children()) {
    GameObject& o = child->gameObject();
    if (o.activeInHierarchy() && !o.destroyed()) result.push_back(&o);
  }
  return result;
}

// Walks the tree with an explicit stack, and the root itself can match. Children are popped last
// first, so for children A and B the matches under B come before those under A; do not rely on
// hierarchy order.
std::vector<GameObject*> PilotSkills::visibleNamedUnder(std::string_view rootPath,
                                                       std::string_view name) const {
  std::vector<GameObject*> result;
  GameObject* root = visibleObject(rootPath);
  if (!root) return result;
  std::vector<Transform*> open{&root->transform()};
  while (!open.empty()) {
    Transform* t = open.back();
    open.pop_back();
    GameObject& o = t->gameObject();
    // Skipping an inactive object also skips its whole subtree, as nothing beneath it can be
    // active.
    if (!o.activeInHierarchy()) continue;
    if (o.name() == name) result.push_back(&o);
    for (Transform* child : t->children()) open.push_back(child);
  }
  return result;
}

Transform* PilotSkills::playerBody() const {
  // An empty optional means not looked up yet in this step; a stored null means looked up and no
  // player found.
  if (!seenPlayerBody_) {
    std::vector<GameObject*> players = visibleWithTag("Player");
    seenPlayerBody_ = players.empty() ? nullptr : &players.front()->transform();
  }
  return *seenPlayerBody_;
}

// Looks at direct children of the body only, so a main camera elsewhere in the scene is not taken
// for the on-foot one.
Transform* PilotSkills::playerCamera() const {
  Transform* body = playerBody();
  if (!body) return nullptr;
  for (Transform* child : body->children()) {
    if (child->gameObject().compareTag("MainCamera") && child->gameObject().activeInHierarchy()) {
      return child;
    }
  }
  return nullptr;
}

std::optional<PlayerView> PilotSkills::playerView() const {
  Transform* body = playerBody();
  if (!body) return std::nullopt;
  Transform* camera = playerCamera();
  PlayerView view;
  view.feet = body->position();
  // Without an on-foot camera the eye is put 1.6 m above the body position and the view follows
  // the body's own forward.
  view.eye = camera ? camera->position() : body->position() + Vector3{0, 1.6f, 0};
  view.forward = (camera ? camera->forward() : body->forward()).normalized();
  view.yaw = skillsHeading(body->forward());
  // Negated because elevation grows upwards while pitch grows downwards: a view 10 degrees below
  // the horizon has elevation -10 and pitch 10.
  view.pitch = -skillsElevation(view.forward);
  return view;
}

bool PilotSkills::clearLineOfSight(Vector3 point, const GameObject* target, float margin) const {
  std::optional<PlayerView> view = playerView();
  if (!view) return false;
  return clearLineFrom(view->eye, point, target, margin);
}

bool PilotSkills::clearLineFrom(Vector3 from, Vector3 point, const GameObject* target,
                                float margin) const {
  if (!clearLine(from, point, target)) return false;
  if (margin <= 0.0f) return true;
  // The cross product with up gives the horizontal direction across the line. For a line along +Z
  // and a margin of 0.2 the extra starts lie at x plus and minus 0.2, and both lines converge on
  // the same point.
  Vector3 side = Vector3::cross(Vector3::up(), point - from);
  side.y = 0;
  // A point straight above or below has no sideways direction to normalize, so the centre line
  // alone decides.
  if (side.sqrMagnitude() < 1e-6f) return true;
  side = side.normalized() * margin;
  return clearLine(from + side, point, target) && clearLine(from - side, point, target);
}

bool PilotSkills::clearLine(Vector3 from, Vector3 point, const GameObject* target) const {
  Vector3 toPoint = point - from;
  float distance = toPoint.magnitude();
  // Also keeps the division by distance below away from zero.
  if (distance < 0.01f) return true;
  Physics& physics = context_->runtime.service<Physics>();
  Transform* body = playerBody();
  const GameObject* player = body ? &body->gameObject() : nullptr;
  for (const RaycastHit& hit : physics.raycastAll(from, toPoint / distance, distance,
                                                  kDefaultRaycastLayers,
                                                  QueryTriggerInteraction::Ignore)) {
    const GameObject* hitObject = hit.gameObject();
    if (!hitObject) continue;
    if (player && skillsIsBelow(hitObject, player)) continue;
    // Tested in both directions, because the collider hit may sit on a child of the target or on a
    // parent of it.
    if (target && (skillsIsBelow(hitObject, target) || skillsIsBelow(target, hitObject))) {
      return true;  // the first thing in the way is the target itself
    }
    // Hits in the last half metre do not block, so a surface the point lies on is not taken for a
    // wall: on a 10 m line a hit at 9.6 m passes and one at 9.4 m blocks.
    if (hit.distance < distance - 0.5f) return false;
  }
  return true;
}

float PilotSkills::aimAt(Vector3 point) {
  std::optional<PlayerView> view = playerView();
  if (!view) return 180.0f;
  Vector3 toPoint = point - view->eye;
  // "Mouse X" turns the body: steer its heading. The view follows it, except while the aim
  // assist holds the view on an enemy; the body turning meanwhile is where the view goes back
  // to when the assist lets go.
  float turnLeft = mathf::wrapAngle(skillsHeading(toPoint) - view->yaw);
  float pitchError = skillsElevation(toPoint) - skillsElevation(view->forward);
  // Takes 80 percent of the remaining angle each frame, up to the cap: 10 degrees left asks for 8,
  // or about 13.3 axis units, while 90 left asks for 72 and is cut to 25.
  float turnX = std::clamp(turnLeft * 0.8f, -kSkillsMaxTurnPerFrame, kSkillsMaxTurnPerFrame);
  float turnY = std::clamp(pitchError * 0.8f, -kSkillsMaxTurnPerFrame, kSkillsMaxTurnPerFrame);
  lookX_ = turnX / kSkillsLookDegreesPerUnit;
  lookY_ = turnY / kSkillsLookDegreesPerUnit;
  // What is left is between the view, where a shot goes, and the point.
  float yawError = mathf::wrapAngle(skillsHeading(toPoint) - skillsHeading(view->forward));
  // Measured on the view as it stands before this frame's turn takes effect; 3 degrees of yaw and
  // 4 of pitch give 5.
  return std::sqrt(yawError * yawError + pitchError * pitchError);
}

std::optional<std::string> PilotSkills::ammunitionText() const {
  Transform* body = playerBody();
  if (!body || !body->parent()) return std::nullopt;
  // Searched from the body's parent, so the counter read is the one beside this player's body.
  Transform* counter = body->parent()->find("FpsHud/AmmoText");
  if (!counter || !counter->gameObject().activeInHierarchy()) return std::nullopt;
  auto* text = counter->gameObject().getComponent<ui::Text>();
  if (!text || text->text.empty()) return std::nullopt;
  return text->text;
}

std::optional<int> PilotSkills::magazineShown() const {
  std::optional<std::string> text = ammunitionText();
  if (!text) return std::nullopt;
  // atoi stops at the first character that is not part of the number, so "12 / 60" gives 12; text
  // that starts with no number gives 0.
  return std::atoi(text->c_str());
}

std::optional<int> PilotSkills::reserveShown() const {
  std::optional<std::string> text = ammunitionText();
  if (!text) return std::nullopt;
  size_t slash = text->find('/');
  if (slash == std::string::npos) return std::nullopt;
  return std::atoi(text->c_str() + slash + 1);
}

std::optional<float> PilotSkills::healthShown() const {
  GameObject* bar = visibleObject(panels::kHealthBar);
  const auto* image = bar ? bar->getComponent<ui::Image>() : nullptr;
  if (!image) return std::nullopt;
  return image->fillAmount();
}

std::optional<float> PilotSkills::pathLength(Vector3 goal) const {
  Transform* body = playerBody();
  if (!body) return std::nullopt;
  const auto& mesh = context_->runtime.service<navigation::NavigationSystem>().navMesh();
  if (!mesh) return std::nullopt;
  navigation::NavPath path = mesh->findPath(body->position(), goal);
  // A partial path counts as unreachable here, although planPath would still walk it.
  if (path.status != navigation::NavPathStatus::Complete) return std::nullopt;
  return path.length();
}

void PilotSkills::planPath(Vector3 from, Vector3 goal) {
  path_.clear();
  corner_ = 0;
  pathGoal_ = goal;
  pathFailed_ = false;
  const auto& mesh = context_->runtime.service<navigation::NavigationSystem>().navMesh();
  if (mesh) {
    navigation::NavPath path = mesh->findPath(from, goal);
    // A partial path is kept, so the walker gets as near as the mesh allows, while pathFailed_
    // reports that the goal itself is not reached.
    if (path.status != navigation::NavPathStatus::Invalid) path_ = path.corners;
    pathFailed_ = path.status != navigation::NavPathStatus::Complete;
  } else {
    pathFailed_ = true;
  }
  if (path_.empty()) path_ = {from, goal};  // no mesh: head straight for it
  // Restarts the stuck timer, so a walker that stays caught plans again about once a second
  // instead of every frame.
  lastFeet_ = from;
  lastProgressTime_ = now();
}

bool PilotSkills::walkTo(Vector3 goal, float within) {
  Transform* body = playerBody();
  if (!body) return false;
  Vector3 feet = body->position();
  Vector3 flat = goal - feet;
  flat.y = 0;
  // Height is ignored, so a goal directly overhead on another floor counts as reached.
  if (flat.magnitude() <= within) {
    stopWalking();
    return true;
  }
  Vector3 goalShift = goal - pathGoal_;
  goalShift.y = 0;
  bool stuck = now() - lastProgressTime_ > 1.0;
  if (stuck && sideStepWhenStuck_) {
    // Caught on an edge the path cuts close (a tree, a kerb): side-step a moment, then plan
    // again; the side alternates from one time to the next.
    unstickUntil_ = now() + 0.5;
    unstickSign_ = -unstickSign_;
  }
  // The shift is measured from the goal the path was planned for, so small moves add up: a goal
  // drifting 0.3 m a call triggers a new plan on the fourth, at 1.2 m.
  if (path_.empty() || goalShift.magnitude() > 1.0f || stuck) planPath(feet, goal);

  Vector3 moved = feet - lastFeet_;
  moved.y = 0;
  // Progress is measured from the last marked spot, not from the previous frame, so slow walking
  // still counts: at 0.04 m a frame the eighth frame reaches 0.32 m and moves the mark.
  if (moved.magnitude() >= kSkillsStuckMetresPerSecond) {
    lastFeet_ = feet;
    lastProgressTime_ = now();
  }

  // Next corner not yet reached (within 0.6 m counts as reached).
  while (corner_ + 1 < path_.size()) {
    Vector3 toCorner = path_[corner_] - feet;
    toCorner.y = 0;
    if (toCorner.magnitude() > 0.6f) break;
    ++corner_;
  }
  Vector3 direction = path_[std::min(corner_, path_.size() - 1)] - feet;
  direction.y = 0;
  if (direction.magnitude() < 0.01f) direction = flat;
  direction = direction.normalized();
  // Stored before the side-step is applied, so callers see the path's heading even while the
  // walker dodges.
  walkDirection_ = direction;
  if (now() < unstickUntil_) {
    // Sideways plus half as much backwards, to come free of the edge. The sign flips before its
    // first use, so the first dodge goes left of the path and the next one right.
    direction = Vector3::cross(Vector3::up(), direction) * unstickSign_ - direction * 0.5f;
  }

  // Strafe: the move axes are relative to the body's heading.
  Vector3 right = body->right();
  Vector3 forward = body->forward();
  right.y = forward.y = 0;
  float x = Vector3::dot(direction, right.normalized());
  float y = Vector3::dot(direction, forward.normalized());
  float largest = std::max(std::abs(x), std::abs(y));
  if (largest > 0.001f) {
    // Scales the larger axis to full deflection and keeps the ratio: 0.6 and 0.8 become 0.75 and
    // 1.
    moveX_ = x / largest;
    moveY_ = y / largest;
  }
  return false;
}

std::string PilotSkills::press(const std::string& path) {
  if (!buttonReady(path)) return "button '" + path + "' cannot be pressed now";
  // The click runs the button's handlers at once: what is shown may change.
  forgetWhatWasSeen();
  return context_->input.click(path);
}

bool PilotSkills::buttonReady(std::string_view path) const {
  return screen::pressable(context_->runtime, std::string(path));
}

std::optional<std::string> PilotSkills::textShown(std::string_view path) const {
  return screen::shownText(context_->runtime, std::string(path));
}

}  // namespace bv::app::autopilot
