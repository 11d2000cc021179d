#!/usr/bin/env python3
"""Writes the menu scene (data/scenes/menus.json) and its vehicle materials
(data/menus/materials/*.json). The scene is large and regular (20 level buttons, 200 puzzle
level buttons, five models of each kind), so it is generated; the output is committed.

    tools/menus_scene.py           write the files
    tools/menus_scene.py --check   exit 1 when a committed file differs from what it writes
"""
import functools
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from ui_style import (BUTTON_SPRITE, FRAME_SPRITE, PANEL_SPRITE, ROUND_SPRITE, TYPE, color,  # noqa: E402
                      icon_sprite, text_color)

ROOT = Path(__file__).resolve().parent.parent
SCENE = ROOT / "data" / "scenes" / "menus.json"
MATERIALS = ROOT / "data" / "menus" / "materials"

BIKES, CARS, CHARACTERS, GUNS, PAINTS = 5, 5, 5, 7, 4
LEVELS, PUZZLE_LEVELS, DAYS = 20, 200, 7
DAY_REWARD = [100, 200, 300, 400, 500, 750, 1000]
MODES = [  # mode, label, unlock components (dependedonMode, unlockAfter, IsTimeBase)
    (1, "Bike", []),
    (2, "Car", [(1, 5, False)]),
    (4, "Free mode", [(2, 3, False), (1, 1, True)]),
    (8, "Puzzle", [(1, 3, False)]),
]
RANKS = [("Rookie", 0), ("Officer", 300), ("Sergeant", 1000), ("Lieutenant", 2500),
         ("Captain", 5000), ("Commander", 10000)]

C = "Canvas"
SEL = C + "/Selection"


# ---- building blocks ----------------------------------------------------------------------

def rect(pos=(0, 0), size=(200, 80), anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def full_rect():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}


def obj(name, components=None, children=None, active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def bind(target, component, method, argument=None, dynamic=False):
    b = {"target": target, "component": component, "method": method}
    if argument is not None:
        b["argument"] = argument
    if dynamic:
        b["dynamic"] = True
    return b


def show(target, active=True):
    return bind(target, "GameObject", "SetActive", active)


# Every screen keeps its words below y = 380 (canvas units from the centre): the strip behind
# a top banner takes the top of the screen (docs/ui-style.md, "The banner strip").
TOP = 330


def text(name, value, pos=(0, 0), size=(300, 60), font=TYPE["body"], active=True, surface="background",
         role=None, align="MiddleCenter"):
    colour = color(role) if role else text_color(surface)
    return obj(name, [rect(pos, size), {"type": "Text", "text": value, "fontSize": font, "color": colour,
                                        "alignment": align}], active=active)


def bold(node):
    next(c for c in node["components"] if c["type"] == "Text")["fontStyle"] = "Bold"
    return node


def title(value):
    return text("Title", value, (0, TOP), (1000, 90), TYPE["title"])


def label(value, surface="secondary", font=TYPE["button"], icon=None):
    # Captions are bold: a caption is read at a glance, over a coloured shape.
    if icon is None:
        return obj("Label", [full_rect(), {"type": "Text", "text": value, "fontSize": font, "fontStyle": "Bold",
                                          "color": text_color(surface), "alignment": "MiddleCenter"}])
    # An icon at the left of the caption: the caption is centred in the rest of the box.
    pad = round(font * 1.6)
    return obj("Label", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-pad, 0],
                          "anchoredPosition": [pad / 2, 0]},
                         {"type": "Text", "text": value, "fontSize": font, "fontStyle": "Bold",
                                      "color": text_color(surface), "alignment": "MiddleCenter"}],
               [obj("Icon", [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                              "sizeDelta": [font * 1.2, font * 1.2], "anchoredPosition": [-font * 0.7, 0]},
                             {"type": "Image", "sprite": icon_sprite(icon), "color": text_color(surface),
                              "raycastTarget": False}])])


def button(name, caption, bindings, pos=(0, 0), size=(240, 84), active=True, children=None,
           interactable=True, extra_components=None, kind="secondary", icon=None, font=TYPE["button"],
           sprite=BUTTON_SPRITE, **extra):
    """A rounded button of a palette role (primary, secondary, reward, danger, locked), its
    caption in the role's text colour, with an optional icon before it."""
    image = {"type": "Image", "sprite": sprite, "color": color(kind)}
    b = {"type": "Button", "onClick": bindings}
    if not interactable:
        b["interactable"] = False
    kids = ([label(caption, kind, font, icon)] if caption is not None else []) + (children or [])
    return obj(name, [rect(pos, size), image, b] + (extra_components or []), kids, active=active, **extra)


def icon(name, picture, pos, size=64, role="text"):
    return obj(name, [rect(pos, (size, size)), {"type": "Image", "sprite": icon_sprite(picture),
                                                "color": color(role), "raycastTarget": False}])


def coins(pos=(700, TOP)):
    """The coin balance: a coin and the number, in the reward colour (the handlers write the
    number into the Text)."""
    return [icon("CoinIcon", "coin", (pos[0] - 150, pos[1]), 60, "reward"),
            text("Coins", "0", (pos[0] + 30, pos[1]), (280, 70), TYPE["number"], role="reward", align="MiddleLeft")]


def box(name, size, children, pos=(0, 0), active=False, role="panel"):
    """A dialog box: a rounded panel with its children."""
    return obj(name, [rect(pos, size), {"type": "Image", "sprite": PANEL_SPRITE, "color": color(role)}], children,
               active=active)


def panel(name, components, children, active=False, role="background", see_through=False):
    # An item screen's panel has no fill, so the model turning behind it shows.
    fill = color(role)[:7] + "00" if see_through else color(role)
    return obj(name, [full_rect(), {"type": "Image", "color": fill}] + components, children,
               active=active)


def sprite(name, w=64, h=64):
    return {"type": "Sprite", "name": name, "width": w, "height": h}


def texture(name):
    return {"type": "Texture", "name": name, "file": f"textures/paint_{name.replace('_paint', '_')}.png"}


# ---- 3D models: the item screens show the vehicles', characters' and guns' own models turning

TURNTABLE = {"type": "Turntable", "degreesPerSecond": 30}
STAGE_APART = 40
GUN_MODELS = ["Pistol", "AssaultRifle", "Shotgun", "SubMachineGun", "SniperRifle", "MachineGun", "Revolver"]


def shape(name, mesh, material, position=(0, 0, 0), scale=None, rotation=None):
    o = obj(name, [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "materials": [material]}],
            position=list(position))
    if scale is not None:
        o["scale"] = list(scale)
    if rotation is not None:
        o["rotation"] = list(rotation)
    return o


@functools.lru_cache(maxsize=None)
def vehicle_nodes():
    """The node names of the vehicles' model file (written by the vehicle generator)."""
    import struct
    data = (ROOT / "data" / "models" / "vehicles.glb").read_bytes()
    length = struct.unpack_from("<I", data, 12)[0]
    return {node["name"] for node in json.loads(data[20:20 + length])["nodes"]}


def vehicle(name, paint, height, width, length, wheel, two_wheels, position):
    # The painted body and its trim from the vehicle models, with the wheels at the corners.
    parts = [shape("Body", f"models/vehicles.glb#{name}_Body", paint),
             shape("Trim", f"models/vehicles.glb#{name}_Trim", "materials/model.json")]
    if f"{name}_Glass" in vehicle_nodes():  # the windows, where the vehicle has any
        parts.append(shape("Glass", f"models/vehicles.glb#{name}_Glass", "materials/vehicle_window.json"))
    y = -height / 2 + 0.1
    z = length / 2 - wheel - 0.1
    x = 0 if two_wheels else width / 2 - 0.1
    spots = [(0, z), (0, -z)] if two_wheels else [(-x, z), (x, z), (-x, -z), (x, -z)]
    for k, (wx, wz) in enumerate(spots):
        parts.append(shape(f"Wheel{k + 1}", "models/vehicles.glb#Wheel", "materials/model.json", (wx, y, wz),
                           (0.35, wheel * 2, wheel * 2)))
    return obj(name, [TURNTABLE], parts, active=False, position=list(position), )


def material_file(kind, number):
    return f"menus/materials/{kind}{number}.json"


def models():
    bikes = [vehicle(f"Bike{i}", material_file("Bike", i), 0.6, 0.5, 2.0, 0.33, True, (0, 0.7, 0))
             for i in range(1, BIKES + 1)]
    for bike in bikes:
        bike["scale"] = [1.25, 1.25, 1.25]
    cars = [vehicle(f"Car{i}", material_file("Car", i), 0.6, 1.8, 4.2, 0.35, False, (0, 0.6, 0))
            for i in range(1, CARS + 1)]
    people = []
    for i in range(1, CHARACTERS + 1):
        parts = [obj("Body", [{"type": "Animator"}])] if i == 1 else None
        body = {"type": "SkinnedMeshRenderer", "sharedMesh": f"models/humanoid.glb#Character_{i}",
                "materials": ["materials/model.json"]}
        person = obj(f"Character{i}", [body, {"type": "Animator"}, TURNTABLE], parts, active=False,
                     position=[0, 0.1, 0])
        person["rotation"] = [0, 180, 0]
        people.append(person)
    guns = []
    for i in range(1, GUNS + 1):
        gun = shape(f"Gun{i}", f"models/guns.glb#{GUN_MODELS[i - 1]}", "materials/model.json", (0, 1.2, 0),
                    (4, 4, 4), (0, 90, 0))
        gun["active"] = False
        gun["components"].append(TURNTABLE)
        gun["children"] = [shape("Magazine", f"models/guns.glb#{GUN_MODELS[i - 1]}_Magazine", "materials/model.json",
                                 (0, -0.09, 0.02))]
        guns.append(gun)
    # One stage per screen, far enough apart that no camera sees another stage's models: the
    # garage's camera is the backdrop of every other menu screen, the gun and character
    # cameras draw only while their screens show (each screen's ItemStage switches them).
    points = [obj(f"Point{i}", [], position=[0, 1.6, -4], rotation=[6, 0, 0]) for i in range(1, CHARACTERS + 1)]
    return [
        obj("MenuCamera", [{"type": "Camera", "fieldOfView": 50}], position=[0, 1.5, -5], rotation=[10, 0, 0]),
        obj("MenuLight", [{"type": "Light", "intensity": 1.2, "range": 30}], position=[2, 5, -4]),
        obj("Models", [], [shape("Podium", "models/props.glb#Podium", "materials/model.json"),
                           obj("Bikes", [], bikes, active=False), obj("Cars", [], cars, active=False)]),
        obj("GunStage", [], [shape("Podium", "models/props.glb#Podium", "materials/model.json"),
                             obj("Guns", [], guns),
                             obj("GunCamera", [{"type": "Camera", "fieldOfView": 40, "depth": 1}], active=False,
                                 position=[0, 1.5, -4], rotation=[8, 0, 0]),
                             # Brighter than the garage's: the guns are dark steel.
                             obj("GunLight", [{"type": "Light", "intensity": 2.2, "range": 30}],
                                 position=[2, 4, -4])], position=[STAGE_APART, 0, 0]),
        obj("CharacterStage", [], [shape("Podium", "models/props.glb#Podium", "materials/model.json"),
                                   obj("Characters", [], people),
                                   obj("CharacterCamera", [{"type": "Camera", "fieldOfView": 45, "depth": 1}],
                                       active=False, position=[0, 1.6, -4], rotation=[6, 0, 0]),
                                   obj("CharacterLight", [{"type": "Light", "intensity": 1.2, "range": 30}],
                                       position=[2, 5, -4]),
                                   obj("CamPoints", [], points)], position=[-STAGE_APART, 0, 0]),
    ]


# The free area of an item screen, in reference units: between the arrows, below the title and
# above the lock panel, so the model on show is never under a panel.
MODEL_AREA = ((0, 70), (620, 420))


def item_stage(camera, items, points=None):
    stage = {"type": "ItemStage", "stageCamera": camera, "otherCamera": "MenuCamera", "items": items}
    if points:
        stage["cameraPoints"] = points
    return obj("ModelArea", [rect(*MODEL_AREA), stage])


def materials():
    files = {}
    palette = ["#c0392b", "#2980b9", "#27ae60", "#f39c12", "#8e44ad"]
    for kind, count in (("Bike", BIKES), ("Car", CARS)):
        for i in range(1, count + 1):
            files[f"{kind}{i}.json"] = {"type": "Material", "name": f"{kind}{i}",
                                        "color": palette[(i - 1) % len(palette)],
                                        "mainTexture": texture(f"{kind.lower()}{i}_paint1")}
    return files


def paint_catalogue():
    catalogue = []
    for kind, count in (("Bike", BIKES), ("Car", CARS)):
        vehicles = []
        for i in range(1, count + 1):
            vehicles.append({
                "itemMaterial": material_file(kind, i),
                "itemTextures": [texture(f"{kind.lower()}{i}_paint{p}") for p in range(1, PAINTS + 1)],
                "itemTextureSprite": [{"type": "Sprite", "name": f"{kind.lower()}{i}_paint{p}",
                                       "texture": texture(f"{kind.lower()}{i}_paint{p}")} for p in range(1, PAINTS + 1)],
            })
        catalogue.append({"itemType": kind, "items": vehicles})
    return catalogue


# ---- the screens ---------------------------------------------------------------------------

def cp_icon(path, pos=(-820, 240)):
    return obj("CpIcon", [rect(pos, (160, 160)), {"type": "ZelmixIconAd", "IconAd": path + "/CpIcon/Icon"}],
               # Off until its picture arrives (the slot switches it on with one).
               [obj("Icon", [rect((0, 0), (150, 150)), {"type": "RawImage", "enabled": False},
                             {"type": "Button", "onClick": [bind(path + "/CpIcon", "ZelmixIconAd", "ClickOnIconAd")]}],
                    [obj("Frame", [full_rect(), {"type": "Image", "sprite": PANEL_SPRITE, "color": "#ffffff30",
                                                 "raycastTarget": False}], active=False)])])


def main_menu():
    p = C + "/MainMenu"
    handler = bind(p, "MainMenuHandler", "PlayBtn")
    rate = C + "/MainMenu/RateUsDilog"
    return panel("MainMenu", [
        {"type": "MainMenuHandler", "ExitDialog": p + "/ExitDialog", "txtCoins": p + "/Coins"},
        {"type": "RateUsHandler", "RateUsDilog": rate},
    ], [
        text("Title", "BRUMVALE", (0, TOP - 10), (900, 120), 88),
        *coins(),
        button("Play", "PLAY", [show(C + "/CpInterstitial", False), show(C + "/CpInterstitial"), handler],
               (0, 150), (440, 130), kind="primary", icon="play", font=48),
        button("Vehicles", "GARAGE", [show(p, False), show(C + "/VehicleSelection")], (-340, 0), (300, 96)),
        button("Characters", "CHARACTERS", [show(p, False), show(C + "/CharacterSelection")], (0, 0), (300, 96)),
        button("Profile", "PROFILE", [show(C + "/Profile")], (340, 0), (300, 96)),
        button("Rate", "RATE", [show(C + "/RatePanel")], (-340, -130), (300, 96), icon="star"),
        button("RateUs", "STORE", [bind(p, "MainMenuHandler", "RateUsSubmit")], (0, -130), (300, 96)),
        button("MoreGames", "MORE GAMES", [bind(p, "MainMenuHandler", "MoreFunBtn")], (340, -130), (300, 96)),
        button("Privacy", "PRIVACY", [bind(p, "MainMenuHandler", "OnShowLeaderBoard")], (-340, -260), (300, 96)),
        button("Quit", "EXIT", [show(p + "/ExitDialog")], (340, -260), (300, 96), kind="danger"),
        cp_icon(p),
        # The dialogs sit in a dimmed layer; their buttons keep the paths the handlers use.
        obj("ExitDialog", [rect((0, 0), (760, 420)), {"type": "Image", "sprite": PANEL_SPRITE, "color": color("panel")}], [
            text("Question", "Leave the game?", (0, 110), (680, 90), TYPE["heading"], surface="panel"),
            button("Yes", "YES, LEAVE", [bind(p, "MainMenuHandler", "Exit")], (-170, -90), (300, 96), kind="danger"),
            button("No", "STAY", [show(p + "/ExitDialog", False)], (170, -90), (300, 96), kind="primary"),
        ], active=False),
        obj("RateUsDilog", [rect((0, 0), (900, 440)), {"type": "Image", "sprite": PANEL_SPRITE, "color": color("panel")}], [
            text("Question", "Enjoying the game? Rate us!", (0, 120), (820, 90), TYPE["heading"], surface="panel"),
            button("Yes", "RATE NOW", [bind(p, "RateUsHandler", "eventHandler", "yes")], (-280, -90), (250, 96),
                   kind="primary", tag="yes"),
            button("Later", "LATER", [bind(p, "RateUsHandler", "eventHandler", "later")], (0, -90), (250, 96), tag="later"),
            button("No", "NO", [bind(p, "RateUsHandler", "eventHandler", "no")], (280, -90), (250, 96), tag="no"),
        ], active=False),
    ], active=True)


def mode_button(mode, caption, unlocks, index):
    p = f"{SEL}/Modes/Mode{mode}"
    bindings = [bind(SEL, "LevelsHandler", "ModeSelection", mode)]
    if mode == 8:  # the puzzle mode opens its own list of levels
        bindings += [bind(SEL, "LevelsHandler", "OnPuzzelModeInititilize"), show(SEL + "/Modes", False),
                     show(SEL + "/PuzzleLevels"), bind(SEL, "LevelsHandler", "LevelStatus")]
    components = [{"type": "ActivateModeBtn", "dependedonMode": d, "unlockAfter": u, "IsTimeBase": t,
                   "text": p + "/Countdown" if t else None} for d, u, t in unlocks]
    picture = MODE_PICTURES[mode]
    children = [
        # Child 0 (open) and child 2 (locked) are switched by the unlock components.
        obj("Open", [full_rect(), {"type": "Image", "sprite": PANEL_SPRITE, "color": color("primary")}],
            [icon("Picture", picture, (0, 30), 120), text("Name", caption, (0, -70), (300, 70), TYPE["heading"],
                                                         surface="primary")],
            active=not unlocks),
        obj("Hover", [full_rect(), {"type": "Image", "sprite": FRAME_SPRITE, "color": color("selection"),
                                    "raycastTarget": False}], active=False),
        obj("Lock", [full_rect(), {"type": "Image", "sprite": PANEL_SPRITE, "color": color("locked")}],
            [icon("Picture", "lock", (0, 40), 96), text("Name", caption, (0, -50), (300, 60), TYPE["heading"],
                                                       surface="locked"),
             text("Reason", MODE_LOCK_REASONS[mode], (0, -105), (300, 50), TYPE["small"], role="text_muted")],
            active=bool(unlocks)),
        text("Countdown", "", (0, -215), (320, 80), TYPE["small"]),
        obj("Progress", [rect((0, 190), (280, 34)),
                         {"type": "SetText", "mode": mode, "filler": p + "/Progress/Fill", "m_text": p + "/Progress/Percent"},
                         {"type": "Image", "color": color("secondary"), "raycastTarget": False}],
            [obj("Fill", [full_rect(), {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal",
                                        "color": color("success"), "raycastTarget": False}]),
             text("Percent", "0%", (0, 0), (280, 34), TYPE["small"])]),
    ]
    return button(f"Mode{mode}", None, bindings, (-540 + index * 360, -20), (320, 320),
                  interactable=not unlocks, children=children, extra_components=components)


MODE_PICTURES = {1: "fire", 2: "get_in", 4: "next", 8: "star"}
# What opens a mode (the unlock components above: a level of another mode reached).
MODE_LOCK_REASONS = {1: "", 2: "Reach Bike level 5", 4: "Reach Car level 3", 8: "Reach Bike level 3"}


def nav_buttons(back, next_=None, next_caption="NEXT", next_name="Next", back_name="Back", y=-430):
    out = [button(back_name, "BACK", back, (-700, y), (280, 96), icon="back")]
    if next_ is not None:
        out.append(button(next_name, next_caption, next_, (700, y), (280, 96), kind="primary", icon="next"))
    return out


def modes_screen():
    hovers = []
    present = {m for m, _, _ in MODES}
    for mode in range(1, 9):
        hovers.append(f"{SEL}/Modes/Mode{mode}/Hover" if mode in present else None)
    return hovers, obj("Modes", [full_rect()], [
        title("CHOOSE A MODE"),
        *[mode_button(m, name, unlocks, i) for i, (m, name, unlocks) in enumerate(MODES)],
        *nav_buttons([bind(SEL, "LevelsHandler", "BackBtn")],
                     [bind(SEL, "LevelsHandler", "ModeSelectionNextBtnClicked")]),
        cp_icon(SEL + "/Modes", (-820, TOP)),
    ])


def level_button(n, bindings, pos, size):
    """A level button: its number, a lock shown while it is closed, a frame when chosen."""
    return button(f"Level{n}", str(n), bindings, pos, size, kind="primary", font=TYPE["number"] + 8, children=[
        obj("Selected", [full_rect(), {"type": "Image", "sprite": FRAME_SPRITE, "color": color("selection"),
                                       "raycastTarget": False}, {"type": "Animator", "enabled": False}],
            active=False),
        obj("Lock", [full_rect(), {"type": "Image", "sprite": BUTTON_SPRITE, "color": color("locked"),
                                   "raycastTarget": False}],
            # A small lock in the corner, clear of the number: a closed level still says which
            # it is.
            [icon("Icon", "lock", (size[0] / 2 - 32, size[1] / 2 - 30), 34),
             bold(text("Number", str(n), (0, -4), (size[0] - 80, size[1] - 20), TYPE["number"], surface="locked"))],
            active=False),
    ])


def levels_screen():
    buttons = []
    for n in range(1, LEVELS + 1):
        row, col = divmod(n - 1, 5)
        buttons.append(level_button(n, [bind(SEL, "LevelsHandler", "OnLevelBtnClicked", n)],
                                    (-560 + col * 280, 240 - row * 150), (220, 124)))
    return obj("Levels", [full_rect()], [
        title("CHOOSE A LEVEL"),
        obj("List", [rect((0, -55), (1500, 640))], buttons),
        obj("LevelBar", [rect((850, -55), (24, 600)), {"type": "Image", "color": color("secondary")},
                         {"type": "Scrollbar"}]),
        *nav_buttons([show(SEL + "/Levels", False), show(SEL + "/Modes"), bind(SEL, "LevelsHandler", "BackFromLS")],
                     [bind(SEL, "LevelsHandler", "PlayLevel")], "PLAY", "Play"),
    ], active=False)


def puzzle_screen():
    buttons = []
    for k in range(1, PUZZLE_LEVELS + 1):
        # All 200 on one screen, 20 a row: the list does not scroll.
        row, col = divmod(k - 1, 20)
        # The click handler is given at run time (OnPuzzelModeInititilize). Child 0 (the number
        # in the open colour) covers the tile's own number, which a locked level shows.
        buttons.append(obj(f"Level{k}", [rect((-760 + col * 80, 236 - row * 64), (74, 58)),
                                         {"type": "Image", "sprite": "menus/sprites/level_normal.json"},
                                         {"type": "Text", "text": str(k), "fontSize": TYPE["small"] - 2,
                                          "color": text_color("locked"), "alignment": "MiddleCenter",
                                          "raycastTarget": False},
                                         {"type": "Button", "interactable": False}],
                           [obj("Open", [rect((0, 0), (64, 48)), {"type": "Image", "sprite": BUTTON_SPRITE,
                                                       "color": color("primary"), "raycastTarget": False}],
                                [text("Number", str(k), (0, 0), (74, 48), TYPE["small"] + 4, surface="primary")],
                                active=False)]))
    return obj("PuzzleLevels", [full_rect()], [
        title("PUZZLE"),
        obj("List", [rect((0, -55), (1500, 640))], buttons),
        obj("PuzzleBar", [rect((850, -30), (24, 600)), {"type": "Image", "color": color("secondary")},
                          {"type": "Scrollbar", "value": 1}]),
        *nav_buttons([show(SEL + "/PuzzleLevels", False), show(SEL + "/Modes"),
                      bind(SEL, "LevelsHandler", "BackFromLS")], [bind(SEL, "LevelsHandler", "PlayLevel")],
                     "PLAY", "Play"),
        obj("Loading", [full_rect(), {"type": "Image", "color": color("background")}],
            [text("Text", "LOADING...", (0, 0), (600, 90), TYPE["heading"])], active=False),
    ], active=False)


def selection():
    hovers, modes = modes_screen()
    handler = {
        "type": "LevelsHandler",
        "chapterSelection": SEL + "/Modes",
        "levelSelection": SEL + "/Levels",
        "Locked": True,
        "LevelButtons": [f"{SEL}/Levels/List/Level{n}" for n in range(1, LEVELS + 1)],
        "LevelButtonsSelected": [f"{SEL}/Levels/List/Level{n}/Selected" for n in range(1, LEVELS + 1)],
        "levelBar": SEL + "/Levels/LevelBar",
        "PuzzleLevelBar": SEL + "/PuzzleLevels/PuzzleBar",
        "mode1Btn": SEL + "/Modes/Mode1",
        "modeHovers": hovers,
        "Loading": SEL + "/PuzzleLevels/Loading",
        "lvlNormlSprite": "menus/sprites/level_normal.json",
        "lvlSelectedSprite": "menus/sprites/level_selected.json",
        "parent": SEL + "/PuzzleLevels/List",
    }
    return panel("Selection", [handler], [modes, levels_screen(), puzzle_screen()])


def lock_panel(path, hint_text, free_unlock):
    # Below the model, which stays in view, and clear of a big banner at the left; the lock
    # reason is written into Price.
    return obj("LockPanel", [rect((0, -255), (740, 210)), {"type": "Image", "sprite": PANEL_SPRITE,
                                                           "color": color("panel")}], [
        icon("LockIcon", "lock", (-320, 50), 56, "text_muted"),
        text("Price", hint_text, (30, 50), (640, 80), TYPE["body"] - 2, surface="panel"),
        button("WatchVideo", "WATCH VIDEO", [bind(path, path_component(path), "WatchRewardedVideo")], (-175, -50),
               (340, 90), kind="reward", icon="video", font=TYPE["body"]),
        button("FreeUnlock", "FREE IN 5 s", [bind(C + "/AutoReward", "AutoReward", free_unlock),
                                             show(C + "/AutoReward")], (185, -50), (320, 90), font=TYPE["body"]),
    ], active=False)


def path_component(path):
    return {"VehicleSelection": "BikeSelectionHandler", "CharacterSelection": "CharacterSelectionHandler",
            "GunSelection": "GunSelectionHandler"}[path.rsplit("/", 1)[1]]


# The item screens' buttons keep clear of the left of the screen, which a big banner ad may
# take from below the title row down to the bottom (4:3 to 20:9 screens): the bottom row
# starts just right of it.
ITEM_BACK = (-220, -430)
ITEM_MAIN = (110, -430)


def arrows(p, comp):
    return [button(name, None, [bind(p, comp, fun)], (x, 20), (120, 120), sprite=ROUND_SPRITE,
                   children=[icon("Icon", picture, (0, 0), 72)])
            for name, fun, x, picture in (("Left", "LeftFun", -310, "back"), ("Right", "RightFun", 310, "next"))]


def specs(count, kind):
    return obj("Specs", [rect((700, 100), (400, 200))],
               [obj(f"Spec{i}", [full_rect(), {"type": "Text", "text": f"{kind} {i}", "fontSize": TYPE["heading"],
                                               "color": text_color("background")}],
                    active=False) for i in range(1, count + 1)])


def vehicle_screen():
    p = C + "/VehicleSelection"
    comp = "BikeSelectionHandler"
    paint = p + "/Paint"
    hints = [f"Win level {5 * i} in the mode, or watch a video" for i in range(BIKES)]
    handler = {
        "type": comp,
        "bikes": [f"Models/Bikes/Bike{i}" for i in range(1, BIKES + 1)],
        "cars": [f"Models/Cars/Car{i}" for i in range(1, CARS + 1)],
        "guns": [f"Models/Bikes/Bike{i}" for i in range(1, BIKES + 1)],
        "specs": [f"{p}/Specs/Spec{i}" for i in range(1, BIKES + 1)],
        "unlockString": hints,
        "unlockString_for_Bike": hints,
        "BoatCam": "MenuCamera",
        "CamPos": "MenuCamera",
        "watchVideoBtn": p + "/LockPanel/WatchVideo",
        "price": p + "/LockPanel/Price",
        "totalEarning": p + "/Coins",
        "btnSelect": p + "/Select",
        "customizeBtn": p + "/Customize",
        "custmizationScript": p,
        "Confetti": p + "/Confetti",
    }
    # Child 0 is the lock mark, child 1 the swatch the paint panel fills with the paint's picture.
    paint_buttons = [button(f"Paint{n}", None, [bind(p, "CustmizationScript", "SetTexture", n)],
                            (-345 + (n - 1) * 230, 20), (200, 200),
                            children=[obj("Lock", [rect((70, 70), (64, 64)), {"type": "Image", "sprite": ROUND_SPRITE,
                                                                             "color": color("locked")}],
                                          [icon("Icon", "lock", (0, 0), 44)]),
                                      obj("Picture", [rect((0, 0), (180, 180)), {"type": "Image"}])])
                     for n in range(1, PAINTS + 1)]
    custom = {
        "type": "CustmizationScript",
        "coins": p + "/Coins",
        "CustmizePanel": paint,
        "selectBtn": paint + "/Select",
        "buyBtn": paint + "/Buy",
        "WatchVideoBtn": paint + "/WatchVideo",
        "texturesBtnImages": [f"{paint}/Paint{n}" for n in range(1, PAINTS + 1)],
        "items": paint_catalogue(),
        "btnOffONCustmization": [p + "/Left", p + "/Right", p + "/Select", p + "/Back", p + "/Customize"],
        "Confetti": p + "/Confetti",
    }
    back = [bind(p, comp, "BackButton"), show(p, False), show(C + "/MainMenu")]
    vehicles = [f"Models/Bikes/Bike{i}" for i in range(1, BIKES + 1)] + [f"Models/Cars/Car{i}" for i in range(1, CARS + 1)]
    return panel("VehicleSelection", [handler, custom], see_through=True, children=[
        item_stage("MenuCamera", vehicles),
        title("GARAGE"),
        *coins(),
        specs(BIKES, "Vehicle"),
        *arrows(p, comp),
        button("Select", "SELECT", [bind(p, comp, "SelectVehicle"), show(p, False), show(C + "/MainMenu")],
               ITEM_MAIN, (300, 96), kind="primary"),
        button("Customize", "PAINT", [bind(p, "CustmizationScript", "SetPanel")], (430, -430), (260, 96)),
        button("Back", "BACK", back, ITEM_BACK, (280, 96), icon="back"),
        lock_panel(p, "", "VehicleUnlock"),
        # Right of centre: a big banner ad may take the left of the screen.
        obj("Paint", [rect((250, -100), (1000, 480)), {"type": "Image", "sprite": PANEL_SPRITE, "color": color("panel")}],
            [text("Title", "PAINT", (0, 190), (600, 70), TYPE["heading"], surface="panel")] + paint_buttons + [
            button("Select", "USE", [bind(p, "CustmizationScript", "SelectBynClicked")], (-80, -175), (200, 90),
                   kind="primary"),
            button("Buy", "BUY 2000", [bind(p, "CustmizationScript", "BuyTexture")], (-320, -175), (260, 90),
                   kind="reward", icon="coin", active=False),
            button("WatchVideo", "VIDEO", [bind(p, "CustmizationScript", "WatchRewardedVideo")], (160, -175),
                   (240, 90), kind="reward", icon="video", active=False),
            button("FreeUnlock", "FREE IN 5 s", [bind(C + "/AutoReward", "AutoReward", "CustomizeUnlock"),
                                                 show(C + "/AutoReward")], (390, -175), (190, 90), font=TYPE["small"]),
        ], active=False),
        obj("Confetti", [full_rect(), {"type": "ParticleSystem"}], active=False),
    ])


def character_screen():
    p = C + "/CharacterSelection"
    comp = "CharacterSelectionHandler"
    handler = {
        "type": comp,
        "character": [f"CharacterStage/Characters/Character{i}" for i in range(1, CHARACTERS + 1)],
        "specs": [f"{p}/Specs/Spec{i}" for i in range(1, CHARACTERS + 1)],
        "unlockString": [f"Win level {4 * i} of any mode, or watch a video" for i in range(CHARACTERS)],
        "camPos": [f"CharacterStage/CamPoints/Point{i}" for i in range(1, CHARACTERS + 1)],
        "CharacterCamera": "CharacterStage/CharacterCamera",
        "watchVideoBtn": p + "/LockPanel/WatchVideo",
        "price": p + "/LockPanel/Price",
        "totalEarning": p + "/Coins",
        "btnSelect": p + "/Select",
        "Confetti": p + "/Confetti",
    }
    return panel("CharacterSelection", [handler], see_through=True, children=[
        item_stage("CharacterStage/CharacterCamera", handler["character"], handler["camPos"]),
        title("CHARACTERS"),
        *coins(),
        specs(CHARACTERS, "Character"),
        *arrows(p, comp),
        button("Select", "SELECT", [bind(p, comp, "SelectVehicle"), show(p, False), show(C + "/MainMenu")],
               ITEM_MAIN, (300, 96), kind="primary"),
        button("Back", "BACK", [bind(p, comp, "BackButton"), show(p, False), show(C + "/MainMenu")], ITEM_BACK,
               (280, 96), icon="back"),
        lock_panel(p, "", "CharacterUnlock"),
        obj("Confetti", [full_rect(), {"type": "ParticleSystem"}], active=False),
    ])


def gun_screen():
    p = C + "/GunSelection"
    comp = "GunSelectionHandler"
    handler = {
        "type": comp,
        "buses": [f"GunStage/Guns/Gun{i}" for i in range(1, GUNS + 1)],
        "specs": [f"{p}/Specs/Spec{i}" for i in range(1, GUNS + 1)],
        "GunNumber": 1,
        "watchVideoBtn": p + "/LockPanel/WatchVideo",
        "price": p + "/LockPanel/Price",
        "totalEarning": p + "/Coins",
        "btnSelect": p + "/Select",
        "Confetti": p + "/Confetti",
        "Loading": p + "/Loading",
    }
    return panel("GunSelection", [handler], see_through=True, children=[
        item_stage("GunStage/GunCamera", handler["buses"]),
        title("WEAPONS"),
        *coins(),
        specs(GUNS, "Gun"),
        *arrows(p, comp),
        button("Select", "PLAY", [bind(p, comp, "SelectVehicle")], ITEM_MAIN, (300, 96), kind="primary", icon="play"),
        button("Back", "BACK", [bind(p, comp, "BackButton")], ITEM_BACK, (280, 96), icon="back"),
        lock_panel(p, "Win levels to unlock this gun, or watch a video", "GunUnlock"),
        obj("Confetti", [full_rect(), {"type": "ParticleSystem"}], active=False),
        obj("Loading", [full_rect(), {"type": "Image", "color": color("background")}],
            [text("Text", "LOADING...", (0, 0), (600, 90), TYPE["heading"])], active=False),
    ])


def profile():
    p = C + "/Profile"
    badge = lambda name, pos, tint, word: [  # noqa: E731
        icon(name + "Icon", "star", (pos[0], pos[1] + 60), 72, tint),
        text(name, "0", pos, (260, 60), TYPE["number"]),
        text(name + "Word", word, (pos[0], pos[1] - 50), (260, 40), TYPE["small"], role="text_muted")]
    return panel("Profile", [{
        "type": "ProfileScript",
        "gold": p + "/Gold", "silver": p + "/Silver", "brozen": p + "/Bronze",
        "p_Name": p + "/Name", "progress": p + "/Progress", "rankText": p + "/Rank",
        "inputField": p + "/NamePanel/Input", "getNamePanel": p + "/NamePanel",
        "progressFiller": p + "/Bar/Fill",
        "ranks": [{"rank": r, "points": pts} for r, pts in RANKS],
    }], [
        text("Name", "Zedadu", (0, TOP), (800, 90), TYPE["title"]),
        text("Rank", "", (0, 240), (700, 70), TYPE["heading"], role="reward"),
        *badge("Gold", (-300, 40), "reward", "GOLD"), *badge("Silver", (0, 40), "text_muted", "SILVER"),
        *badge("Bronze", (300, 40), "danger", "BRONZE"),
        text("Progress", "", (0, -90), (700, 60)),
        obj("Bar", [rect((0, -150), (700, 36)), {"type": "Image", "color": color("secondary")}],
            [obj("Fill", [full_rect(), {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal",
                                        "color": color("success")}])]),
        button("ChangeName", "CHANGE NAME", [bind(p, "ProfileScript", "OpenNameChange")], (0, -280), (360, 96)),
        button("Close", "BACK", [show(p, False)], (-700, -430), (280, 96), icon="back"),
        obj("NamePanel", [rect((0, 0), (960, 460)), {"type": "Image", "sprite": PANEL_SPRITE, "color": color("panel")}], [
            text("Question", "What is your name?", (0, 140), (860, 80), TYPE["heading"], surface="panel"),
            obj("Input", [rect((0, 20), (640, 96)), {"type": "Image", "sprite": BUTTON_SPRITE, "color": color("background")},
                          {"type": "InputField", "characterLimit": 16, "textComponent": p + "/NamePanel/Input/Text",
                           "onValueChanged": [bind(p, "ProfileScript", "GetName", dynamic=True)]}],
                [obj("Text", [rect((0, 0), (600, 90)), {"type": "Text", "text": "", "fontSize": TYPE["heading"],
                                                        "color": text_color("background"),
                                                        "alignment": "MiddleLeft"}])]),
            button("Ok", "OK", [bind(p, "ProfileScript", "SetName")], (0, -140), (260, 96), kind="primary"),
        ], active=False),
    ])


def rate_panel():
    p = C + "/RatePanel"
    stars = [button(f"Star{i + 1}", None, [bind(p, "RateSystem", "starCliked", i + 1)],
                    (-300 + i * 150, 0), (120, 120), kind="reward", sprite=icon_sprite("star")) for i in range(5)]
    return panel("RatePanel", [{
        "type": "RateSystem",
        "ClickedStar": sprite("star_on", 120, 120), "UnclickedStar": sprite("star_off", 120, 120),
        "contentText": p + "/RateUsBox/Title", "Stars": p + "/RateUsBox/Stars",
        "RateUsBox": p + "/RateUsBox", "ThanksBox": p + "/ThanksBox", "SubmitButton": p + "/RateUsBox/Submit",
    }], [
        obj("RateUsBox", [rect((0, -40), (1000, 600)), {"type": "Image", "sprite": PANEL_SPRITE, "color": color("panel")}], [
            text("Title", "", (0, 210), (900, 90), TYPE["heading"], surface="panel"),
            obj("Stars", [rect((0, 40), (800, 160))], stars),
            button("Submit", "SUBMIT", [bind(p, "RateSystem", "RateUsSubmit")], (180, -200), (280, 96),
                   kind="primary", active=False),
            button("Close", "NOT NOW", [show(p, False)], (-180, -200), (280, 96)),
        ]),
        obj("ThanksBox", [rect((0, -40), (900, 400)), {"type": "Image", "sprite": PANEL_SPRITE, "color": color("panel")}], [
            text("Thanks", "Thank you for your rating!", (0, 60), (800, 90), TYPE["heading"], surface="panel"),
            button("Close", "CLOSE", [show(p + "/ThanksBox", False), show(p + "/RateUsBox"), show(p, False)],
                   (0, -100), (280, 96), kind="primary"),
        ], active=False),
    ], role="dim")


def day_button(i):
    """A day of the streak: a dark card in a gold frame with its number, a coin and the reward.
    The handler makes the days reached interactable (the frame in full colour; the days to come
    are dimmed) and marks the one to claim now ("Today")."""
    return button(f"Day{i + 1}", None, [bind(C + "/DailyReward", "DailyReward", "GetReward")],
                  (-630 + i * 210, 60), (180, 240), interactable=False, kind="reward", children=[
                      obj("Card", [rect((0, 0), (160, 220)), {"type": "Image", "sprite": PANEL_SPRITE,
                                                              "color": color("panel"), "raycastTarget": False}]),
                      text("Day", f"DAY {i + 1}", (0, 70), (160, 44), TYPE["small"] + 2, surface="panel"),
                      icon("Coin", "coin", (0, 10), 60, "reward"),
                      text("Reward", f"{DAY_REWARD[i]}", (0, -50), (160, 44), TYPE["body"], surface="panel"),
                      text("Word", "coins", (0, -85), (160, 30), TYPE["small"] - 2, role="text_muted"),
                      obj("Today", [rect((0, 135), (150, 40)), {"type": "Image", "sprite": BUTTON_SPRITE,
                                                                "color": color("selection"), "raycastTarget": False}],
                          [text("Text", "TODAY", (0, 0), (150, 40), TYPE["small"] - 2, role="text_dark")],
                          active=False)])


def daily_reward():
    p = C + "/DailyReward"
    d = p + "/Dialog"
    days = [day_button(i) for i in range(DAYS)]
    return obj("DailyReward", [full_rect(), {
        "type": "DailyReward", "DailyRewardDilog": d,
        "DaysButton": [f"{d}/Days/Day{i}" for i in range(1, DAYS + 1)],
        "DayReward": DAY_REWARD, "Confinite": d + "/Confetti", "Collect_Sound": p,
    }, {"type": "AudioSource", "playOnAwake": False, "clip": {"type": "AudioClip", "name": "collect", "length": 1.2}}], [
        obj("Dialog", [full_rect(), {"type": "Image", "color": color("background")}], [
            title("DAILY REWARD"),
            text("Hint", "Come back every day: the reward grows with your streak.", (0, 230), (1400, 60)),
            obj("Days", [rect((0, 40), (1500, 260))], days),
            button("Claim", "CLAIM", [bind(p, "DailyReward", "GetReward")], (0, -230), (360, 110),
                   kind="primary", icon="coin", font=TYPE["heading"]),
            button("Close", "LATER", [show(d, False)], (700, -430), (280, 96)),
            obj("Confetti", [full_rect(), {"type": "ParticleSystem"}], active=False),
        ], active=False),
    ])


def auto_reward():
    p = C + "/AutoReward"
    return obj("AutoReward", [rect((0, 0), (760, 400)), {"type": "Image", "sprite": PANEL_SPRITE, "color": color("panel")},
                              {"type": "AutoReward", "timerText": p + "/Timer"}], [
        text("Offer", "Free unlock: a video starts in", (0, 120), (700, 70), TYPE["body"], surface="panel"),
        text("Timer", "5", (0, 20), (200, 100), 72, role="reward"),
        button("Close", "NO THANKS", [show(p, False)], (0, -120), (320, 90)),
    ], active=False)


def cp_interstitial():
    p = C + "/CpInterstitial"
    return obj("CpInterstitial", [full_rect(), {"type": "ZelmixInterstatialAd", "InterstatialAd": p + "/Ad"}], [
        obj("Ad", [full_rect(), {"type": "RawImage"},
                   {"type": "Button", "onClick": [bind(p, "ZelmixInterstatialAd", "ClickOnInterStatialAd")]}], [
            obj("Badge", [rect((-880, 300), (100, 56)), {"type": "Image", "sprite": BUTTON_SPRITE, "color": color("reward"),
                                                         "raycastTarget": False}],
                [text("Text", "Ad", (0, 0), (100, 56), TYPE["body"], surface="reward")]),
            button("Close", None, [bind(p, "ZelmixInterstatialAd", "CloseAd")], (860, 300), (110, 110),
                   sprite=ROUND_SPRITE, kind="dim", children=[text("X", "X", (0, 0), (110, 110), TYPE["heading"])]),
        ], active=False),
    ], active=False)


def scene():
    canvas = obj("Canvas", [
        full_rect(), {"type": "Canvas", "renderMode": "ScreenSpaceOverlay"},
        # Expand keeps the whole 1920 x 1080 reference on screen at every phone shape.
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080],
         "screenMatchMode": "Expand"},
        {"type": "AllSelectionHandler", "mainMenu": C + "/MainMenu", "levelsSelection": SEL,
         "gunSelection": C + "/GunSelection"},
    ], [main_menu(), selection(), vehicle_screen(), character_screen(), gun_screen(), profile(), rate_panel(),
        daily_reward(), auto_reward(), cp_interstitial()])
    return {"objects": models() + [canvas]}


def dumps(value, indent=0):
    """JSON with one line for every value that fits in 110 characters, so the file reads (and
    diffs) object by object."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, dict):
        items = [f"{pad}{json.dumps(k)}: {dumps(v, indent + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 1) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def outputs():
    files = {SCENE: scene()}
    for name, content in materials().items():
        files[MATERIALS / name] = content
    sprites = ROOT / "data" / "menus" / "sprites"
    for name in ("level_normal", "level_selected"):  # drawn by tools/ui_sprites.py
        files[sprites / f"{name}.json"] = {"type": "Sprite", "name": name,
                                           "texture": {"type": "Texture", "name": name, "file": f"ui/shapes/{name}.png"}}
    return {path: dumps(content) + "\n" for path, content in files.items()}


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, content in outputs().items():
        if check:
            if not path.exists() or path.read_text() != content:
                stale.append(str(path.relative_to(ROOT)))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(content)
    if stale:
        print("stale generated files (run tools/menus_scene.py):", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
