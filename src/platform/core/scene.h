#pragma once
#include <memory>
#include <string>

namespace bv {

// A loaded scene. The persistent scene holds objects marked to survive scene loads; the
// template scene holds prefab hierarchies, which never run and are never found by look-ups.
struct Scene {
  enum class Kind { Regular, Persistent, Templates };
  int handle = 0;
  std::string name;
  std::string path;
  int buildIndex = -1;
  Kind kind = Kind::Regular;
};

// Progress of a background scene load, readable by a loading bar.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  // While false, the load stops at 0.9 and waits.
  bool allowSceneActivation = true;

 private:
  friend class Runtime;
  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace bv
