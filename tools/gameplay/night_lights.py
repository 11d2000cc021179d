"""The night look: a warm point light under every street lamp of the city, under the night
light's object (Lighting/Night), so they shine exactly when the level controller switches the
night on. The moonlight moves to a child of its own (Lighting/Night/Moon), so the night
object is not turned and the lamps' places are the city's. The renderer lights each view with
the lamps nearest its camera."""
import json
import math
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
CITY = ROOT / "data" / "prefabs" / "city.json"

# Where a lamp's light hangs in the lamp model's space: under its head, over the street.
HEAD = (0.0, 4.6, 1.15)
LAMP_LIGHT = {"type": "Light", "lightType": "Point", "color": [1.0, 0.82, 0.52], "intensity": 1.5, "range": 15}


def child(node, name):
    return next(c for c in node.get("children", []) if c["name"] == name)


def lamp_lights():
    city = json.loads(CITY.read_text())["objects"][0]
    lights = []
    for lamp in child(city, "Lamps")["children"]:
        x, y, z = lamp["position"]
        yaw = math.radians(lamp.get("rotation", [0, 0, 0])[1])
        # The engine is left-handed: a turn by yaw takes +Z to (sin yaw, 0, cos yaw).
        at = [round(x + HEAD[2] * math.sin(yaw), 2), round(y + HEAD[1], 2), round(z + HEAD[2] * math.cos(yaw), 2)]
        lights.append({"name": lamp["name"] + "Light", "position": at, "components": [dict(LAMP_LIGHT)]})
    return lights


def apply(scene):
    lighting = next(o for o in scene["objects"] if o["name"] == "Lighting")
    night = child(lighting, "Night")
    moon = {"name": "Moon", "rotation": night.pop("rotation"), "components": night.pop("components")}
    night["children"] = [moon] + lamp_lights()
