#pragma once

namespace bv::combat {

// The player and combat components, with the first-person weapons kit they stand on.
void registerCombatTypes();

}  // namespace bv::combat
