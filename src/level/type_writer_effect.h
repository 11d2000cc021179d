#pragma once
// Types its string into the text on the same object, one character every 0.05 s.

#include <string>

#include "platform/core/component.h"

namespace bv {

class TypeWriterEffect : public Behaviour {
  BV_COMPONENT(TypeWriterEffect, Behaviour)
 public:
  static constexpr float kCharacterSeconds = 0.05f;

  std::string mystring;

  // Types the string again after what the text shows.
  void ShowText();

  void onEnable() override;

  static void reflect(TypeBuilder<TypeWriterEffect>& t);

 private:
  Routine Type();
};

}  // namespace bv
