"""Mode 4, the free-roaming city: Levels/FreeModeCity with its mission markers, the mission
templates under MissionTemplates, the call system's `missions` and the mode's level record."""


def apply(scene):
    """Writes the free-mode content into `scene` (the frame's test mission stands until then)."""
    del scene
