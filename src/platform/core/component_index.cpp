/*
 * Files each component in a bucket for its dynamic type and stores the bucket and slot in the
 * component, so removal needs no search. Buckets are never erased, even when empty, which keeps
 * their numbers valid for bucketOf_ and the cached verdicts.
 */
#include "platform/core/component_index.h"

#include "platform/core/game_object.h"

namespace bv {

std::size_t detail::nextTypeSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

void ComponentIndex::add(Component& component) {
  // A bucket of -1 means not indexed, so adding twice changes nothing.
  if (component.indexBucket_ >= 0) return;
  // For a new type the number is buckets_.size(), exactly the position the push_back below fills.
  auto [it, added] = bucketOf_.try_emplace(std::type_index(typeid(component)), buckets_.size());
  if (added) buckets_.push_back(std::make_unique<Bucket>());
  std::vector<Component*>& items = buckets_[it->second]->items;
  component.indexBucket_ = static_cast<std::int32_t>(it->second);
  component.indexSlot_ = static_cast<std::int32_t>(items.size());
  component.attachOrder_ = nextOrder_++;
  items.push_back(&component);
}

void ComponentIndex::remove(Component& component) {
  if (component.indexBucket_ < 0) return;
  std::vector<Component*>& items = buckets_[static_cast<std::size_t>(component.indexBucket_)]->items;
  auto slot = static_cast<std::size_t>(component.indexSlot_);
  if (slot < items.size() && items[slot] == &component) {
    // The last item fills the gap: removing B from [A, B, C] leaves [A, C], and C's slot changes
    // from 2 to 1.
    items[slot] = items.back();
    items[slot]->indexSlot_ = static_cast<std::int32_t>(slot);
    items.pop_back();
  }
  component.indexBucket_ = -1;
  component.indexSlot_ = -1;
}

// Both components must be on an object, since gameObject() dereferences the pointer.
bool ComponentIndex::before(const Component& a, const Component& b) {
  std::size_t oa = a.gameObject().creationIndex(), ob = b.gameObject().creationIndex();
  if (oa != ob) return oa < ob;
  return a.attachOrder_ < b.attachOrder_;
}

std::vector<signed char>& ComponentIndex::verdictsFor(std::size_t querySlot) {
  if (verdicts_.size() <= querySlot) verdicts_.resize(querySlot + 1);
  return verdicts_[querySlot];
}

}  // namespace bv
