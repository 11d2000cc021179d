#pragma once
// The single, persistent instance of a service component (sound, ads, remote values, ...):
// the first one to wake up registers itself and survives scene loads; a later one (a copy in
// a scene loaded again) is a duplicate and the caller decides what it does.

#include "platform/core/runtime.h"

namespace bv {

// The registered instance; else the first one found in the loaded scenes, which is then
// registered and made to survive scene loads. Null when there is none.
template <class T>
T* persistentInstance(Runtime& runtime) {
  const bool registered = runtime.registeredInstance<T>() != nullptr;
  T* found = runtime.instance<T>();
  if (found && !registered) runtime.dontDestroyOnLoad(found->gameObject());
  return found;
}

// Call from awake. Returns false for a duplicate; otherwise `self` is (or stays) the
// registered instance and survives scene loads.
template <class T>
bool claimPersistentInstance(T& self) {
  Runtime& runtime = self.runtime();
  T* registered = runtime.template registeredInstance<T>();
  if (registered && registered != &self) return false;
  if (!registered) {
    runtime.registerInstance(&self);
    runtime.dontDestroyOnLoad(self.gameObject());
  }
  return true;
}

}  // namespace bv
