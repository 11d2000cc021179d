/*
 * Stores each pose relative to the parent and derives the world matrix and rotation when they are
 * read. Changes to local values or to the parent go through moved, which marks the cached world
 * values below as stale, and the next read refreshes them from the parent chain. World-space
 * setters convert into the parent's space first, then take the same path. Hierarchy changes keep
 * parent_ and children_ in step, and setParent also passes scene and activation changes to the
 * runtime.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv {

void Transform::reflect(TypeBuilder<Transform>& t) {
  t.property<Vector3>("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
      .property<Quaternion>("localRotation", &Transform::localRotation,
                            &Transform::setLocalRotation)
      .property<Vector3>("localScale", &Transform::localScale, &Transform::setLocalScale);
}

// Reading the parent's world() and rotation() refreshes stale ancestors first, so a transform is
// never clean below a dirty one. Rotation is chained separately from the matrix, which keeps scale
// out of it.
void Transform::refreshWorld() const {
  const Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
  if (parent_) {
    world_ = parent_->world() * local;
    worldRotation_ = parent_->rotation() * localRotation_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  worldDirty_ = false;
}

void Transform::moved() {
  ++version_;
  worldDirty_ = true;
  // Below a dirty transform everything is dirty already.
  std::vector<Transform*> open;
  // A descendant that is already dirty is skipped and its version stays put. If a parent moves
  // twice before a clean child is read, the parent's version rises by 2 and the child's by 1, so
  // code that watches version() must also read the world pose to be told of the next move.
  for (Transform* child : children_) {
    if (!child->worldDirty_) open.push_back(child);
  }
  while (!open.empty()) {
    Transform* t = open.back();
    open.pop_back();
    ++t->version_;
    t->worldDirty_ = true;
    for (Transform* child : t->children_) {
      if (!child->worldDirty_) open.push_back(child);
    }
  }
}

Quaternion Transform::unit(Quaternion q) {
  const float norm = Quaternion::dot(q, q);
  // The dot product is the squared length, so 2e-6 accepts a length about 1e-6 away from 1.
  // Keeping such values untouched stops repeated reads and writes from drifting.
  return std::fabs(norm - 1.0f) <= 2e-6f ? q : q.normalized();
}

void Transform::setPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  moved();
}

void Transform::setRotation(Quaternion q) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  localRotation_ = unit(parent_ ? Quaternion::inverse(parent_->rotation()) * q : q);
  moved();
}

Vector3 Transform::lossyScale() const {
  // Multiplies scales axis by axis and ignores rotation, so it is approximate when a rotated child
  // sits under an unevenly scaled parent.
  return parent_ ? Vector3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::inverseTransformPoint(Vector3 p) const {
  return worldToLocalMatrix().multiplyPoint3x4(p);
}

void Transform::lookAt(Vector3 target, Vector3 worldUp) {
  Vector3 direction = target - position();
  // Closer than 1e-6 units there is no usable direction, and the rotation is kept.
  if (direction.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::lookRotation(direction, worldUp));
}

void Transform::rotate(Vector3 eulerDegrees, Space space) {
  Quaternion q = Quaternion::euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world axes.
    localRotation_ = unit(localRotation_ * q);
    moved();
  } else {
    setRotation(q * rotation());
  }
}

void Transform::rotate(Vector3 axis, float degrees, Space space) {
  if (space == Space::Self) {
    localRotation_ = unit(localRotation_ * Quaternion::angleAxis(degrees, axis));
    moved();
  } else {
    setRotation(Quaternion::angleAxis(degrees, axis) * rotation());
  }
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::angleAxis(degrees, axis);
  // Turns the offset from the point: from (2,0,0) about (1,0,0), 180 degrees around Y turns offset
  // (1,0,0) into (-1,0,0) and lands on the origin.
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::translate(Vector3 translation, Space space) {
  setPosition(position() + (space == Space::Self ? transformDirection(translation) : translation));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  // World values and the active state must be read before the links change, as they depend on the
  // old parent.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  bool wasActive = gameObject().activeInHierarchy();
  if (parent_) parent_->removeChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Drops world values cached under the old parent; when worldPositionStays is false, nothing
  // below would do so.
  moved();
  if (worldPositionStays) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
    // World scale 2 under a parent scale of 4 gives local scale 0.5. An axis where the parent
    // scale is 0 takes the world value unchanged.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
    moved();
  }
  Runtime& r = runtime();
  // The object follows its new root's scene (a child of a persistent object persists).
  Scene* scene = parent_ ? parent_->gameObject().scene() : &r.activeScene();
  // An object that becomes a root keeps its scene, except that one leaving the template scene
  // moves to the active scene.
  if (parent_ || gameObject().scene() == &r.templateScene()) {
    if (scene && scene != gameObject().scene()) r.setScene(gameObject(), scene);
  }
  bool isActive = gameObject().activeInHierarchy();
  // Comes last, so activation sees the final links, pose and scene, and happens just when the
  // effective state has flipped.
  if (wasActive != isActive && gameObject().isLive()) {
    if (isActive) {
      r.activateTree(gameObject());
    } else {
      r.deactivateTree(gameObject());
    }
  }
}

void Transform::removeChild(Transform* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::getChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// The first child with a matching name wins at each level, with no backtracking: if two children
// are called a and the second alone holds b, "a/b" gives null. An empty path gives null as well,
// and "a/" finds a.
Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->gameObject().name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::isChildOf(const Transform& ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Removal comes first, so the index counts the remaining siblings: in A, B, C, moving A to 1
  // gives B, A, C.
  parent_->removeChild(this);
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::setAsLastSibling() {
  // childCount() is one past the last slot after removal, and the clamp brings it to the end.
  if (parent_) setSiblingIndex(parent_->childCount());
}

void Transform::detachChildren() {
  // Works on a copy because setParent erases each child from children_. The children keep their
  // world pose.
  auto children = children_;
  for (Transform* child : children) child->setParent(nullptr);
}

}  // namespace bv
