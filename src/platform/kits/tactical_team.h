#pragma once
// Teams of the tactical-AI kit. Every agent belongs to one team by number; team 0 is the
// player's side. Agents of different teams are hostile to each other; the player's weapons
// leave team-0 agents alone.

namespace bv::kits {

inline constexpr int kPlayerTeam = 0;

[[nodiscard]] constexpr bool isPlayerTeam(int team) { return team == kPlayerTeam; }
[[nodiscard]] constexpr bool areHostile(int a, int b) { return a != b; }

}  // namespace bv::kits
