#pragma once
// SkidmarksManager: the scene's one skid-mark renderer. Vehicles of the car kit create it on
// first use as the object "SkidmarksManager(Clone)" in the active scene and add a mark
// wherever a tyre slides; it keeps the newest `maxMarks` in a ring for a front end to draw
// as dark strips on the road. Switched off (boats leave no marks), it takes no new marks.

#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector3.h"

namespace bv::kits {

struct SkidMark {
  Vector3 point;
  Vector3 normal;
  float time = 0.0f;  // game time it was left
};

class SkidmarksManager : public Behaviour {
  BV_COMPONENT(SkidmarksManager, Behaviour)
 public:
  static constexpr const char* kObjectName = "SkidmarksManager(Clone)";

  int maxMarks = 1024;
  float markWidth = 0.3f;
  // Marks of one wheel closer than this to the last one are dropped.
  float minSpacing = 0.2f;

  // The scene's manager, created when there is none (found when switched off too).
  static SkidmarksManager& ensure(Runtime& runtime);
  // The manager when it exists and takes marks; null otherwise.
  static SkidmarksManager* find(Runtime& runtime);

  void addMark(Vector3 point, Vector3 normal);
  // Oldest first.
  [[nodiscard]] std::vector<SkidMark> marks() const;
  [[nodiscard]] int markCount() const { return static_cast<int>(ring_.size()); }
  // The ring itself, in no particular order: what a front end draws each frame, no copy.
  [[nodiscard]] const std::vector<SkidMark>& markRing() const { return ring_; }

  static void reflect(TypeBuilder<SkidmarksManager>& t);

 private:
  std::vector<SkidMark> ring_;
  size_t next_ = 0;  // oldest mark once the ring is full
};

}  // namespace bv::kits
