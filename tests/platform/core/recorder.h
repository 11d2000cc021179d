/*
 * Gives the runtime tests a common fixture: RuntimeTest owns a call list and a Runtime, points
 * Recorder's static sink at the list and registers the component types by which scenes and
 * messages find fields and methods. Tests then read the entries back as one space-separated
 * string. Because the sink is static, two such fixtures must not be alive together.
 */
#pragma once
// Test components that record every callback they receive, in order, into one shared list.

#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"

namespace bv::test {

struct CallLog {
  std::vector<std::string> calls;
  void add(const std::string& s) { calls.push_back(s); }
  std::string joined() const {
    std::string out;
    for (const auto& c : calls) out += (out.empty() ? "" : " ") + c;
    return out;
  }
  void clear() { calls.clear(); }
};

class Recorder : public Behaviour {
  BV_COMPONENT(Recorder, Behaviour)
 public:
  static inline CallLog* sink = nullptr;  // set by the fixture; tests run one at a time
  std::string label = "r";
  int damageTaken = 0;
  float lastDamage = 0;
  Ref<GameObject> buddy;
  Ref<Recorder> other;
  std::vector<Ref<GameObject>> targets;

  void note(const std::string& what) {
    // With no sink the call is dropped, so a recorder also works outside the fixture.
    if (sink) sink->add(label + "." + what);
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

  void Damage(float amount) {
    lastDamage = amount;
    ++damageTaken;
    note("Damage");
  }
  void Ping() { note("Ping"); }

  // damageTaken and lastDamage are not listed, so scene files cannot set them.
  static void reflect(TypeBuilder<Recorder>& t) {
    t.field("label", &Recorder::label)
        .field("buddy", &Recorder::buddy)
        .field("other", &Recorder::other)
        .field("targets", &Recorder::targets)
        .method("Damage", &Recorder::Damage)
        .method("Ping", &Recorder::Ping);
  }
};

// Has no update of its own: must never be scheduled for one.
class Quiet : public Behaviour {
  BV_COMPONENT(Quiet, Behaviour)
 public:
  void Ping() { ++pings; }
  int pings = 0;
  static void reflect(TypeBuilder<Quiet>& t) { t.method("Ping", &Quiet::Ping); }
};

struct RuntimeTest {
  CallLog calls;
  Runtime runtime;
  RuntimeTest() {
    Recorder::sink = &calls;
    registerType<Recorder>();
    registerType<Quiet>();
  }
  // Runs before the members are destroyed, so callbacks made while the Runtime is torn down record
  // nothing.
  ~RuntimeTest() { Recorder::sink = nullptr; }
  Recorder& addRecorder(GameObject& o, const std::string& label) {
    // On an active object awake and onEnable run inside this call, so they are recorded under the
    // default label "r".
    auto* r = o.addComponent<Recorder>();
    r->label = label;
    return *r;
  }
};

}  // namespace bv::test
