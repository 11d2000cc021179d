#!/usr/bin/env python3
"""Writes the menu scene (data/scenes/menus.json) and its vehicle materials
(data/menus/materials/*.json). The scene is large and regular (20 level buttons, 200 puzzle
level buttons, five models of each kind), so it is generated; the output is committed.

    tools/menus_scene.py           write the files
    tools/menus_scene.py --check   exit 1 when a committed file differs from what it writes
"""
import json
import sys
from pathlib import Path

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


def text(name, value, pos=(0, 0), size=(300, 60), font=28, active=True):
    return obj(name, [rect(pos, size), {"type": "Text", "text": value, "fontSize": font,
                                        "alignment": "MiddleCenter"}], active=active)


def label(value):
    return obj("Label", [full_rect(), {"type": "Text", "text": value, "fontSize": 28,
                                      "alignment": "MiddleCenter"}])


def button(name, caption, bindings, pos=(0, 0), size=(220, 80), active=True, children=None,
           interactable=True, extra_components=None, color=None, **extra):
    image = {"type": "Image"}
    if color:
        image["color"] = color
    b = {"type": "Button", "onClick": bindings}
    if not interactable:
        b["interactable"] = False
    kids = ([label(caption)] if caption is not None else []) + (children or [])
    return obj(name, [rect(pos, size), image, b] + (extra_components or []), kids, active=active, **extra)


# The item screens' panels: no fill, so the model turning behind them shows.
SEE_THROUGH = "#1b243000"


def panel(name, components, children, active=False, color="#1b2430"):
    return obj(name, [full_rect(), {"type": "Image", "color": color}] + components, children,
               active=active)


def sprite(name, w=64, h=64):
    return {"type": "Sprite", "name": name, "width": w, "height": h}


def texture(name):
    return {"type": "Texture", "name": name, "width": 4, "height": 4}


# ---- 3D models: the item screens show the vehicles', characters' and guns' own models turning

TURNTABLE = {"type": "Turntable", "degreesPerSecond": 30}
GUN_MODELS = ["Pistol", "AssaultRifle", "Shotgun", "SubMachineGun", "SniperRifle", "MachineGun", "Revolver"]


def shape(name, mesh, material, position=(0, 0, 0), scale=None, rotation=None):
    o = obj(name, [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "materials": [material]}],
            position=list(position))
    if scale is not None:
        o["scale"] = list(scale)
    if rotation is not None:
        o["rotation"] = list(rotation)
    return o


def vehicle(name, paint, height, width, length, wheel, two_wheels, position):
    # The painted body and its trim from the vehicle models, with the wheels at the corners.
    parts = [shape("Body", f"models/vehicles.glb#{name}_Body", paint),
             shape("Trim", f"models/vehicles.glb#{name}_Trim", "materials/model.json")]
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
    points = [obj(f"Point{i}", [], position=[(i - 1) * 3, 1.6, -4]) for i in range(1, CHARACTERS + 1)]
    return [
        obj("MenuCamera", [{"type": "Camera", "fieldOfView": 50}], position=[0, 1.5, -5], rotation=[10, 0, 0]),
        obj("MenuLight", [{"type": "Light", "intensity": 1.2, "range": 30}], position=[2, 5, -4]),
        obj("Models", [], [shape("Podium", "models/props.glb#Podium", "materials/model.json"),
                           obj("Bikes", [], bikes, active=False), obj("Cars", [], cars, active=False),
                           obj("Guns", [], guns)]),
        obj("CharacterStage", [], [shape("Podium", "models/props.glb#Podium", "materials/model.json"),
                                   obj("Characters", [], people),
                                   obj("CharacterCamera", [{"type": "Camera", "fieldOfView": 45}],
                                       position=[0, 1.6, -4]),
                                   obj("CamPoints", [], points)]),
    ]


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
                "itemTextureSprite": [sprite(f"{kind.lower()}{i}_paint{p}") for p in range(1, PAINTS + 1)],
            })
        catalogue.append({"itemType": kind, "items": vehicles})
    return catalogue


# ---- the screens ---------------------------------------------------------------------------

def cp_icon(path):
    return obj("CpIcon", [rect((-820, 380), (160, 160)), {"type": "ZelmixIconAd", "IconAd": path + "/CpIcon/Icon"}],
               [obj("Icon", [rect((0, 0), (150, 150)), {"type": "RawImage"},
                             {"type": "Button", "onClick": [bind(path + "/CpIcon", "ZelmixIconAd", "ClickOnIconAd")]}],
                    [obj("Frame", [full_rect(), {"type": "Image"}])])])


def main_menu():
    p = C + "/MainMenu"
    handler = bind(p, "MainMenuHandler", "PlayBtn")
    rate = C + "/MainMenu/RateUsDilog"
    return panel("MainMenu", [
        {"type": "MainMenuHandler", "ExitDialog": p + "/ExitDialog", "txtCoins": p + "/Coins"},
        {"type": "RateUsHandler", "RateUsDilog": rate},
    ], [
        text("Title", "BRUMVALE", (0, 380), (800, 120), 72),
        text("Coins", "0", (760, 460), (260, 60)),
        button("Play", "PLAY", [show(C + "/CpInterstitial", False), show(C + "/CpInterstitial"), handler],
               (0, 120), (360, 120)),
        button("Vehicles", "GARAGE", [show(p, False), show(C + "/VehicleSelection")], (-300, -60)),
        button("Characters", "CHARACTERS", [show(p, False), show(C + "/CharacterSelection")], (0, -60)),
        button("Profile", "PROFILE", [show(C + "/Profile")], (300, -60)),
        button("Rate", "RATE", [show(C + "/RatePanel")], (-300, -200)),
        button("RateUs", "STORE", [bind(p, "MainMenuHandler", "RateUsSubmit")], (0, -200)),
        button("MoreGames", "MORE GAMES", [bind(p, "MainMenuHandler", "MoreFunBtn")], (300, -200)),
        button("Privacy", "PRIVACY", [bind(p, "MainMenuHandler", "OnShowLeaderBoard")], (-300, -340)),
        button("Quit", "EXIT", [show(p + "/ExitDialog")], (300, -340)),
        cp_icon(p),
        obj("ExitDialog", [rect((0, 0), (700, 400)), {"type": "Image", "color": "#000000cc"}], [
            text("Question", "Leave the game?", (0, 100), (600, 80)),
            button("Yes", "YES", [bind(p, "MainMenuHandler", "Exit")], (-150, -80)),
            button("No", "NO", [show(p + "/ExitDialog", False)], (150, -80)),
        ], active=False),
        obj("RateUsDilog", [rect((0, 0), (800, 420)), {"type": "Image", "color": "#000000cc"}], [
            text("Question", "Enjoying the game? Rate us!", (0, 120), (700, 80)),
            button("Yes", "RATE NOW", [bind(p, "RateUsHandler", "eventHandler", "yes")], (-250, -80), tag="yes"),
            button("Later", "LATER", [bind(p, "RateUsHandler", "eventHandler", "later")], (0, -80), tag="later"),
            button("No", "NO", [bind(p, "RateUsHandler", "eventHandler", "no")], (250, -80), tag="no"),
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
    children = [
        obj("Open", [full_rect(), {"type": "Image", "color": "#2e86de"}], [label(caption)], active=not unlocks),
        obj("Hover", [full_rect(), {"type": "Image", "color": "#f1c40f55"}], active=False),
        obj("Lock", [full_rect(), {"type": "Image", "color": "#00000099"}], [label("LOCKED")],
            active=bool(unlocks)),
        text("Countdown", "", (0, -110), (320, 80), 22),
        obj("Progress", [rect((0, 100), (280, 30)),
                         {"type": "SetText", "mode": mode, "filler": p + "/Progress/Fill", "m_text": p + "/Progress/Percent"}],
            [obj("Fill", [full_rect(), {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal"}]),
             text("Percent", "0%", (0, 0), (280, 30), 20)]),
    ]
    return button(f"Mode{mode}", None, bindings, (-540 + index * 360, 40), (320, 320),
                  interactable=not unlocks, children=children, extra_components=components)


def modes_screen():
    hovers = []
    present = {m for m, _, _ in MODES}
    for mode in range(1, 9):
        hovers.append(f"{SEL}/Modes/Mode{mode}/Hover" if mode in present else None)
    return hovers, obj("Modes", [full_rect()], [
        text("Title", "CHOOSE A MODE", (0, 430), (800, 90), 56),
        *[mode_button(m, name, unlocks, i) for i, (m, name, unlocks) in enumerate(MODES)],
        button("Next", "NEXT", [bind(SEL, "LevelsHandler", "ModeSelectionNextBtnClicked")], (700, -420)),
        button("Back", "BACK", [bind(SEL, "LevelsHandler", "BackBtn")], (-700, -420)),
        cp_icon(SEL + "/Modes"),
    ])


def levels_screen():
    buttons = []
    for n in range(1, LEVELS + 1):
        row, col = divmod(n - 1, 5)
        buttons.append(button(f"Level{n}", str(n), [bind(SEL, "LevelsHandler", "OnLevelBtnClicked", n)],
                              (-560 + col * 280, 300 - row * 170), (220, 140),
                              children=[obj("Selected", [full_rect(), {"type": "Image", "color": "#f1c40f55"},
                                                         {"type": "Animator", "enabled": False}])]))
    return obj("Levels", [full_rect()], [
        text("Title", "CHOOSE A LEVEL", (0, 460), (800, 90), 56),
        obj("List", [rect((0, 0), (1500, 760))], buttons),
        obj("LevelBar", [rect((800, 0), (30, 700)), {"type": "Image"}, {"type": "Scrollbar"}]),
        button("Play", "PLAY", [bind(SEL, "LevelsHandler", "PlayLevel")], (700, -440)),
        button("Back", "BACK", [show(SEL + "/Levels", False), show(SEL + "/Modes"),
                                bind(SEL, "LevelsHandler", "BackFromLS")], (-700, -440)),
    ], active=False)


def puzzle_screen():
    buttons = []
    for k in range(1, PUZZLE_LEVELS + 1):
        row, col = divmod(k - 1, 10)
        # The click handler is given at run time (OnPuzzelModeInititilize).
        buttons.append(obj(f"Level{k}", [rect((-675 + col * 150, 400 - row * 150), (130, 130)),
                                         {"type": "Image", "sprite": "menus/sprites/level_normal.json"},
                                         {"type": "Button", "interactable": False}],
                           [obj("Open", [full_rect(), {"type": "Text", "text": str(k), "fontSize": 36,
                                                       "alignment": "MiddleCenter"}], active=False)]))
    return obj("PuzzleLevels", [full_rect()], [
        text("Title", "PUZZLE", (0, 460), (800, 90), 56),
        obj("List", [rect((0, 0), (1500, 760))], buttons),
        obj("PuzzleBar", [rect((800, 0), (30, 700)), {"type": "Image"}, {"type": "Scrollbar", "value": 1}]),
        button("Play", "PLAY", [bind(SEL, "LevelsHandler", "PlayLevel")], (700, -440)),
        button("Back", "BACK", [show(SEL + "/PuzzleLevels", False), show(SEL + "/Modes"),
                                bind(SEL, "LevelsHandler", "BackFromLS")], (-700, -440)),
        obj("Loading", [full_rect(), {"type": "Image", "color": "#000000dd"}], [text("Text", "LOADING...")],
            active=False),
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
    return obj("LockPanel", [rect((0, -250), (700, 200)), {"type": "Image", "color": "#000000aa"}], [
        text("Price", hint_text, (0, 40), (660, 80), 24),
        button("WatchVideo", "WATCH VIDEO", [bind(path, path_component(path), "WatchRewardedVideo")], (-160, -50)),
        button("FreeUnlock", "FREE IN 5 s", [bind(C + "/AutoReward", "AutoReward", free_unlock),
                                             show(C + "/AutoReward")], (160, -50)),
    ], active=False)


def path_component(path):
    return {"VehicleSelection": "BikeSelectionHandler", "CharacterSelection": "CharacterSelectionHandler",
            "GunSelection": "GunSelectionHandler"}[path.rsplit("/", 1)[1]]


def specs(count, kind):
    return obj("Specs", [rect((-600, 60), (500, 500))],
               [obj(f"Spec{i}", [full_rect(), {"type": "Text", "text": f"{kind} {i}", "fontSize": 36}],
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
    paint_buttons = [button(f"Paint{n}", None, [bind(p, "CustmizationScript", "SetTexture", n)],
                            (-420 + (n - 1) * 280, 0), (220, 220),
                            children=[obj("Lock", [rect((70, 70), (60, 60)), {"type": "Image", "color": "#000000"}]),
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
    return panel("VehicleSelection", [handler, custom], color=SEE_THROUGH, children=[
        text("Title", "GARAGE", (0, 460), (800, 90), 56),
        text("Coins", "0", (760, 460), (260, 60)),
        specs(BIKES, "Vehicle"),
        button("Left", "<", [bind(p, comp, "LeftFun")], (-400, -60), (120, 120)),
        button("Right", ">", [bind(p, comp, "RightFun")], (400, -60), (120, 120)),
        button("Select", "SELECT", [bind(p, comp, "SelectVehicle"), show(p, False), show(C + "/MainMenu")],
               (0, -420)),
        button("Customize", "PAINT", [bind(p, "CustmizationScript", "SetPanel")], (400, -420)),
        button("Back", "BACK", back, (-700, -420)),
        lock_panel(p, "", "VehicleUnlock"),
        obj("Paint", [rect((0, 160), (1300, 520)), {"type": "Image", "color": "#000000aa"}], paint_buttons + [
            button("Select", "USE", [bind(p, "CustmizationScript", "SelectBynClicked")], (0, -200)),
            button("Buy", "BUY 2000", [bind(p, "CustmizationScript", "BuyTexture")], (-300, -200), active=False),
            button("WatchVideo", "WATCH VIDEO", [bind(p, "CustmizationScript", "WatchRewardedVideo")], (300, -200),
                   active=False),
            button("FreeUnlock", "FREE IN 5 s", [bind(C + "/AutoReward", "AutoReward", "CustomizeUnlock"),
                                                 show(C + "/AutoReward")], (560, -200), (200, 80)),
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
    return panel("CharacterSelection", [handler], color=SEE_THROUGH, children=[
        text("Title", "CHARACTERS", (0, 460), (800, 90), 56),
        text("Coins", "0", (760, 460), (260, 60)),
        specs(CHARACTERS, "Character"),
        button("Left", "<", [bind(p, comp, "LeftFun")], (-400, -60), (120, 120)),
        button("Right", ">", [bind(p, comp, "RightFun")], (400, -60), (120, 120)),
        button("Select", "SELECT", [bind(p, comp, "SelectVehicle"), show(p, False), show(C + "/MainMenu")],
               (0, -420)),
        button("Back", "BACK", [bind(p, comp, "BackButton"), show(p, False), show(C + "/MainMenu")], (-700, -420)),
        lock_panel(p, "", "CharacterUnlock"),
        obj("Confetti", [full_rect(), {"type": "ParticleSystem"}], active=False),
    ])


def gun_screen():
    p = C + "/GunSelection"
    comp = "GunSelectionHandler"
    handler = {
        "type": comp,
        "buses": [f"Models/Guns/Gun{i}" for i in range(1, GUNS + 1)],
        "specs": [f"{p}/Specs/Spec{i}" for i in range(1, GUNS + 1)],
        "GunNumber": 1,
        "watchVideoBtn": p + "/LockPanel/WatchVideo",
        "price": p + "/LockPanel/Price",
        "totalEarning": p + "/Coins",
        "btnSelect": p + "/Select",
        "Confetti": p + "/Confetti",
        "Loading": p + "/Loading",
    }
    return panel("GunSelection", [handler], color=SEE_THROUGH, children=[
        text("Title", "WEAPONS", (0, 460), (800, 90), 56),
        text("Coins", "0", (760, 460), (260, 60)),
        specs(GUNS, "Gun"),
        button("Left", "<", [bind(p, comp, "LeftFun")], (-400, -60), (120, 120)),
        button("Right", ">", [bind(p, comp, "RightFun")], (400, -60), (120, 120)),
        button("Select", "PLAY", [bind(p, comp, "SelectVehicle")], (0, -420)),
        button("Back", "BACK", [bind(p, comp, "BackButton")], (-700, -420)),
        lock_panel(p, "Win levels to unlock this gun, or watch a video", "GunUnlock"),
        obj("Confetti", [full_rect(), {"type": "ParticleSystem"}], active=False),
        obj("Loading", [full_rect(), {"type": "Image", "color": "#000000dd"}], [text("Text", "LOADING...")],
            active=False),
    ])


def profile():
    p = C + "/Profile"
    return panel("Profile", [{
        "type": "ProfileScript",
        "gold": p + "/Gold", "silver": p + "/Silver", "brozen": p + "/Bronze",
        "p_Name": p + "/Name", "progress": p + "/Progress", "rankText": p + "/Rank",
        "inputField": p + "/NamePanel/Input", "getNamePanel": p + "/NamePanel",
        "progressFiller": p + "/Bar/Fill",
        "ranks": [{"rank": r, "points": pts} for r, pts in RANKS],
    }], [
        text("Name", "Zedadu", (0, 360), (700, 90), 48),
        text("Rank", "", (0, 260), (700, 70), 36),
        text("Gold", "0", (-300, 100)), text("Silver", "0", (0, 100)), text("Bronze", "0", (300, 100)),
        text("Progress", "", (0, -40), (500, 60)),
        obj("Bar", [rect((0, -110), (700, 40)), {"type": "Image"}],
            [obj("Fill", [full_rect(), {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal"}])]),
        button("ChangeName", "CHANGE NAME", [bind(p, "ProfileScript", "OpenNameChange")], (0, -260), (320, 80)),
        button("Close", "CLOSE", [show(p, False)], (-700, -420)),
        obj("NamePanel", [rect((0, 0), (900, 420)), {"type": "Image", "color": "#000000ee"}], [
            text("Question", "What is your name?", (0, 130), (800, 80)),
            obj("Input", [rect((0, 20), (600, 90)), {"type": "Image"},
                          {"type": "InputField", "characterLimit": 16, "textComponent": p + "/NamePanel/Input/Text",
                           "onValueChanged": [bind(p, "ProfileScript", "GetName", dynamic=True)]}],
                [obj("Text", [full_rect(), {"type": "Text", "text": "", "fontSize": 36}])]),
            button("Ok", "OK", [bind(p, "ProfileScript", "SetName")], (0, -130)),
        ], active=False),
    ])


def rate_panel():
    p = C + "/RatePanel"
    stars = [button(f"Star{i + 1}", None, [bind(p, "RateSystem", "starCliked", i + 1)],
                    (-300 + i * 150, 0), (120, 120)) for i in range(5)]
    return panel("RatePanel", [{
        "type": "RateSystem",
        "ClickedStar": sprite("star_on", 120, 120), "UnclickedStar": sprite("star_off", 120, 120),
        "contentText": p + "/RateUsBox/Title", "Stars": p + "/RateUsBox/Stars",
        "RateUsBox": p + "/RateUsBox", "ThanksBox": p + "/ThanksBox", "SubmitButton": p + "/RateUsBox/Submit",
    }], [
        obj("RateUsBox", [rect((0, 0), (1000, 600)), {"type": "Image"}], [
            text("Title", "", (0, 220), (900, 90), 44),
            obj("Stars", [rect((0, 40), (800, 160))], stars),
            button("Submit", "SUBMIT", [bind(p, "RateSystem", "RateUsSubmit")], (0, -180), active=False),
            button("Close", "NOT NOW", [show(p, False)], (-360, -240), (200, 70)),
        ]),
        obj("ThanksBox", [rect((0, 0), (900, 400)), {"type": "Image"}], [
            text("Thanks", "Thank you for your rating!", (0, 60), (800, 90)),
            button("Close", "CLOSE", [show(p + "/ThanksBox", False), show(p + "/RateUsBox"), show(p, False)],
                   (0, -100)),
        ], active=False),
    ])


def daily_reward():
    p = C + "/DailyReward"
    d = p + "/Dialog"
    days = [button(f"Day{i + 1}", f"DAY {i + 1}\n{DAY_REWARD[i]}", [bind(p, "DailyReward", "GetReward")],
                   (-630 + i * 210, 60), (180, 220), interactable=False) for i in range(DAYS)]
    return obj("DailyReward", [full_rect(), {
        "type": "DailyReward", "DailyRewardDilog": d,
        "DaysButton": [f"{d}/Days/Day{i}" for i in range(1, DAYS + 1)],
        "DayReward": DAY_REWARD, "Confinite": d + "/Confetti", "Collect_Sound": p,
    }, {"type": "AudioSource", "playOnAwake": False, "clip": {"type": "AudioClip", "name": "collect", "length": 1.2}}], [
        obj("Dialog", [full_rect(), {"type": "Image", "color": "#000000dd"}], [
            text("Title", "DAILY REWARD", (0, 380), (800, 90), 56),
            obj("Days", [rect((0, 60), (1500, 260))], days),
            button("Claim", "CLAIM", [bind(p, "DailyReward", "GetReward")], (0, -260), (320, 100)),
            button("Close", "LATER", [show(d, False)], (600, -400)),
            obj("Confetti", [full_rect(), {"type": "ParticleSystem"}], active=False),
        ], active=False),
    ])


def auto_reward():
    p = C + "/AutoReward"
    return obj("AutoReward", [rect((0, 0), (700, 360)), {"type": "Image", "color": "#000000ee"},
                              {"type": "AutoReward", "timerText": p + "/Timer"}], [
        text("Offer", "Free unlock: a video starts in", (0, 100), (640, 70)),
        text("Timer", "5", (0, 0), (200, 90), 60),
        button("Close", "NO THANKS", [show(p, False)], (0, -120), (300, 80)),
    ], active=False)


def cp_interstitial():
    p = C + "/CpInterstitial"
    return obj("CpInterstitial", [full_rect(), {"type": "ZelmixInterstatialAd", "InterstatialAd": p + "/Ad"}], [
        obj("Ad", [full_rect(), {"type": "RawImage"},
                   {"type": "Button", "onClick": [bind(p, "ZelmixInterstatialAd", "ClickOnInterStatialAd")]}], [
            button("Close", "X", [bind(p, "ZelmixInterstatialAd", "CloseAd")], (880, 460), (100, 100)),
        ], active=False),
    ], active=False)


def scene():
    canvas = obj("Canvas", [
        full_rect(), {"type": "Canvas", "renderMode": "ScreenSpaceOverlay"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080]},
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
    files[sprites / "level_normal.json"] = sprite("level_normal", 130, 130)
    files[sprites / "level_selected.json"] = sprite("level_selected", 130, 130)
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
