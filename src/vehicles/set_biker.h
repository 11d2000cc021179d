#pragma once
// SetBiker: shows, when the scene starts, the rider model of the selected character
// (`GameManager::CurrentChracter`, from 1). A character number without a rider is skipped
// with a warning.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bv {

class SetBiker : public Behaviour {
  BV_COMPONENT(SetBiker, Behaviour)
 public:
  std::vector<Ref<GameObject>> Biker;

  void start() override;

  static void reflect(TypeBuilder<SetBiker>& t);
};

}  // namespace bv
