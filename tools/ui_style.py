"""The look of every 2D screen, in one place: the palette by role, the type sizes at the
1920 x 1080 reference of the canvases (1280 x 720 windows show them at two thirds), the button
kinds and the sprites drawn by tools/ui_sprites.py. The menus generator (tools/menus_scene.py)
and the gameplay scene generator (tools/gameplay/make_scene.py) take their colours and sizes
from here; docs/ui-style.md explains the choices.

Every text colour is chosen against the surface it sits on so that the contrast is at least
4.5:1 (`contrast()` below; `python3 tools/ui_style.py` prints the table)."""

# ---- palette by role ------------------------------------------------------------------------

PALETTE = {
    "background": "#101826",     # full-screen menu backdrops
    "panel": "#1d2a3d",          # dialogs and boxes on a backdrop
    "panel_glass": "#101826d9",  # dialogs over play (the game shows faintly through)
    "dim": "#000000b3",          # darkens the screen behind a modal dialog
    "primary": "#5b9cf5",        # the one main action of a screen (Play, Select, Claim)
    "secondary": "#36465e",      # every other action (Back, Later, Profile)
    "locked": "#4b515b",         # what cannot be used yet
    "reward": "#f2b01e",         # coins, rewards, the claimable day, stars
    "danger": "#c0392b",         # leaving, failing, declining
    "success": "#16733f",        # level complete, accept
    "text": "#f5f7fa",           # words on dark surfaces
    "text_muted": "#b9c4d4",     # secondary words on dark surfaces
    "text_dark": "#15181d",      # words on the light surfaces (reward, primary)
    "selection": "#ffd43b",      # the frame around a chosen item
    "touch": "#101826a6",        # touch controls over play
    "ad_strip": "#f4f4f4",       # the simulated banner's strip (drawn by the front end)
}

# Text colour for each surface role.
TEXT_ON = {
    "background": "text", "panel": "text", "panel_glass": "text", "dim": "text",
    "primary": "text_dark", "secondary": "text", "locked": "text", "danger": "text",
    "success": "text", "reward": "text_dark", "touch": "text",
}

# ---- type sizes (canvas units at the 1920 x 1080 reference) ---------------------------------

TYPE = {
    "title": 64,      # a screen's name
    "heading": 44,    # a dialog's question or a panel's name
    "button": 34,     # button labels
    "body": 30,       # sentences, prices, lock reasons
    "number": 40,     # coin balance, timer, level numbers
    "small": 24,      # captions (a mode's progress, a day's reward)
}

# ---- buttons --------------------------------------------------------------------------------

# Sprites written by tools/ui_sprites.py (data/ui/...). Rounded shapes are drawn stretched, so
# their corners are wide enough to read at every button size.
SPRITE_DIR = "ui"
BUTTON_SPRITE = "ui/shapes/button.json"
ROUND_SPRITE = "ui/shapes/round.json"
PANEL_SPRITE = "ui/shapes/panel.json"
RETICLE_SPRITE = "ui/shapes/reticle.json"
FRAME_SPRITE = "ui/shapes/frame.json"

ICONS = ["play", "back", "next", "lock", "coin", "pause", "settings", "sound", "fire", "aim",
         "reload", "grenade", "knife", "jump", "get_in", "get_out", "star", "video"]

# Paint colours of the vehicles' paint textures (data/textures/paint_<kind><n>_<p>.png): one
# base colour per vehicle, the four paints are that base in four patterns.
PAINT_BASES = ["#c0392b", "#2980b9", "#27ae60", "#f39c12", "#8e44ad"]
PAINT_PATTERNS = ["plain", "stripes", "two_tone", "checks"]
PAINT_ACCENT = "#f5f7fa"


def icon_sprite(name):
    return f"ui/icons/{name}.json"


def color(role):
    return PALETTE[role]


def text_color(surface):
    return PALETTE[TEXT_ON[surface]]


# ---- contrast (WCAG relative luminance) -----------------------------------------------------

def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def luminance(hex_colour):
    def channel(c):
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb(hex_colour))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


if __name__ == "__main__":
    for surface, text in TEXT_ON.items():
        bg = PALETTE[surface][:7]
        print(f"{surface:12} {bg}  {text:10} {PALETTE[text]}  {contrast(bg, PALETTE[text]):.2f}:1")
