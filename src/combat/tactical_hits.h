#pragma once
// What the player's weapons read of the tactical-AI kit's agents through a collider's object:
// whether its hit box leaves the player's shots alone, whether a hit box's agent still lives,
// and whether it is an enemy with a floating health bar.

namespace bv {

class GameObject;

// The object's hit box belongs to an agent on the player's team or an invincible one.
[[nodiscard]] bool hitBoxIgnoresPlayerShots(const GameObject& object);
// A hit box on the object or a parent belongs to an agent with health left.
[[nodiscard]] bool hitBoxAgentAlive(const GameObject& object);
// The object's hit box belongs to an agent whose object carries an "EnemyHealthFiller".
[[nodiscard]] bool hitBoxMarksEnemy(const GameObject& object);

// The agent's health component on the object is invincible.
[[nodiscard]] bool agentInvincible(const GameObject& object);
// Seconds from the agent's death to its body's removal (0 without an agent).
[[nodiscard]] float agentBodyRemovalDelay(const GameObject& object);

}  // namespace bv
