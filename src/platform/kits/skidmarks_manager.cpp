/*
 * Keeps recent skid marks in a vector that grows to maxMarks and then overwrites its oldest entry.
 * Vehicles get the manager through ensure or find, addMark filters and stores points, and marks
 * unrolls the ring for drawing.
 */
#include "platform/kits/skidmarks_manager.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::kits {

SkidmarksManager& SkidmarksManager::ensure(Runtime& runtime) {
  if (auto* existing = runtime.instance<SkidmarksManager>()) return *existing;
  GameObject& object = runtime.createObject(kObjectName);
  auto* manager = object.addComponent<SkidmarksManager>();
  // Registered at once, so the next ensure call finds this manager instead of creating a second
  // one.
  runtime.registerInstance(manager);
  return *manager;
}

SkidmarksManager* SkidmarksManager::find(Runtime& runtime) {
  auto* manager = runtime.instance<SkidmarksManager>();
  return manager && manager->isActiveAndEnabled() ? manager : nullptr;
}

void SkidmarksManager::addMark(Vector3 point, Vector3 normal) {
  if (!isActiveAndEnabled() || maxMarks <= 0) return;
  // A wheel's last mark is among the few newest: a point that close to one adds nothing.
  const size_t size = ring_.size();
  // Adding size keeps newest - k from wrapping below zero. With 1024 marks and next_ at 3, k = 1
  // gives 1026 % 1024 = 2, the slot written last.
  const size_t newest = size < static_cast<size_t>(maxMarks) ? size : next_ + size;
  for (size_t k = 1; k <= 8 && k <= size; ++k) {
    if ((ring_[(newest - k) % size].point - point).sqrMagnitude() < minSpacing * minSpacing)
      return;
  }
  SkidMark mark{point, normal, runtime().time().time()};
  if (ring_.size() < static_cast<size_t>(maxMarks)) {
    ring_.push_back(mark);
  } else {
    ring_[next_] = mark;
    next_ = (next_ + 1) % ring_.size();
  }
}

std::vector<SkidMark> SkidmarksManager::marks() const {
  std::vector<SkidMark> out;
  out.reserve(ring_.size());
  // While the ring is still filling next_ is 0, so this is plain insertion order.
  for (size_t i = 0; i < ring_.size(); ++i) out.push_back(ring_[(next_ + i) % ring_.size()]);
  return out;
}

void SkidmarksManager::reflect(TypeBuilder<SkidmarksManager>& t) {
  t.field("maxMarks", &SkidmarksManager::maxMarks)
      .field("markWidth", &SkidmarksManager::markWidth)
      .field("minSpacing", &SkidmarksManager::minSpacing);
}

}  // namespace bv::kits
