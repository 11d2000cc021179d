#pragma once
// The floating health bar an enemy carries: a copy of the level's `EnemyHealthCanves` template
// made a child of the enemy, its fill image (the one whose object carries `FillBAR`), and the
// bar object (the `EnemyHealthCanves` found from that image upwards).

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/math/vector3.h"
#include "platform/ui/image.h"

namespace bv::enemies {

struct FloatingBar {
  Ref<ui::Image> fill;
  Ref<GameObject> canves;
};

// Makes the copy under `owner` at `localPosition`. Without a level controller or template the
// bar stays empty and its owner simply shows none.
FloatingBar createFloatingBar(GameObject& owner, Vector3 localPosition);
// Turns the bar to face the scene's main camera, when there is one.
void faceMainCamera(const Ref<GameObject>& bar);
// health / starting, or 0 when the starting health is not a positive number (a bar never
// reads NaN or infinity).
[[nodiscard]] float healthFraction(float health, float starting);

}  // namespace bv::enemies
