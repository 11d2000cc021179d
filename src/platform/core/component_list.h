#pragma once
// The components a subsystem steps each frame. Safe against changes while it is being
// walked: a removed entry leaves a hole that is skipped and compacted after the walk; an
// added entry joins the next walk. Entries whose component was destroyed read as holes.

#include <algorithm>
#include <vector>

#include "platform/core/ref.h"

namespace bv {

template <class T>
class ComponentList {
 public:
  void add(T* component) {
    if (std::find(items_.begin(), items_.end(), component) == items_.end()) {
      items_.emplace_back(component);
    }
  }
  void remove(T* component) {
    for (Ref<T>& item : items_) {
      if (item.get() == component) item.reset();
    }
    if (depth_ == 0) compact();
  }
  template <class F>
  void forEach(F&& visit) {
    ++depth_;
    size_t count = items_.size();
    for (size_t i = 0; i < count; ++i) {
      if (T* item = items_[i].get()) visit(*item);
    }
    if (--depth_ == 0) compact();
  }
  size_t size() const { return items_.size(); }

 private:
  void compact() {
    std::erase_if(items_, [](const Ref<T>& r) { return !r; });
  }
  std::vector<Ref<T>> items_;
  int depth_ = 0;
};

}  // namespace bv
