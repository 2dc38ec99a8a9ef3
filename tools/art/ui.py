"""Icons (128 x 128, centred) and a few plain UI shapes."""

import math
from svg import *

METER_BRAIN, METER_HEART, METER_MORAL = SKY, CORAL, MINT


def brain():
    d = ("M64 26 Q52 14 38 22 Q22 24 22 42 Q10 52 18 68 Q14 86 32 94 Q40 108 56 102 Q62 104 64 100 "
         "Q66 104 72 102 Q88 108 96 94 Q114 86 110 68 Q118 52 106 42 Q106 24 90 22 Q76 14 64 26 Z")
    return [path(d, METER_BRAIN), line(64, 28, 64, 98, color=OUTLINE, width=4),
            path("M36 46 Q46 42 50 52 Q44 62 34 60", None), path("M92 46 Q82 42 78 52 Q84 62 94 60", None),
            path("M34 78 Q46 72 52 84", None), path("M94 78 Q82 72 76 84", None)], "Brain meter icon (sky)."


def heart():
    d = "M64 108 Q18 78 16 50 Q16 24 40 22 Q56 22 64 38 Q72 22 88 22 Q112 24 112 50 Q110 78 64 108 Z"
    return [path(d, METER_HEART), ellipse(40, 44, 10, 6, WHITE, stroke=False, rot=-30, extra='fill-opacity="0.7"')], "Heart meter icon (coral)."


def moral():
    parts = [line(64, 24, 64, 100), line(24, 40, 104, 40),
             path("M14 74 L24 42 L34 74 Z", None, sw=3), path("M94 74 L104 42 L114 74 Z", None, sw=3),
             path("M10 74 Q24 92 38 74 Z", METER_MORAL), path("M90 74 Q104 92 118 74 Z", METER_MORAL),
             rect(40, 98, 48, 14, METER_MORAL, rx=6), circle(64, 24, 8, METER_MORAL)]
    return parts, "Moral meter icon: balance scales (mint)."


def lock():
    return [path("M40 58 L40 42 Q40 18 64 18 Q88 18 88 42 L88 58", None, sw=10),
            path("M40 58 L40 42 Q40 18 64 18 Q88 18 88 42 L88 58", None, stroke="#c9ced8", sw=4),
            rect(26, 56, 76, 58, SUN, rx=12), circle(64, 80, 9, OUTLINE, stroke=False), rect(60, 82, 8, 18, OUTLINE, rx=3, stroke=False)], \
        "Padlock (locked item)."


def video():
    return [rect(14, 30, 78, 68, CORAL, rx=14), poly([(90, 56), (116, 40), (116, 88), (90, 72)], CORAL),
            poly([(42, 46), (42, 82), (70, 64)], WHITE)], "Video camera with a play mark (watch a video)."


def star():
    return [poly(star_points(64, 68, 54, 24), SUN), ellipse(50, 48, 8, 5, WHITE, stroke=False, rot=-30, extra='fill-opacity="0.8"')], "Star."


def home():
    return [poly([(14, 62), (64, 18), (114, 62)], CORAL), rect(28, 56, 72, 56, CREAM),
            rect(54, 76, 22, 36, SKY, rx=4), rect(82, 24, 14, 26, CORAL)], "Home (house)."


def gear():
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 90)
        r = 54 if (i % 4) in (1, 2) else 42
        pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    return [poly(pts, "#9aa3b5"), circle(64, 64, 16, CREAM)], "Gear (options)."


def close():
    return [circle(64, 64, 50, CORAL), line(44, 44, 84, 84, color=WHITE, width=12), line(84, 44, 44, 84, color=WHITE, width=12)], "Close (X on coral)."


def check():
    return [circle(64, 64, 50, MINT), path("M38 66 L56 84 L92 46", None, stroke=WHITE, sw=12)], "Check mark (on mint)."


def play():
    return [circle(64, 64, 50, MINT), poly([(52, 40), (52, 88), (90, 64)], WHITE)], "Play / next (on mint)."


def sparkle_icon():
    return [sparkle(64, 64, 54, fill=SUN), sparkle(100, 24, 16, fill=WHITE)], "Sparkle (premium answers, special gifts, effects)."


def warning():
    return [poly([(64, 12), (120, 112), (8, 112)], SUN), rect(57, 42, 14, 40, OUTLINE, rx=6, stroke=False),
            circle(64, 96, 8, OUTLINE, stroke=False)], "Warning mark (a low meter in the colour-safe mode)."


def album():
    """A photo album, open: two pages, a little picture on each, a heart on the spine."""
    return [path("M14 34 Q40 24 62 34 L62 108 Q40 98 14 108 Z", CREAM),
            path("M66 34 Q88 24 114 34 L114 108 Q88 98 66 108 Z", CREAM),
            rect(22, 44, 32, 26, SKY, rx=4, sw=3), poly([(24, 68), (34, 56), (42, 64), (52, 54), (52, 68)], MINT, stroke=False),
            rect(74, 44, 32, 26, PEACH, rx=4, sw=3), circle(90, 57, 7, SUN, sw=3),
            line(24, 82, 52, 80, width=4), line(76, 80, 104, 82, width=4),
            path("M64 26 C56 14 42 22 50 32 L64 44 L78 32 C86 22 72 14 64 26 Z", CORAL, sw=3)], "Open photo album with a heart (the album of a life)."


ICONS = {"album": album, "brain": brain, "heart": heart, "moral": moral, "lock": lock, "video": video, "star": star, "home": home,
         "gear": gear, "close": close, "check": check, "play": play, "sparkle": sparkle_icon,
         "warning": warning}


def shapes():
    files = {}
    Pen.sw = 6
    files["ui/panel.svg"] = (document(512, 384, group("panel",
                                                      rect(14, 22, 484, 352, OUTLINE, rx=40, stroke=False, extra='fill-opacity="0.2"'),
                                                      rect(8, 8, 484, 352, WHITE, rx=40, extra='fill-opacity="0.95"'))),
                             "Rounded white panel with a soft plum shadow (512 x 384).")
    for name, col, hi in (("button", MINT, "#a6dcc6"), ("button_premium", SUN, "#f9dd85")):
        files[f"ui/{name}.svg"] = (document(400, 140, group(name,
                                                            rect(8, 18, 384, 114, OUTLINE, rx=44, stroke=False, extra='fill-opacity="0.2"'),
                                                            rect(6, 6, 384, 114, col, rx=44),
                                                            rect(30, 18, 336, 34, hi, rx=17, stroke=False))),
                                   f"{'Premium' if 'premium' in name else 'Plain'} button shape, {'sun' if 'premium' in name else 'mint'} (400 x 140).")
    files["ui/meter_frame.svg"] = (document(480, 64, group("meter_frame", rect(4, 4, 472, 56, "#ede8f0", rx=28))),
                                   "Empty meter bar frame (480 x 64); the coloured fill is drawn by the bar.")
    return files


def all_files():
    files = {}
    for name, fn in ICONS.items():
        Pen.sw = 4
        parts, desc = fn()
        files[f"ui/{name}.svg"] = (document(128, 128, group(name, *parts)), desc)
    files.update(shapes())
    return files
