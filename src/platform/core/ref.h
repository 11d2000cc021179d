#pragma once
// Ref<T>: a checked handle to a runtime-owned object (a GameObject or a component). It reads
// as empty once its object is destroyed, so a stale reference never dangles. Dereferencing
// an empty Ref throws MissingReference, which the runtime reports as an error of the
// callback that did it (the frame goes on).

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace bv {

struct Lifeline {
  bool alive = true;
};

class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit like a pointer
  Ref(T* object)          // NOLINT: implicit like a pointer
      : object_(object), life_(object ? object->lifeline() : nullptr) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other)  // NOLINT: upcast like a pointer
      : Ref(other.get()) {}

  T* get() const { return life_ && life_->alive ? object_ : nullptr; }
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  // True for a Ref that pointed at something that has been destroyed since.
  bool wasDestroyed() const { return object_ && !(life_ && life_->alive); }
  void reset() {
    object_ = nullptr;
    life_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T& deref() const {
    T* object = get();
    if (!object) {
      throw MissingReference(object_ ? "the referenced object has been destroyed"
                                     : "the reference is not set");
    }
    return *object;
  }

  T* object_ = nullptr;
  std::shared_ptr<Lifeline> life_;
};

}  // namespace bv
