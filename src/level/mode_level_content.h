#pragma once
// Switches on the level content of the modes whose start the level controller leaves to the
// scene (boat, truck, helicopter, the second bike mode and the puzzle): on the first frame,
// the `LevelObject` of the record in play, and no other of that mode; a record with a spawn
// point also places the player there and lifts the black screen.

#include <vector>

#include "platform/core/component.h"

namespace bv {

class ModeLevelContent : public Behaviour {
  BV_COMPONENT(ModeLevelContent, Behaviour)
 public:
  static constexpr float kBlackScreenSeconds = 1.2f;  // as the controller's own starts

  std::vector<int> modes{3, 5, 6, 7, 8};  // the modes it serves

  void start() override;

  static void reflect(TypeBuilder<ModeLevelContent>& t);
};

}  // namespace bv
