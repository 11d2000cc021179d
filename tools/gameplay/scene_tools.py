"""Small helpers shared by the gameplay scene's modules: finding objects by path in the
scene's object tree, and the level controller's mode records."""


def children(node):
    return node["children"] if "children" in node else node["objects"]


def find(scene, path):
    """The object at a slash-separated path from the scene's roots."""
    node = scene
    for name in path.split("/"):
        matches = [c for c in children(node) if c["name"] == name]
        if not matches:
            raise KeyError(path)
        node = matches[0]
    return node


def level_controller(scene):
    manager = find(scene, "LevelManager")
    return next(c for c in manager["components"] if c["type"] == "LevelManager")


def mode_records(scene, mode):
    """The `levelData` list of play mode `mode` (1 to 8) on the level controller."""
    return level_controller(scene)["modes"][mode - 1]["levelData"]
