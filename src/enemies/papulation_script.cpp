/*
 * Steers by casting a line between two child objects that start() creates and update() reads, both
 * methods changing the heading through turnBy().
 */
#include "enemies/papulation_script.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/kits/random_source.h"
#include "platform/physics/physics.h"

namespace bv {

void PapulationScript::start() {
  Runtime& rt = runtime();
  myTransform = &transform();
  // As children, the two sensor points turn with the civilian, so the line stays ahead of it after
  // a turn.
  GameObject& front = rt.createObject("start", &transform());
  front.transform().setLocalPosition({0, 1, 1});
  GameObject& ahead = rt.createObject("end", &transform());
  ahead.transform().setLocalPosition({0, 1, 3});
  start_ = &front.transform();
  end = &ahead.transform();

  switch (rt.service<kits::RandomSource>().range(0, 4)) {
    case 0: turnBy(90.0f); break;
    case 1: turnBy(-90.0f); break;
    case 2: turnBy(180.0f); break;
    default: turnBy(0.0f); break;
  }
}

void PapulationScript::update() {
  const Transform* from = start_.get();
  const Transform* to = end.get();
  if (!from || !to) return;
  RaycastHit found;
  if (!Physics::of(*this).linecast(from->position(), to->position(), found)) return;
  hit = found;
  // This happens on every frame the line is blocked, so a civilian in a corner keeps turning until
  // the way is clear.
  turnBy(runtime().service<kits::RandomSource>().range(0, 2) == 0 ? 90.0f : -90.0f);
}

void PapulationScript::turnBy(float degrees) {
  // Pitch and roll are set to zero on each turn, even one of 0 degrees.
  const float heading = transform().eulerAngles().y + degrees;
  transform().setEulerAngles({0.0f, heading, 0.0f});
}

void PapulationScript::reflect(TypeBuilder<PapulationScript>&) {}

}  // namespace bv
