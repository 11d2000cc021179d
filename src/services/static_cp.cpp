/*
 * Alternates two pairs of objects on a repeating timer and opens the link that belongs to the pair
 * on show, with is2nd as the state shared by the timer and the click.
 */
#include "services/static_cp.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "services/game_services.h"

namespace bv {


void StaticCP::start() { invokeRepeating("ChangeCP", kFlipPeriod, kFlipPeriod); }

void StaticCP::ChangeCP() {
  // is2nd still describes the outgoing picture here: when false, the first pair is hidden, front2
  // and Back2 appear, and it becomes true.
  const bool showFirst = is2nd;
  setActiveIfSet(Front1, showFirst);
  setActiveIfSet(back1, showFirst);
  setActiveIfSet(front2, !showFirst);
  setActiveIfSet(Back2, !showFirst);
  is2nd = !showFirst;
}

void StaticCP::OpenLink() {
  runtime().service<GameServices>().device().openUrl(is2nd ? Link2 : Link1);
}

void StaticCP::reflect(TypeBuilder<StaticCP>& t) {
  t.field("Front1", &StaticCP::Front1)
      .field("back1", &StaticCP::back1)
      .field("front2", &StaticCP::front2)
      .field("Back2", &StaticCP::Back2)
      .field("Link1", &StaticCP::Link1)
      .field("Link2", &StaticCP::Link2)
      .method("ChangeCP", &StaticCP::ChangeCP)
      .method("OpenLink", &StaticCP::OpenLink);
}

}  // namespace bv
