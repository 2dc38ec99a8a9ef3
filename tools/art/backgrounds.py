"""Backgrounds for rooms and stages: 1080 x 1920, top-left anchor.

The middle of each stage (about x 200..880, y 1300..1900) is kept calm so the child and the
mother read clearly in front of it.
"""

import math
from svg import *

W, H = 1080, 1920
SW = 12
ROOM_WALL = (0, 0, 1080, 1240)  # the baby room's wall area, where the wallpaper tile is laid
WOOD, WOOD_DARK = "#d9a878", "#c08e60"


def planks(y0, y1, col, seam, step=120):
    out = [rect(-10, y0, W + 20, y1 - y0 + 10, col, stroke=False)]
    y = y0 + step
    row = 0
    while y < y1:
        out.append(line(0, y, W, y, color=seam, width=6))
        y += step
    y = y0
    while y < y1:
        off = 180 if row % 2 else 0
        for x in range(off + 120, W, 360):
            out.append(line(x, y + 8, x, min(y + step - 8, y1), color=seam, width=6))
        y += step
        row += 1
    out.append(line(0, y0, W, y0))
    return out


def skirting(y):
    return [rect(-10, y, W + 20, 50, WHITE)]


def window(x, y, w, h, sky, curtains=None, night=False):
    out = []
    out.append(rect(x, y, w, h, sky, rx=18))
    if night:
        out.append(path(f"M{x + w * 0.7} {y + h * 0.18} A60 60 0 1 0 {x + w * 0.78} {y + h * 0.42} A48 48 0 0 1 {x + w * 0.7} {y + h * 0.18} Z", "#fbe9a0"))
        for sx, sy, r in ((0.2, 0.2, 14), (0.35, 0.55, 10), (0.15, 0.7, 12), (0.55, 0.3, 9), (0.6, 0.75, 14)):
            out.append(sparkle(x + w * sx, y + h * sy, r * 2, fill="#fbe9a0", stroke=False))
    else:
        out += [ellipse(x + w * 0.3, y + h * 0.3, 70, 34, WHITE, stroke=False), ellipse(x + w * 0.4, y + h * 0.26, 60, 40, WHITE, stroke=False),
                ellipse(x + w * 0.72, y + h * 0.62, 60, 26, WHITE, stroke=False)]
    out += [rect(x, y, w, h, None, rx=18), line(x + w / 2, y, x + w / 2, y + h), line(x, y + h / 2, x + w, y + h / 2),
            rect(x - 24, y + h, w + 48, 28, WHITE, rx=10)]
    if curtains:
        out += [path(f"M{x - 60} {y - 30} L{x + w * 0.22} {y - 30} Q{x + w * 0.1} {y + h * 0.5} {x + w * 0.18} {y + h + 40} L{x - 60} {y + h + 40} Z", curtains),
                path(f"M{x + w + 60} {y - 30} L{x + w * 0.78} {y - 30} Q{x + w * 0.9} {y + h * 0.5} {x + w * 0.82} {y + h + 40} L{x + w + 60} {y + h + 40} Z", curtains),
                rect(x - 90, y - 50, w + 180, 26, WOOD_DARK, rx=13)]
    return out


def frame(x, y, w, h, fill, inner):
    return [rect(x, y, w, h, WOOD, rx=8), rect(x + 18, y + 18, w - 36, h - 36, fill)] + inner


def baby_room():
    parts = [group("wall", rect(*ROOM_WALL, CREAM, stroke=False)),
             group("skirting", *skirting(1240)),
             group("floor", *planks(1290, H + 10, WOOD, WOOD_DARK))]
    return parts, ("Baby room: plain cream wall area x 0..1080, y 0..1240 (lay the wallpaper tile over exactly this "
                   "rectangle), white skirting board y 1240..1290, wooden plank floor below.")


def baby_room_wall():
    """What hangs on the baby room's wall, over whichever wallpaper is laid: a curtained window
    on the left and two framed pictures on the right, in the band of wall the overview shows
    (y 650..1100) inside the overview's width (x 110..970), clear of the clock (x 470..650) and above
    the furniture."""
    pictures = [*frame(700, 690, 160, 130, "#e3f3fb", [circle(748, 738, 18, SUN, stroke=False),
                                                     poly([(722, 802), (778, 754), (840, 802)], MINT, stroke=False)]),
                *frame(790, 860, 120, 150, LILAC, [poly(star_points(850, 935, 32, 14), SUN, sw=5)])]
    return [group("window", *window(190, 700, 220, 290, "#bfe3f5", curtains=BLUSH)), group("pictures", *pictures)]


def nursery():
    wall = [rect(0, 0, W, 1250, "#f3eaf8", stroke=False)]
    for i in range(0, 12):
        for j in range(0, 12):
            if (i + j) % 2 == 0:
                wall.append(sparkle(60 + i * 90, 60 + j * 100, 10, fill="#e3d2ee", stroke=False))
    mobile = [line(540, 0, 540, 160, width=6), line(400, 160, 680, 160, width=8)]
    for x, c in ((410, SUN), (540, SKY), (670, CORAL)):
        mobile += [line(x, 160, x, 250, width=4), poly(star_points(x, 280, 40, 18), c, sw=6)]
    shelf = [rect(80, 760, 300, 26, WOOD, rx=8), rect(100, 690, 70, 70, CORAL, rx=8), rect(180, 700, 60, 60, SKY, rx=8),
             rect(250, 676, 84, 84, SUN, rx=8), circle(292, 718, 16, WHITE, stroke=False)]
    parts = [group("wall", *wall), group("window", *window(640, 420, 320, 420, "#bfe3f5", curtains=BLUSH)),
             group("mobile", *mobile), group("shelf", *shelf), group("skirting", *skirting(1250)),
             group("floor", *planks(1300, H + 10, "#e8c9a0", "#d3b083"), ellipse(540, 1640, 420, 150, "#c9e7da"),
                   ellipse(540, 1640, 320, 110, "#b3dcc9", stroke=False))]
    return parts, "Nursery stage: pale lilac wall with twinkles, curtained window, star mobile, toy shelf, mint rug."


def kitchen():
    parts = [rect(0, 0, W, 1300, "#fdf3e1", stroke=False)]
    # The tiles run up behind the cabinets, so the wide view (its top near y 550) shows tiled
    # wall, not a bare band of cream; a shelf of jars hangs between the cabinets.
    tiles = [rect(0, 400, W, 740, "#e7f4ee", stroke=False)]
    for x in range(0, W + 1, 90):
        tiles.append(line(x, 400, x, 1140, color="#cbe6da", width=5))
    for y in range(400, 1141, 90):
        tiles.append(line(0, y, W, y, color="#cbe6da", width=5))
    tiles += [rect(400, 640, 280, 22, WOOD, rx=8),
              rect(420, 570, 56, 70, SKY, rx=12), rect(424, 556, 48, 18, WHITE, rx=6),
              rect(500, 584, 60, 56, CORAL, rx=12), rect(504, 570, 52, 18, WHITE, rx=6),
              rect(584, 560, 50, 80, SUN, rx=12), rect(588, 546, 42, 18, WHITE, rx=6)]
    upper = [rect(40, 200, 340, 320, WHITE, rx=16), line(210, 200, 210, 520), circle(190, 470, 10, OUTLINE, stroke=False), circle(230, 470, 10, OUTLINE, stroke=False),
             rect(700, 200, 340, 320, WHITE, rx=16), line(870, 200, 870, 520), circle(850, 470, 10, OUTLINE, stroke=False), circle(890, 470, 10, OUTLINE, stroke=False)]
    counter = [rect(0, 1140, W, 60, "#c9ced8"), rect(0, 1200, W, 220, WHITE),
               rect(120, 1230, 260, 160, "#ededed", rx=10), rect(150, 1260, 200, 100, "#3d3650", rx=8)]
    for x in range(500, 1080, 200):
        counter += [rect(x, 1230, 180, 160, WHITE, rx=10), circle(x + 150, 1310, 9, OUTLINE, stroke=False)]
    stove = [rect(130, 1120, 90, 22, "#3d3650", rx=8, stroke=False), rect(260, 1120, 90, 22, "#3d3650", rx=8, stroke=False),
             path("M460 1000 L460 1140 M460 1000 Q460 960 500 960 Q540 960 540 1000", None, stroke="#8a8698", sw=14),
             rect(400, 1120, 180, 24, "#8a8698", rx=10)]
    pot = [rect(140, 1040, 120, 84, CORAL, rx=18), rect(120, 1030, 160, 24, CORAL, rx=12), circle(200, 1022, 10, OUTLINE, stroke=False)]
    plant = [rect(900, 1060, 80, 80, CORAL, rx=12), ellipse(920, 1020, 22, 50, MINT, rot=-20), ellipse(960, 1020, 22, 50, MINT, rot=20), ellipse(940, 1000, 22, 56, "#5fae8e")]
    floor = [rect(0, 1420, W, 520, "#f7e3c6", stroke=False)]
    for i in range(12):
        for j in range(6):
            if (i + j) % 2 == 0:
                floor.append(rect(i * 90, 1420 + j * 90, 90, 90, "#efd0a6", stroke=False))
    floor.append(line(0, 1420, W, 1420))
    parts += [group("tiles", *tiles), group("window", *window(430, 180, 220, 300, "#bfe3f5", curtains=None)),
              group("cabinets", *upper), group("counter", *counter), group("stove", *stove, *pot), group("plant", *plant),
              group("floor", *floor)]
    return parts, "Kitchen stage: tiled wall, window, upper cabinets, counter with stove and sink, plant, checked floor."


def tree(x, y, s, leaf):
    return [rect(x - 22 * s, y - 40 * s, 44 * s, 200 * s, "#a8714d", rx=12),
            circle(x, y - 110 * s, 110 * s, leaf), circle(x - 80 * s, y - 50 * s, 70 * s, leaf), circle(x + 80 * s, y - 50 * s, 70 * s, leaf)]


def park():
    parts = [gradient("park_sky", "#9fd0f0", "#e3f3fb"), rect(0, 0, W, 1200, "url(#park_sky)", stroke=False),
             group("sun", circle(880, 230, 110, SUN, stroke=False), circle(880, 230, 150, SUN, stroke=False, extra='fill-opacity="0.3"')),
             group("clouds", ellipse(250, 300, 160, 60, WHITE, stroke=False), ellipse(330, 260, 110, 70, WHITE, stroke=False),
                   ellipse(600, 480, 130, 44, WHITE, stroke=False), ellipse(660, 452, 80, 50, WHITE, stroke=False)),
             group("hills", ellipse(200, 1180, 520, 260, "#a6dcc6"), ellipse(880, 1200, 560, 300, "#93d1b6")),
             group("trees", *tree(160, 1080, 1.0, "#5fae6e"), *tree(930, 1100, 1.2, "#6cbb7a")),
             group("grass", rect(-10, 1150, W + 20, 800, "#8fd19e")),
             group("path", path("M420 1920 Q500 1500 520 1150 L560 1150 Q620 1500 760 1920 Z", "#f3ddb8")),
             group("bench", rect(720, 1230, 260, 30, WOOD, rx=8), rect(720, 1180, 260, 30, WOOD, rx=8),
                   rect(740, 1260, 18, 70, "#5b5370"), rect(940, 1260, 18, 70, "#5b5370"))]
    flowers = []
    for x, y, c in ((120, 1500, CORAL), (230, 1700, SUN), (90, 1820, LILAC), (960, 1560, SUN), (880, 1760, CORAL), (1010, 1860, LILAC)):
        for k in range(5):
            a = math.radians(k * 72)
            flowers.append(circle(x + 18 * math.cos(a), y + 18 * math.sin(a), 14, c, sw=4))
        flowers.append(circle(x, y, 10, WHITE, sw=4))
    parts.append(group("flowers", *flowers))
    return parts, "Park stage: sky with sun and clouds, green hills, trees, a bench, a sandy path and flowers."


def living_room():
    parts = [rect(0, 0, W, 1260, "#fde9dc", stroke=False),
             group("window", *window(80, 300, 300, 420, "#bfe3f5", curtains=SKY)),
             group("pictures", *frame(560, 260, 200, 160, "#e3f3fb", [circle(620, 320, 26, SUN, stroke=False), poly([(578, 402), (650, 330), (742, 402)], MINT, stroke=False)]),
                   *frame(800, 300, 160, 200, LILAC, [circle(880, 400, 44, CORAL, stroke=False)])),
             group("lamp", rect(940, 700, 16, 560, "#5b5370"), path("M880 700 L1016 700 L980 580 L916 580 Z", SUN), ellipse(948, 1260, 60, 14, "#5b5370")),
             group("sofa", rect(170, 920, 740, 220, "#6fa8dc", rx=50), rect(120, 1000, 120, 220, "#5d95c9", rx=40), rect(840, 1000, 120, 220, "#5d95c9", rx=40),
                   rect(240, 1060, 300, 120, "#8fbce6", rx=30), rect(540, 1060, 300, 120, "#8fbce6", rx=30),
                   rect(290, 960, 120, 100, CORAL, rx=24), rect(180, 1220, 30, 40, "#5b5370"), rect(870, 1220, 30, 40, "#5b5370")),
             group("plant", rect(40, 1120, 100, 140, CORAL, rx=16), ellipse(60, 1060, 26, 70, MINT, rot=-25), ellipse(120, 1060, 26, 70, MINT, rot=25), ellipse(90, 1030, 26, 80, "#5fae8e")),
             group("skirting", *skirting(1260)),
             group("floor", *planks(1310, H + 10, "#cf9d6e", "#b9875a"), ellipse(540, 1650, 460, 170, "#f4c542", extra='fill-opacity="0.8"'),
                   ellipse(540, 1650, 360, 120, None, stroke="#fff4e6", sw=10))]
    return parts, "Living room stage: window with curtains, sofa with cushions, framed pictures, floor lamp, plant, round rug."


def bedroom_night():
    parts = [rect(0, 0, W, 1260, "#3b3f6b", stroke=False),
             group("window", *window(600, 260, 360, 440, "#23264a", curtains="#5b5370", night=True)),
             # The bedside table stands in the corner, clear of where the mother stands (x 110..300),
             # so its lamp never sits at her head.
             group("lamp_glow", circle(52, 900, 200, SUN, stroke=False, extra='fill-opacity="0.18"'),
                   circle(52, 900, 120, SUN, stroke=False, extra='fill-opacity="0.25"')),
             group("night_table", rect(-40, 1040, 150, 220, WOOD_DARK, rx=14), rect(-10, 1090, 90, 60, WOOD, rx=8),
                   rect(38, 930, 28, 110, "#8a8698"), path("M-8 940 L112 940 L86 850 L18 850 Z", "#fbe9a0")),
             group("bed", rect(360, 880, 40, 380, WOOD_DARK, rx=12), rect(380, 1020, 700, 220, WOOD, rx=20),
                   rect(400, 970, 200, 80, WHITE, rx=30), path("M560 990 Q800 960 1090 990 L1090 1160 Q800 1180 560 1160 Z", LILAC)),
             group("skirting", rect(-10, 1260, W + 20, 50, "#5b5370")),
             group("floor", *planks(1310, H + 10, "#6e5a6e", "#5b4a5c"), ellipse(540, 1660, 440, 150, "#4a5fa8", extra='fill-opacity="0.9"'))]
    return parts, "Bedroom at night: dark blue wall, window with moon and stars, glowing bedside lamp, bed, dark floor and rug."


def birthday_party():
    parts = [rect(0, 0, W, 1260, "#fde3e3", stroke=False)]
    bunting = [path("M-20 180 Q540 340 1100 180", None, sw=8)]
    cols = [CORAL, SUN, MINT, SKY, LILAC]
    for i in range(11):
        t = (i + 0.5) / 11
        x = -20 + 1120 * t
        y = 180 + 4 * 160 * t * (1 - t)
        bunting.append(poly([(x - 40, y - 6), (x + 40, y - 6), (x, y + 80)], cols[i % 5], sw=6))
    balloons = []
    for x, y, c in ((130, 520, CORAL), (250, 440, SKY), (860, 460, SUN), (980, 560, LILAC), (190, 680, MINT)):
        balloons += [path(f"M{x} {y + 90} Q{x - 30} {y + 250} {x + 10} {y + 420}", None, sw=5),
                     ellipse(x, y, 70, 90, c), poly([(x - 12, y + 96), (x + 12, y + 96), (x, y + 82)], c, sw=5),
                     ellipse(x - 24, y - 30, 14, 24, WHITE, stroke=False, rot=20, extra='fill-opacity="0.6"')]
    # The cake is a prop of the staging, with one candle per year (props/cake.svg, props/candle.svg).
    table = [rect(260, 1060, 560, 40, WHITE, rx=10), path("M270 1100 L810 1100 L790 1240 L290 1240 Z", MINT)]
    presents = [rect(830, 1120, 160, 140, SKY, rx=10), rect(900, 1120, 20, 140, SUN, stroke=False), rect(100, 1150, 140, 110, LILAC, rx=10),
                rect(160, 1150, 20, 110, SUN, stroke=False)]
    confetti = []
    for i in range(60):
        x, y = (i * 379) % W, 300 + (i * 617) % 900
        confetti.append(rect(x, y, 18, 10, cols[i % 5], stroke=False, rot=((i * 47) % 180, x + 9, y + 5)))
    parts += [group("confetti", *confetti), group("bunting", *bunting), group("balloons", *balloons),
              group("table", *table), group("presents", *presents), group("skirting", *skirting(1260)),
              group("floor", *planks(1310, H + 10, WOOD, WOOD_DARK))]
    return parts, "Birthday party stage: bunting, balloons, confetti, a party table (the cake is staged as a prop), presents."


def gift_selection():
    parts = [rect(0, 0, W, H, "#c58fd6", stroke=False)]
    rays = []
    cx, cy = 540, 900
    for k in range(16):
        a0, a1 = math.radians(k * 22.5), math.radians(k * 22.5 + 11.25)
        rays.append(poly([(cx, cy), (cx + 2200 * math.cos(a0), cy + 2200 * math.sin(a0)), (cx + 2200 * math.cos(a1), cy + 2200 * math.sin(a1))],
                         "#d6a8e4", stroke=False))
    glow = [circle(cx, cy, 460, SUN, stroke=False, extra='fill-opacity="0.18"'), circle(cx, cy, 300, SUN, stroke=False, extra='fill-opacity="0.22"')]
    cols = [CORAL, SUN, MINT, SKY, WHITE]
    confetti = []
    for i in range(70):
        x, y = (i * 433) % W, (i * 271) % H
        if abs(x - cx) < 320 and abs(y - cy) < 320:
            continue
        confetti.append(rect(x, y, 20, 12, cols[i % 5], stroke=False, rot=((i * 53) % 180, x + 10, y + 6)))
    twinkles = [sparkle(x, y, r, fill=c, stroke=False) for x, y, r, c in ((160, 300, 50, WHITE), (920, 380, 60, SUN), (140, 1500, 44, SUN), (950, 1400, 50, WHITE))]
    floor = [ellipse(540, 1900, 800, 260, "#a874bd", stroke=False)]
    parts += [group("rays", *rays), group("glow", *glow), group("floor", *floor), group("confetti", *confetti), group("twinkles", *twinkles)]
    return parts, "Gift selection backdrop: lilac sunburst with a warm glow at the centre, confetti and twinkles."


def bathroom():
    tile, grout = "#e4effa", "#c9dcef"
    parts = [rect(0, 0, W, 720, "#e6f4ee", stroke=False)]
    tiles = [rect(0, 720, W, 560, tile, stroke=False)]
    for x in range(90, W, 90):
        tiles.append(line(x, 720, x, 1270, color=grout, width=5))
    for y in range(810, 1270, 90):
        tiles.append(line(0, y, W, y, color=grout, width=5))
    tiles.append(rect(-10, 700, W + 20, 30, SKY))
    mirror = [gradient("bath_mirror", "#f4fbff", "#bfe3f5"),
              rect(70, 250, 300, 380, WOOD, rx=60), rect(92, 272, 256, 336, "url(#bath_mirror)", rx=44),
              line(140, 340, 210, 290, color=WHITE, width=16), line(140, 410, 270, 316, color=WHITE, width=10)]
    shelf = [rect(70, 650, 300, 24, WHITE, rx=10),
             rect(100, 586, 44, 64, MINT, rx=12), rect(112, 568, 20, 20, WHITE, rx=4),
             rect(166, 600, 48, 50, CORAL, rx=12), line(180, 604, 168, 548, width=10), line(180, 604, 168, 548, color=SKY, width=4),
             line(200, 604, 214, 552, width=10), line(200, 604, 214, 552, color=SUN, width=4),
             rect(244, 574, 52, 76, LILAC, rx=16), rect(258, 552, 24, 24, WHITE, rx=6)]
    sink = [rect(180, 960, 80, 300, WHITE, rx=14),
            path("M70 840 L370 840 Q366 972 220 976 Q74 972 70 840 Z", WHITE),
            rect(56, 826, 328, 30, WHITE, rx=15),
            path("M200 826 L200 770 Q200 744 226 744 L252 744", None, stroke=OUTLINE, sw=30),
            path("M200 826 L200 770 Q200 744 226 744 L252 744", None, stroke="#c9ced8", sw=16),
            circle(268, 800, 14, CORAL, sw=6)]
    towel = [line(690, 500, 1010, 500, width=22), line(690, 500, 1010, 500, color="#c9ced8", width=10),
             circle(690, 500, 16, "#c9ced8"), circle(1010, 500, 16, "#c9ced8"),
             rect(760, 488, 180, 270, CORAL, rx=18),
             rect(760, 690, 180, 20, WHITE, stroke=False), rect(760, 720, 180, 12, WHITE, stroke=False),
             rect(760, 488, 180, 270, None, rx=18)]
    foam = [circle(x, y, r, WHITE, sw=8) for x, y, r in ((640, 1010, 42), (700, 986, 50), (770, 1002, 44), (850, 980, 56),
                                                          (930, 1000, 46), (1000, 984, 52), (1070, 1004, 44))]
    duck = [ellipse(880, 956, 46, 30, SUN), circle(856, 916, 26, SUN), circle(852, 910, 6, OUTLINE, stroke=False),
            poly([(832, 914), (806, 922), (832, 930)], CORAL, sw=8)]
    tub = [rect(600, 1040, 490, 230, WHITE), rect(640, 1080, 410, 150, "#bfe3f5", rx=20),
           rect(580, 1020, 520, 40, WHITE, rx=20),
           path("M1040 1020 L1040 910 Q1040 870 1000 870 L980 870", None, stroke=OUTLINE, sw=34),
           path("M1040 1020 L1040 910 Q1040 870 1000 870 L980 870", None, stroke="#c9ced8", sw=20)]
    floor = [rect(0, 1320, W, 620, "#f1f5fb", stroke=False)]
    for i in range(9):
        for j in range(6):
            if (i + j) % 2 == 0:
                floor.append(rect(i * 120, 1320 + j * 120, 120, 120, "#dfe8f4", stroke=False))
    floor.append(line(0, 1320, W, 1320))
    mat = [rect(300, 1560, 480, 200, MINT, rx=70), rect(336, 1590, 408, 140, None, rx=52, stroke=WHITE, sw=10)]
    parts += [group("tiles", *tiles), group("window", *window(470, 150, 200, 260, "#bfe3f5")),
              group("mirror", *mirror), group("shelf", *shelf), group("sink", *sink), group("towel", *towel),
              group("foam", *foam), group("duck", *duck), group("bath", *tub),
              group("skirting", rect(-10, 1270, W + 20, 50, WHITE)), group("floor", *floor), group("mat", *mat)]
    return parts, ("Bathroom stage: mint wall above sky tiles, window, mirror and shelf over a pedestal sink, a coral towel "
                   "on a rail, a foamy bath with a rubber duck, tiled floor and a mint bath mat.")


SCENES = {"baby_room": baby_room, "nursery": nursery, "kitchen": kitchen, "park": park, "living_room": living_room,
          "bedroom_night": bedroom_night, "birthday_party": birthday_party, "gift_selection": gift_selection, "bathroom": bathroom}


def all_files():
    files = {}
    for name, fn in SCENES.items():
        Pen.sw = SW
        parts, desc = fn()
        files[f"backgrounds/{name}.svg"] = (document(W, H, group(name, *parts)), desc)
    Pen.sw = SW
    files["backgrounds/baby_room_wall.svg"] = (
        document(W, H, group("baby_room_wall", *baby_room_wall())),
        "Baby room wall hangings (same canvas as baby_room.svg, transparent elsewhere): a curtained window and two "
        "framed pictures, drawn over the wallpaper.")
    return files
