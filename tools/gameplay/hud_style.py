"""Gives the gameplay scene's HUD and panels the UI style (tools/ui_style.py): the frame holds
what the screens are and where their parts sit; this pass gives every part its look, so the
colours and sizes are written once for the menus and the gameplay scene alike.

- Full-screen panels over play are a translucent dark glass (the game stays in view behind
  them); the loading screen is the menus' background; the black screen is the fade and stays.
- Buttons are rounded, coloured by their role (BUTTON_ROLES below), with their labels in the
  role's text colour at the button size; titles and other words take the title and body sizes.
- Numbers on panels get their word ("COINS" under a coin count), the timer gets its number,
  the pause button its icon.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import ui_style  # noqa: E402
from ui_style import BUTTON_SPRITE, PANEL_SPRITE, ROUND_SPRITE, TYPE  # noqa: E402

BUTTON_ROLES = {
    "Resume": "primary", "Next": "primary", "Continue": "primary", "Continue1": "primary",
    "Continue2": "primary", "Accept": "success", "Select": "primary", "Ok": "primary",
    "Decline": "danger", "Menu": "secondary", "Retry": "secondary", "NoThanks": "secondary",
    "NotNow": "secondary", "Skip": "secondary", "Pause": "secondary", "Light": "secondary",
    "AutoFire": "secondary", "GetIn": "primary", "GetOut": "primary",
}
BUTTON_ICONS = {"GetIn": ("get_in", "Get in"), "GetOut": ("get_out", "Get out"), "Next": ("next", None),
                "Resume": ("play", None)}
# A button with an icon and a caption: the icon's room at its left, the narrowest such button.
ICON_ROOM = 64
ICON_BUTTON_WIDTH = 240
# Panels over play: dark enough to read on, light enough that the game stays in view.
GLASS_PANELS = {"Pause", "LevelComplete", "LevelFailed", "Victory", "Reward", "Instructions",
                "FreeModePopUp", "CallUI", "Busted"}


def rgba(role):
    h = ui_style.color(role).lstrip("#")
    values = [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)] + [int(h[6:8], 16) / 255 if len(h) == 8 else 1.0]
    return [round(v, 3) for v in values]


def component(node, kind):
    return next((c for c in node.get("components", []) if c["type"] == kind), None)


def child(node, name):
    return next((c for c in node.get("children", []) if c["name"] == name), None)


def rect(pos, size, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def style_text(node, size, role="text"):
    text = component(node, "Text")
    if text:
        text["fontSize"] = size
        text["color"] = rgba(role)


def style_button(node):
    role = BUTTON_ROLES.get(node["name"], "secondary")
    image = component(node, "Image")
    image["color"] = rgba(role)
    image["sprite"] = ROUND_SPRITE if node["name"] == "Pause" else BUTTON_SPRITE
    label = child(node, "Label")
    if label:
        style_text(label, TYPE["button"], ui_style.TEXT_ON[role])
        component(label, "Text")["fontStyle"] = "Bold"  # captions bold, as on the menus
    picture, caption = BUTTON_ICONS.get(node["name"], (None, None))
    if node["name"] == "Pause" and label:
        # The pause icon in place of the "II" caption; the caption stays for readers of the tree.
        component(label, "Text")["text"] = ""
        node.setdefault("children", []).append(icon("Icon", "pause", (0, 0), 72))
    elif picture and label:
        if caption:
            component(label, "Text")["text"] = caption
        # The icon at the left, the caption in the room right of it; a button too narrow for
        # both grows towards the screen's middle, so its outer edge stays where it was.
        box = component(node, "RectTransform")
        width = max(box["sizeDelta"][0], ICON_BUTTON_WIDTH)
        x = box["anchoredPosition"][0]
        box["anchoredPosition"][0] = x - (width - box["sizeDelta"][0]) / 2 * (1 if x > 0 else -1 if x < 0 else 0)
        box["sizeDelta"][0] = width
        words = component(label, "RectTransform")
        words["anchoredPosition"] = [ICON_ROOM / 2, 0]
        words["sizeDelta"] = [width - ICON_ROOM - 16, words["sizeDelta"][1]]
        node["children"].append(icon("Icon", picture, (-width / 2 + 34, 0), 44, ui_style.TEXT_ON[role]))


def icon(name, picture, pos, size, role="text"):
    return {"name": name, "components": [rect(pos, (size, size)),
                                         {"type": "Image", "sprite": ui_style.icon_sprite(picture),
                                          "color": rgba(role), "raycastTarget": False}]}


def word(name, value, pos, size=(400, 44)):
    return {"name": name, "components": [rect(pos, size), {"type": "Text", "text": value, "fontSize": TYPE["small"],
                                                           "color": rgba("text_muted"), "alignment": "MiddleCenter"}]}


DESKTOP_CONTROLS = ("Move and drive: W A S D or the arrows    Look: mouse    Fire: left button    Aim: right button\n"
                    "Reload: R   Grenade: G   Knife: V   Jump (brake when driving): Space   Reverse: X   Crouch: C   Pause: Esc")
TOUCH_CONTROLS = ("Move and drive: the stick at the bottom left    Pause: the button at the top right\n"
                  "Fire, Aim, Reload, Grenade, Knife, Jump; Brake and Reverse when driving: the round buttons at the bottom right")


def controls(pos, always):
    """The controls box (ControlsHelp picks the desktop or the touch words)."""
    words = [{"name": name, "components": [rect((0, 0), (1460, 100)), {
        "type": "Text", "text": value, "fontSize": TYPE["small"] + 2, "color": rgba("text"),
        "alignment": "MiddleCenter", "raycastTarget": False}]} for name, value in
        (("Desktop", DESKTOP_CONTROLS), ("Touch", TOUCH_CONTROLS))]
    return {"name": "Controls", "components": [
        rect(pos, (1500, 110)), {"type": "Image", "sprite": PANEL_SPRITE, "color": rgba("panel"), "raycastTarget": False},
        {"type": "ControlsHelp", "always": always}], "children": words}


def anchor_to_edges(node, below_strip=30):
    """Moves a HUD part from the centre to the nearest edges, at the distance it had from them
    at 16:9, so it stays in view on wider and squarer screens; parts at the top move a little
    further down, below the banner strip."""
    box = component(node, "RectTransform")
    x, y = box["anchoredPosition"]
    ax = 1 if x > 300 else 0 if x < -300 else 0.5
    ay = 1 if y > 0 else 0
    box["anchorMin"] = box["anchorMax"] = [ax, ay]
    box["anchoredPosition"] = [x - 960 if ax == 1 else x + 960 if ax == 0 else x,
                               y - 540 - below_strip if ay == 1 else y + 540]


def plate_behind(parent, name, width=None):
    """A dark plate under a HUD label (a sibling drawn before it), so its words read over any
    part of the city."""
    label = child(parent, name)
    box = dict(component(label, "RectTransform"))
    if width:
        box["sizeDelta"] = [width, box["sizeDelta"][1]]
    plate = {"name": name + "Plate", "components": [
        box, {"type": "Image", "sprite": BUTTON_SPRITE, "color": rgba("touch"), "raycastTarget": False}]}
    parent["children"].insert(parent["children"].index(label), plate)


def mini_map_frame():
    """The frame of the mini-map at the top left; its picture (a raw image) is drawn into by
    the mini-map."""
    return {"name": "MiniMap", "components": [
        rect((180, -420), (280, 280), (0, 1)),
        {"type": "Image", "sprite": ui_style.FRAME_SPRITE, "color": rgba("secondary"), "raycastTarget": False}],
        "children": [{"name": "Picture", "components": [rect((0, 0), (250, 250)),
                                                       {"type": "RawImage", "texture": "textures/minimap.json",
                                                        "raycastTarget": False}]}]}


def walk(node):
    for c in node.get("children", []):
        if component(c, "Button") or component(c, "Toggle"):
            style_button(c)  # its caption and icon take the button's own text colour
            continue
        elif c["name"] in ("Title", "Heading") and component(c, "Text"):
            style_text(c, TYPE["heading"])
        elif c["name"] == "Coins" and component(c, "Text"):
            style_text(c, TYPE["number"], "reward")
            c.setdefault("children", []).append(word("Word", "COINS", (0, -50)))
        elif component(c, "Text") and c["name"] not in ("Timer",):
            text = component(c, "Text")
            text["color"] = rgba("text")
        walk(c)


def apply(scene):
    panels = next(o for o in scene["objects"] if o["name"] == "Panels")
    hud = next(o for o in scene["objects"] if o["name"] == "HUD")
    for panel in panels["children"]:
        image = component(panel, "Image")
        if panel["name"] in GLASS_PANELS and image:
            image["color"] = rgba("panel_glass")
        elif panel["name"] == "Loading" and image:
            image["color"] = rgba("background")
    walk(panels)
    walk(hud)
    for canvas in (hud, panels):  # the whole 1920 x 1080 reference stays on screen
        component(canvas, "CanvasScaler")["screenMatchMode"] = "Expand"
    for group in ("Controls", "Weapons", "FreeModeHud"):
        for part in child(hud, group)["children"]:
            anchor_to_edges(part)
    # Getting in and out at the bottom's middle, between the stick and the fire buttons.
    for name, x in (("GetIn", -140), ("GetOut", 140)):
        box = component(child(child(hud, "Weapons"), name), "RectTransform")
        box.update({"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [x, 90]})
    child(hud, "FreeModeHud")["children"].append(mini_map_frame())
    plate_behind(child(hud, "Controls"), "LevelNo", 300)
    plate_behind(child(hud, "FreeModeHud"), "Hint", 360)
    # The black screen hides the level's first moments behind the panels, not in front of
    # them: a briefing that opens at once (and stops time, so the black screen's timed end
    # waits) is read over it.
    black = child(panels, "BlackScreen")
    panels["children"].remove(black)
    panels["children"].insert(0, black)
    reward = child(child(panels, "Reward"), "Timer")
    style_text(reward, 96, "reward")
    # The timer on a plate of its own: minutes and seconds over a thin bar on its track.
    timer = child(child(hud, "Controls"), "Timer")
    bar = component(child(timer, "Bar"), "RectTransform")
    bar.update({"anchoredPosition": [0, -28], "sizeDelta": [380, 14]})
    timer["children"].append({"name": "Seconds", "components": [
        rect((0, 16), (240, 52)), {"type": "Text", "text": "", "fontSize": TYPE["number"], "color": rgba("reward"),
                                   "alignment": "MiddleCenter"}]})
    timer["children"][:0] = [
        {"name": "Plate", "components": [rect((0, 0), (420, 100)), {
            "type": "Image", "sprite": BUTTON_SPRITE, "color": rgba("touch"), "raycastTarget": False}]},
        {"name": "Track", "components": [rect((0, -28), (380, 14)), {
            "type": "Image", "color": rgba("background")[:3] + [0.9], "raycastTarget": False}]}]
    instructions = child(panels, "Instructions")
    component(child(instructions, "TitleBar"), "Image").update({"color": rgba("primary"), "sprite": PANEL_SPRITE})
    style_text(child(instructions, "Text"), TYPE["body"] + 6)
    instructions["children"].append(controls((0, -170), False))
    child(panels, "Pause")["children"].append(controls((0, -380), True))
    level_no = child(child(hud, "Controls"), "LevelNo")
    style_text(level_no, TYPE["number"])
    health_bars(scene)
    for root in scene["objects"]:
        style_sticks(root)
    puzzle_hud(scene)


def set_active(target, on):
    return {"target": target, "component": "GameObject", "method": "SetActive", "argument": on}


def puzzle_hud(scene):
    """Mode 8's HUD: the level's time and the count of moves over the board; the on-foot parts
    (health, auto fire, the light) are switched off when the puzzle starts. The puzzle itself
    is lifted above the city, so its camera's slab holds the board and nothing else."""
    controls = child(next(o for o in scene["objects"] if o["name"] == "HUD"), "Controls")
    moves = {"name": "Moves", "active": False, "components": [rect((260, -170), (240, 110), (0, 1))], "children": [
        {"name": "Plate", "components": [rect((0, 0), (240, 110)), {
            "type": "Image", "sprite": BUTTON_SPRITE, "color": rgba("touch"), "raycastTarget": False}]},
        {"name": "Count", "components": [rect((0, 14), (240, 60)), {
            "type": "Text", "text": "0", "fontSize": TYPE["number"], "color": rgba("text"), "alignment": "MiddleCenter"}]},
        {"name": "Word", "components": [rect((0, -34), (240, 36)), {
            "type": "Text", "text": "MOVES", "fontSize": TYPE["small"], "color": rgba("text_muted"),
            "alignment": "MiddleCenter"}]}]}
    controls["children"].append(moves)
    levels = next(o for o in scene["objects"] if o["name"] == "Levels")
    puzzle = child(child(levels, "Mode8"), "Puzzle")
    puzzle["position"] = [0, 400, 0]
    start = next(o for o in puzzle["overrides"] if o["type"] == "LevelStartCalls")["fields"]["onStart"]
    start += [set_active("HUD/Controls/" + name, False) for name in ("HealthBarTrack", "HealthBar", "AutoFire", "Light")]
    start.append(set_active("HUD/Controls/Moves", True))
    puzzle["overrides"].append({"path": "", "type": "GameManagerPuzzle",
                                "fields": {"movesText": "HUD/Controls/Moves/Count"}})


def health_bars(scene):
    """The player's bar on a dark track; the bar over an enemy framed by its dark back, its fill
    (which empties from the right as the enemy is hurt) inset so the frame shows all round."""
    controls = child(next(o for o in scene["objects"] if o["name"] == "HUD"), "Controls")
    bar = child(controls, "HealthBar")
    track = {"name": "HealthBarTrack", "components": [
        dict(component(bar, "RectTransform"), sizeDelta=[516, 56]),
        {"type": "Image", "sprite": BUTTON_SPRITE, "color": rgba("touch"), "raycastTarget": False}]}
    controls["children"].insert(controls["children"].index(bar), track)
    component(bar, "Image")["color"] = rgba("danger")
    enemy = child(next(o for o in scene["objects"] if o["name"] == "Templates"), "EnemyHealthBar")
    back, fill = child(enemy, "Back"), child(enemy, "Fill")
    component(back, "RectTransform")["sizeDelta"] = [112, 22]
    component(back, "Image")["color"] = rgba("background")[:3] + [0.9]
    component(fill, "RectTransform")["sizeDelta"] = [104, 14]
    component(fill, "Image").update({"color": [0.91, 0.26, 0.2, 1.0], "imageType": "Filled",
                                     "fillMethod": "Horizontal"})


def style_sticks(node):
    """Every touch stick of the scene (the vehicles' and the city cars') round on the touch
    colour, its words in the text colour below its middle, as the walking stick is drawn."""
    if component(node, "FpsTouchJoystick"):
        component(node, "Image").update({"sprite": ROUND_SPRITE, "color": rgba("touch")})
        for words in node.get("children", []):
            if component(words, "Text"):
                component(words, "Text").update({"color": rgba("text"), "fontSize": TYPE["small"]})
    for c in node.get("children", []):
        style_sticks(c)
