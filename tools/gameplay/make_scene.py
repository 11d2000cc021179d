#!/usr/bin/env python3
"""Writes the gameplay scene (data/scenes/gameplay.json).

The scene is the hand-written frame (tools/gameplay/frame.json: the level controller, the HUD
and panels, cameras, sounds, templates) with the levels written into it by the modules below,
each in its own part of the scene:

    story_levels  the levels of modes 1, 2, 3, 5, 6 and 7 (Levels/ModeN and their records)
    free_mode     the free-roaming city of mode 4, its mission markers and call missions
    vehicles      the player's vehicles: the switcher, the garage, the chase camera, the sticks
    hud_style     the look of the HUD and the panels, from the UI style (tools/ui_style.py)
    night_lights  the street lamps' lights, shining with the night light

    tools/gameplay/make_scene.py           write the scene
    tools/gameplay/make_scene.py --check   exit 1 when the committed scene differs
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import free_mode  # noqa: E402
import hud_style  # noqa: E402
import night_lights  # noqa: E402
import story_levels  # noqa: E402
import vehicles  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent.parent
FRAME = ROOT / "tools" / "gameplay" / "frame.json"
SCENE = ROOT / "data" / "scenes" / "gameplay.json"


def build():
    scene = json.loads(FRAME.read_text())
    story_levels.apply(scene)
    free_mode.apply(scene)
    vehicles.apply(scene)
    hud_style.apply(scene)
    night_lights.apply(scene)
    return json.dumps(scene, indent=1) + "\n"


def main():
    content = build()
    if "--check" in sys.argv[1:]:
        if not SCENE.exists() or SCENE.read_text() != content:
            print("stale generated file (run tools/gameplay/make_scene.py):",
                  SCENE.relative_to(ROOT))
            return 1
        return 0
    SCENE.write_text(content)
    return 0


if __name__ == "__main__":
    sys.exit(main())
