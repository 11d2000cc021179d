#pragma once
// One page of the instructions panel: a title and its text.

#include <string>

#include "platform/core/type_info.h"

namespace bv {

struct Instructions {
  BV_RECORD(Instructions)
  std::string name;
  std::string discription;
  static void reflect(TypeBuilder<Instructions>& t);
};

}  // namespace bv
