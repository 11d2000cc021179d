/*
 * Lets a key press choose the destination and moves the marker a frame's share towards it, so the
 * marker keeps travelling after the key is released.
 */
#include "vehicles/move_script.h"

#include "platform/core/reflect.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"

namespace bv {

void MoveScript::update() {
  const auto& in = runtime().service<input::Input>();
  // When several arrows go down in one frame the last test wins, down over up over right over
  // left.
  if (in.getKeyDown(input::Key::LeftArrow)) currentPoint = left;
  if (in.getKeyDown(input::Key::RightArrow)) currentPoint = right;
  if (in.getKeyDown(input::Key::UpArrow)) currentPoint = up;
  if (in.getKeyDown(input::Key::DownArrow)) currentPoint = down;
  if (!currentPoint || !cube) return;
  // The destination is read anew each frame, so a moving point is followed, and `moveTowards`
  // stops on it without overshooting.
  cube->setPosition(Vector3::moveTowards(cube->position(), currentPoint->position(),
                                         kSpeed * runtime().time().deltaTime()));
}

void MoveScript::reflect(TypeBuilder<MoveScript>& t) {
  t.field("cube", &MoveScript::cube)
      .field("left", &MoveScript::left)
      .field("right", &MoveScript::right)
      .field("up", &MoveScript::up)
      .field("down", &MoveScript::down);
}

}  // namespace bv
