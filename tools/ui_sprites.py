#!/usr/bin/env python3
"""Writes the UI's sprites and the vehicles' paint textures (PNG) with their sprite files:

    data/ui/icons/<name>.png, .json     white icons on transparent (images tint them)
    data/ui/shapes/<name>.png, .json    the rounded button, round touch button, panel, reticle
                                        (and the puzzle level tiles, whose sprite files the
                                        menus generator writes)
    data/textures/paint_<kind><n>_<p>.png   paint p of vehicle n (bike, car)

Every picture is drawn from signed distances (shapes made of circles, boxes, segments and
polygons), with one pixel of soft edge, so the files are the same on every run.

    tools/ui_sprites.py           write the files
    tools/ui_sprites.py --check   exit 1 when a committed picture differs from what it draws
                                  (pixels compared, so another zlib does not matter)
"""
import json
import math
import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import ui_style  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
ICON_SIZE = 64
PAINT_SIZE = 64


# ---- signed distances (negative inside), in pixels of the picture ---------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + radius, abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def segment(ax, ay, bx, by, width):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2
    return d


def polygon(points):
    def d(x, y):
        best, inside = float("inf"), False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def arc(cx, cy, r, width, start, end):
    """A ring from angle `start` to `end` (degrees, counter-clockwise from +x, y down)."""
    def d(x, y):
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        span = (end - start) % 360
        if (a - start) % 360 <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        ends = [(cx + r * math.cos(math.radians(t)), cy - r * math.sin(math.radians(t))) for t in (start, end)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2
    return d


def star_points(cx, cy, outer, inner, points=5):
    out = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(90 + i * 180 / points)
        out.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return out


def gear():
    teeth = [box(32 + 20 * math.cos(math.radians(a)), 32 + 20 * math.sin(math.radians(a)), 5, 5, 1.5)
             for a in range(0, 360, 45)]
    return cut(union(circle(32, 32, 18), *teeth), circle(32, 32, 8))


# ---- the icons (64 x 64, y down) ------------------------------------------------------------

ICONS = {
    "play": polygon([(20, 12), (52, 32), (20, 52)]),
    "back": union(segment(40, 12, 20, 32, 9), segment(20, 32, 40, 52, 9)),
    "next": union(segment(24, 12, 44, 32, 9), segment(44, 32, 24, 52, 9)),
    "lock": union(cut(box(32, 42, 18, 14, 4), circle(32, 40, 4)), arc(32, 26, 11, 6, 0, 180),
                  segment(21, 26, 21, 30, 6), segment(43, 26, 43, 30, 6)),
    "coin": union(ring(32, 32, 24, 5), cut(circle(32, 32, 17), box(32, 32, 3, 10))),
    "pause": union(box(22, 32, 6, 20, 2), box(42, 32, 6, 20, 2)),
    "settings": gear(),
    "sound": union(polygon([(8, 24), (20, 24), (32, 12), (32, 52), (20, 40), (8, 40)]),
                   arc(32, 32, 12, 4, -50, 50), arc(32, 32, 22, 4, -50, 50)),
    "fire": union(box(32, 38, 9, 14, 2), polygon([(23, 25), (32, 6), (41, 25)]), box(32, 56, 12, 3, 1)),
    "aim": union(ring(32, 32, 24, 4), ring(32, 32, 10, 4), segment(32, 2, 32, 18, 4),
                 segment(32, 46, 32, 62, 4), segment(2, 32, 18, 32, 4), segment(46, 32, 62, 32, 4)),
    "reload": union(arc(32, 34, 18, 6, 120, 60), polygon([(38, 6), (54, 18), (36, 26)])),
    "grenade": union(circle(32, 38, 18), box(32, 17, 7, 5, 1), segment(38, 14, 50, 24, 4),
                     ring(24, 12, 5, 3)),
    "knife": union(polygon([(10, 54), (40, 22), (48, 12), (46, 26), (16, 56)]),
                   segment(38, 30, 48, 40, 5), segment(46, 38, 56, 48, 7)),
    "jump": union(polygon([(32, 6), (52, 28), (12, 28)]), box(32, 36, 7, 10), box(32, 56, 22, 3, 1.5)),
    "get_in": union(cut(box(42, 32, 16, 24, 3), box(42, 32, 10, 18, 1)), segment(6, 32, 30, 32, 7),
                    polygon([(24, 20), (38, 32), (24, 44)])),
    "get_out": union(cut(box(22, 32, 16, 24, 3), box(22, 32, 10, 18, 1)), segment(26, 32, 50, 32, 7),
                     polygon([(46, 20), (60, 32), (46, 44)])),
    "star": polygon(star_points(32, 34, 28, 12)),
    "video": union(box(26, 32, 20, 15, 4), polygon([(46, 32), (60, 20), (60, 44)])),
}

# Shapes the style stretches over boxes: the corners read as round at every button size.
SHAPES = {
    "button": (box(32, 32, 31, 31, 14), 64),
    "round": (circle(32, 32, 31), 64),
    "panel": (box(32, 32, 31, 31, 10), 64),
    # The selection mark: a rounded frame that leaves what it marks untouched.
    "frame": (cut(box(32, 32, 31, 31, 14), box(32, 32, 25, 25, 9)), 64),
    # Four short bars with a gap and a dot: the target stays visible at the centre.
    "reticle": (union(segment(32, 4, 32, 22, 4), segment(32, 42, 32, 60, 4), segment(4, 32, 22, 32, 4),
                      segment(42, 32, 60, 32, 4), circle(32, 32, 2.5)), 64),
}


def rows_of(shape, size, pixel):
    """RGBA rows of a picture of `size` pixels: `pixel(d)` gives the (r, g, b, a) of a pixel at
    signed distance d from the shape's edge."""
    return [b"".join(bytes(pixel(shape(x + 0.5, y + 0.5))) for x in range(size)) for y in range(size)]


def draw(shape, size, outline=True):
    """A white shape; with `outline`, a dark edge of 2 pixels so a white icon stays readable
    on a light background as well."""
    def pixel(d):
        cover = max(0.0, min(1.0, 0.5 - d))
        edge = max(0.0, min(1.0, 2.5 - d)) if outline else cover
        alpha = max(cover, edge * 0.55)
        shade = 255 if alpha == 0 else round(255 * cover / alpha)
        return (shade, shade, shade, round(255 * alpha))
    return rows_of(shape, size, pixel)


def tile(selected, size=64):
    """The puzzle level tile in the locked colour; the chosen one has a ring in the selection
    colour (the list swaps the two sprites)."""
    fill = tuple(round(c * 255) for c in ui_style.rgb(ui_style.color("locked")))
    mark = tuple(round(c * 255) for c in ui_style.rgb(ui_style.color("selection")))

    def pixel(d):
        return (mark if selected and d > -6 else fill) + (round(255 * max(0.0, min(1.0, 0.5 - d))),)
    return rows_of(box(32, 32, 31, 31, 12), size, pixel)


def paint(base, pattern, size):
    r, g, b = (round(c * 255) for c in ui_style.rgb(base))
    ar, ag, ab = (round(c * 255) for c in ui_style.rgb(ui_style.PAINT_ACCENT))
    dark = (r * 3 // 5, g * 3 // 5, b * 3 // 5)
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            colour = (r, g, b)
            if pattern == "stripes" and (x + y) % 16 < 4:
                colour = (ar, ag, ab)
            elif pattern == "two_tone" and y >= size // 2:
                colour = dark
            elif pattern == "checks" and ((x // 8) + (y // 8)) % 2:
                colour = dark
            row += bytes(colour + (255,))
        rows.append(bytes(row))
    return rows


# ---- PNG ------------------------------------------------------------------------------------

def png(rows):
    width, height = len(rows[0]) // 4, len(rows)
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, payload):
        return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def png_rows(data):
    """The unfiltered rows of a PNG this tool wrote (filter 0, one IDAT), or None."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        payload = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width = struct.unpack(">I", payload[:4])[0]
        elif kind == b"IDAT":
            idat += payload
        pos += 12 + length
    try:
        raw = zlib.decompress(idat)
    except zlib.error:
        return None
    stride = width * 4 + 1
    return [raw[i + 1:i + stride] for i in range(0, len(raw), stride)]


def sprite_file(name, picture):
    return json.dumps({"type": "Sprite", "name": name,
                       "texture": {"type": "Texture", "name": name, "file": picture}}) + "\n"


def outputs():
    """{path: (kind, content)} with kind "png" (rows) or "text"."""
    files = {}
    for name in ui_style.ICONS:
        files[DATA / "ui" / "icons" / f"{name}.png"] = ("png", draw(ICONS[name], ICON_SIZE))
        files[DATA / "ui" / "icons" / f"{name}.json"] = ("text", sprite_file(name, f"ui/icons/{name}.png"))
    for name, (shape, size) in SHAPES.items():
        files[DATA / "ui" / "shapes" / f"{name}.png"] = ("png", draw(shape, size, outline=name == "reticle"))
        files[DATA / "ui" / "shapes" / f"{name}.json"] = ("text", sprite_file(name, f"ui/shapes/{name}.png"))
    for name, selected in (("level_normal", False), ("level_selected", True)):
        files[DATA / "ui" / "shapes" / f"{name}.png"] = ("png", tile(selected))
    for kind in ("bike", "car"):
        for n, base in enumerate(ui_style.PAINT_BASES, start=1):
            for p, pattern in enumerate(ui_style.PAINT_PATTERNS, start=1):
                files[DATA / "textures" / f"paint_{kind}{n}_{p}.png"] = ("png", paint(base, pattern, PAINT_SIZE))
    return files


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, (kind, content) in outputs().items():
        if check:
            if not path.exists():
                stale.append(path)
            elif kind == "png" and png_rows(path.read_bytes()) != content:
                stale.append(path)
            elif kind == "text" and path.read_text() != content:
                stale.append(path)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        if kind == "png":
            path.write_bytes(png(content))
        else:
            path.write_text(content)
    if stale:
        print("stale generated files (run tools/ui_sprites.py):",
              *(str(p.relative_to(ROOT)) for p in stale), sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
