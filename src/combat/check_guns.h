#pragma once
// Switches on the gun camera that belongs to the gun chosen in the menus.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

namespace bv {

class checkGuns : public Behaviour {
  BV_COMPONENT(checkGuns, Behaviour)
 public:
  std::vector<Ref<render::Camera>> cams;
  int currentweapon = 0;

  void start() override;

  static void reflect(TypeBuilder<checkGuns>& t);
};

}  // namespace bv
