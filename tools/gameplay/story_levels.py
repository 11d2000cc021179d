"""The levels of modes 1, 2, 3, 5, 6 and 7: the objects under Levels/ModeN and the level
records of those modes on the level controller."""


def apply(scene):
    """Writes the story levels into `scene` (the frame's test levels stand until then)."""
    del scene
