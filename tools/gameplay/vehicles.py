"""The player's vehicles in the gameplay scene: the switcher between foot and vehicle
(`ChangePlayerMode`) with the level's vehicle hand-over (`LevelVehicle`), the garage's bikes
and cars it parks at a level's start, the chase camera, the on-screen driving and flying
sticks with the brake and reverse buttons, the city-car buttons, the bindings of the four switch buttons, and the player's reach
for city cars (`BikeEnter` on a trigger that follows the walking body).

The levels say where their vehicle stands (a `VehicleSpot` child, story_levels.py) or bring
their own (`Vehicle`); this module only writes the parts every level shares.
"""
from scene_tools import find
from hud_style import rgba
from ui_style import ROUND_SPRITE, TYPE

SWITCHER = "Vehicles/Switcher"
GARAGE_ITEMS = 5
# The switch buttons stand at the bottom middle (the style pass anchors them there), clear of
# the on-foot buttons and the driving pedals at the bottom right and of the sticks at the left;
# each pair shows one button at a time.
LEVEL_VEHICLE_BUTTONS = [-110, -420]
CITY_CAR_BUTTONS = [110, -420]


def rect(anchor, size, position):
    return {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor,
            "sizeDelta": size, "anchoredPosition": position}


def label(text, size):
    return {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": text, "fontSize": size, "alignment": "MiddleCenter",
         "color": [1, 1, 1, 1]}]}


def stick(name, anchor, position, horizontal, vertical, text):
    return {"name": name, "components": [
        rect(anchor, [260, 260], position), {"type": "Image", "color": [1, 1, 1, 0.25]},
        {"type": "FpsTouchJoystick", "horizontalAxis": horizontal, "verticalAxis": vertical}],
        "children": [label(text, 22)]}


def pedal(name, text, position, size):
    """A round touch button at the bottom right holding the virtual button `name` (the car
    kit's "Brake" and "Reverse"), drawn as the on-foot touch buttons are; left of the switch
    buttons (Get out, Leave car) at the right edge."""
    caption = label(text, TYPE["small"] + 4)
    caption["components"][1]["color"] = rgba("text")
    return {"name": name, "components": [
        rect([1, 0], [size, size], position),
        {"type": "Image", "color": rgba("touch"), "sprite": ROUND_SPRITE},
        {"type": "FpsTouchButton", "button": name}], "children": [caption]}


def pedals():
    return [pedal("Brake", "BRAKE", [-340, 170], 190), pedal("Reverse", "REVERSE", [-550, 130], 160)]


def switch_button(name, text, position, method):
    return {"name": name, "active": False, "components": [
        rect([0.5, 0.5], [160, 100], position), {"type": "Image", "color": [0.15, 0.45, 0.85, 1]},
        {"type": "Button", "onClick": [{"target": SWITCHER, "component": "ChangePlayerMode",
                                        "method": method}]}],
        "children": [label(text, 30)]}


def bind(button, method):
    for c in button["components"]:
        if c["type"] == "Button":
            c["onClick"] = [{"target": SWITCHER, "component": "ChangePlayerMode", "method": method}]


def controls_sets():
    """The sticks shown while in a vehicle: throttle and steering on one stick (the walking
    stick's place), and the helicopter's two sticks (yaw and lift; pitch and roll)."""
    full = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
            "anchoredPosition": [0, 0]}
    drive = {"name": "Drive", "active": False, "components": [full], "children": [
        stick("Stick", [0, 0], [200, 200], "Horizontal", "Vertical", "STEER / THROTTLE")] + pedals()}
    fly = {"name": "Fly", "active": False, "components": [full], "children": [
        stick("LiftYaw", [0, 0], [200, 200], "Horizontal", "Vertical", "YAW / LIFT"),
        stick("PitchRoll", [1, 0], [-420, 200], "Mouse X", "Mouse Y", "FORWARD / ROLL")]}
    return [drive, fly]


def garage(kind, prefab):
    return [{"prefab": f"prefabs/{prefab}_{n}.json", "name": f"{kind}{n}", "active": False}
            for n in range(1, GARAGE_ITEMS + 1)]


def apply(scene):
    hud = find(scene, "HUD")
    hud["children"].extend(controls_sets())
    weapons = find(scene, "HUD/Weapons")
    bind(find(scene, "HUD/Weapons/GetIn"), "GetIn")
    bind(find(scene, "HUD/Weapons/GetOut"), "GetOut")
    weapons["children"].extend([
        switch_button("CarIn", "TAKE CAR", CITY_CAR_BUTTONS, "inRccCar"),
        switch_button("CarOut", "LEAVE CAR", CITY_CAR_BUTTONS, "OutFromRcc")])
    for name in ("GetIn", "GetOut"):
        find(scene, f"HUD/Weapons/{name}")["components"][0]["anchoredPosition"] = LEVEL_VEHICLE_BUTTONS

    find(scene, "LevelManager")["components"][0]["carControlls"] = "Vehicles/CityCar"

    scene["objects"].append({"name": "Vehicles", "children": [
        {"name": "Switcher", "components": [
            {"type": "ChangePlayerMode", "VehicalCamera": "Vehicles/Camera",
             "player": "PlayerRoot/PlayerMain", "FPSControls": "PlayerRoot/PlayerMain/FpsHud/Controls",
             "map": "MiniMap", "rccCarInbtn": "HUD/Weapons/CarIn", "rccCarOutBtn": "HUD/Weapons/CarOut"},
            {"type": "LevelVehicle",
             "bikes": [f"Vehicles/Garage/Bike{n}" for n in range(1, GARAGE_ITEMS + 1)],
             "cars": [f"Vehicles/Garage/Car{n}" for n in range(1, GARAGE_ITEMS + 1)],
             "camera": "Vehicles/Camera", "controls": "HUD/Drive", "flightControls": "HUD/Fly"}]},
        {"prefab": "prefabs/vehicle_camera.json", "name": "Camera", "active": False},
        # The city-car reach: a trigger kept on the player's body while on foot.
        {"name": "CarReach", "layer": 2, "components": [
            {"type": "SphereCollider", "isTrigger": True, "radius": 3.0},
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "BikeEnter", "BikeEnterBtn": "HUD/Weapons/CarIn"},
            {"type": "PlayerReach"}]},
        # A taken city car's controls: its own chase camera and sticks on a canvas of their own.
        {"name": "CityCar", "active": False, "children": [
            {"prefab": "prefabs/vehicle_camera.json", "name": "Camera"},
            {"name": "Sticks", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                 "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
                {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 4},
                {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                 "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}],
             "children": [stick("Stick", [0, 0], [200, 200], "Horizontal", "Vertical",
                                "STEER / THROTTLE")] + pedals()}]},
        {"name": "Garage", "children": garage("Bike", "bike") + garage("Car", "car")}]})
