#pragma once
// ComponentIndex: every component of the runtime, filed by its dynamic type as it is put on
// its object and taken out when it is destroyed. The type look-ups (findObjectsOfType,
// findObjectOfType, instance) read it instead of walking every object of a city: a query
// for T visits only the components whose type is T or derives from it (interfaces
// included), whatever else the scene holds.
//
// Which dynamic types answer a query for T is decided once per pair, with a dynamic_cast
// of one component of that type; components of one dynamic type all answer alike.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"

namespace bv {

namespace detail {
std::size_t nextTypeSlot();
}

// A small dense number per C++ type, for per-type tables that need no hashing per call.
template <class T>
std::size_t typeSlot() {
  static const std::size_t slot = detail::nextTypeSlot();
  return slot;
}

class ComponentIndex {
 public:
  void add(Component& component);
  void remove(Component& component);

  // Calls visit(Component&, T&) for every indexed component that is a T, in no particular
  // order.
  template <class T>
  void forEachOf(auto&& visit) {
    std::vector<signed char>& verdicts = verdictsFor(typeSlot<T>());
    if (verdicts.size() < buckets_.size()) verdicts.resize(buckets_.size(), kUnknown);
    for (std::size_t i = 0; i < buckets_.size(); ++i) {
      std::vector<Component*>& items = buckets_[i]->items;
      if (items.empty() || verdicts[i] == kNo) continue;
      if (verdicts[i] == kUnknown) verdicts[i] = dynamic_cast<T*>(items.front()) ? kYes : kNo;
      if (verdicts[i] == kNo) continue;
      for (Component* c : items) visit(static_cast<const Component&>(*c), *dynamic_cast<T*>(c));
    }
  }

  // Calls visit(Component&) for every indexed component whose type has any of the callback
  // bits (type_info.h), in no particular order.
  void forEachWithCallbacks(std::uint32_t callbacks, auto&& visit) {
    for (const std::unique_ptr<Bucket>& bucket : buckets_) {
      if (bucket->items.empty() || !(bucket->items.front()->typeInfo().callbacks & callbacks)) continue;
      for (Component* c : bucket->items) visit(*c);
    }
  }

  // Scene order: the object's creation order, then the order of its components.
  static bool before(const Component& a, const Component& b);

 private:
  static constexpr signed char kUnknown = -1, kNo = 0, kYes = 1;
  struct Bucket {
    std::vector<Component*> items;
  };
  std::vector<signed char>& verdictsFor(std::size_t querySlot);

  std::vector<std::unique_ptr<Bucket>> buckets_;
  std::unordered_map<std::type_index, std::size_t> bucketOf_;
  std::vector<std::vector<signed char>> verdicts_;  // by query slot, then by bucket
  std::uint64_t nextOrder_ = 0;
};

}  // namespace bv
