#pragma once
// Transform: position, rotation and scale relative to the parent, and the hierarchy links.
// World values are computed from the parent chain on demand and kept until this transform
// or one above it changes, so they are always current and a still object costs nothing.
// version() moves whenever the world pose may have moved, for mirrors (the physics world)
// that copy only what changed.
// Conventions: left-handed, +Y up, +Z forward, degrees, Euler angles applied Z, X, then Y.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"

namespace bv {

enum class Space { Self, World };

class Transform final : public Component {
  BV_COMPONENT(Transform, Component)
 public:
  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p) {
    localPosition_ = p;
    moved();
  }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q) {
    localRotation_ = unit(q);
    moved();
  }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s) {
    localScale_ = s;
    moved();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vector3 e) {
    localRotation_ = Quaternion::euler(e);
    moved();
  }

  Vector3 position() const { return parent_ ? world().translation() : localPosition_; }
  void setPosition(Vector3 p);
  Quaternion rotation() const {
    if (worldDirty_) refreshWorld();
    return worldRotation_;
  }
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 e) { setRotation(Quaternion::euler(e)); }
  Vector3 lossyScale() const;
  void setPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
  }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void setForward(Vector3 f) { setRotation(Quaternion::lookRotation(f)); }

  void lookAt(Vector3 target, Vector3 worldUp = Vector3::up());
  void lookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
    lookAt(target.position(), worldUp);
  }
  void rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void rotate(Vector3 axis, float degrees, Space space = Space::Self);
  void rotateAround(Vector3 point, Vector3 axis, float degrees);
  void translate(Vector3 translation, Space space = Space::Self);

  Matrix4x4 localToWorldMatrix() const { return world(); }
  Matrix4x4 worldToLocalMatrix() const { return world().inverse(); }
  Vector3 transformPoint(Vector3 p) const { return world().multiplyPoint3x4(p); }
  Vector3 inverseTransformPoint(Vector3 p) const;
  Vector3 transformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 inverseTransformDirection(Vector3 d) const {
    return Quaternion::inverse(rotation()) * d;
  }
  Vector3 transformVector(Vector3 v) const { return world().multiplyVector(v); }
  Vector3 inverseTransformVector(Vector3 v) const {
    return worldToLocalMatrix().multiplyVector(v);
  }

  // Hierarchy. The parent does not own its children: the runtime owns every object.
  Transform* parent() const { return parent_; }
  // With worldPositionStays the object keeps its world pose; otherwise its local values.
  void setParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* getChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A child by name, or a slash-separated path of names below this transform.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& ancestor) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();
  void detachChildren();

  // Moves whenever the world pose may have changed: this transform's local values, its
  // parent, or anything above it.
  std::uint32_t version() const { return version_; }

  static void reflect(TypeBuilder<Transform>& t);

 private:
  friend class GameObject;
  friend class Runtime;
  void removeChild(Transform* child);
  // The cached local-to-world matrix.
  const Matrix4x4& world() const {
    if (worldDirty_) refreshWorld();
    return world_;
  }
  void refreshWorld() const;
  // This transform's local values or parent changed: its cached world values and those of
  // everything below it are stale.
  void moved();
  // Unit quaternions are kept as they are; others are normalised.
  static Quaternion unit(Quaternion q);

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // A clean transform has clean ancestors, so a dirty one has dirty descendants.
  mutable Matrix4x4 world_;
  mutable Quaternion worldRotation_;
  mutable bool worldDirty_ = true;
  std::uint32_t version_ = 0;
};

}  // namespace bv
