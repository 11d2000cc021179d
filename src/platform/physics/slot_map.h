#pragma once
// Generational slot storage behind the physics handles. Slots are reused; a reused slot
// gets a new generation, so old handles stop matching. Iteration is by slot index, which
// keeps every pass over the world deterministic.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace bv::physics {

template <class T, class Id>
class SlotMap {
 public:
  Id insert(T value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    slots_[index].value.emplace(std::move(value));
    return {index, slots_[index].generation};
  }

  bool erase(Id id) {
    if (!get(id)) return false;
    Slot& slot = slots_[id.index];
    slot.value.reset();
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    free_.push_back(id.index);
    return true;
  }

  T* get(Id id) {
    if (!id.valid() || id.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.index];
    return slot.generation == id.generation && slot.value ? &*slot.value : nullptr;
  }
  const T* get(Id id) const { return const_cast<SlotMap*>(this)->get(id); }

  // By raw index, for back-references stored in engine objects.
  T* atIndex(std::uint32_t index) {
    return index < slots_.size() && slots_[index].value ? &*slots_[index].value : nullptr;
  }
  const T* atIndex(std::uint32_t index) const { return const_cast<SlotMap*>(this)->atIndex(index); }
  Id idAt(std::uint32_t index) const { return {index, slots_[index].generation}; }

  std::uint32_t capacity() const { return static_cast<std::uint32_t>(slots_.size()); }

  template <class F>
  void forEach(F&& f) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].value) f(Id{i, slots_[i].generation}, *slots_[i].value);
  }

 private:
  struct Slot {
    std::optional<T> value;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace bv::physics
