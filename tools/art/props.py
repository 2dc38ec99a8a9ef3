"""Props for stages and scenes (512 x 512).

Every prop stands with its floor contact at the bottom centre, like the room items, except the crib
mobile, which hangs from a hook at the top centre. Steam is drawn rising from the bottom centre and
is mostly see-through so it can sit over a bath or a pot.
"""

import math
from svg import *
from items import FLOOR, WOOD, WOOD_DARK, WOOD_LIGHT, DARK, shadow

SILVER = "#c9ced8"
PALE_SUN = "#fbe9a0"


def heart(cx, cy, s, fill, stroke=True, sw=None):
    """Heart about 2s wide, centred on (cx, cy)."""
    pts = [(0, 0.85), (-0.72, 0.26), (-1.0, -0.24), (-0.64, -0.8), (-0.2, -0.7), (0, -0.4),
           (0.2, -0.7), (0.64, -0.8), (1.0, -0.24), (0.72, 0.26)]
    p = [(cx + x * s, cy + y * s) for x, y in pts]
    d = (f"M{n(p[0][0])} {n(p[0][1])} Q{n(cx - 0.9 * s)} {n(cy + 0.45 * s)} {n(p[2][0])} {n(p[2][1])} "
         f"Q{n(cx - 1.0 * s)} {n(cy - 0.9 * s)} {n(p[4][0])} {n(p[4][1])} Q{n(cx - 0.05 * s)} {n(cy - 0.66 * s)} {n(p[5][0])} {n(p[5][1])} "
         f"Q{n(cx + 0.05 * s)} {n(cy - 0.66 * s)} {n(p[6][0])} {n(p[6][1])} Q{n(cx + 1.0 * s)} {n(cy - 0.9 * s)} {n(p[8][0])} {n(p[8][1])} "
         f"Q{n(cx + 0.9 * s)} {n(cy + 0.45 * s)} {n(p[0][0])} {n(p[0][1])} Z")
    return path(d, fill, stroke, sw)


def puff_d(cx, cy, rx, ry, bumps, phase=0.0):
    """A cloud outline as one closed path: arcs bulging out between points on an ellipse.

    One shape rather than a pile of circles, so a see-through fill shows no overlaps inside.
    """
    pts = []
    for i in range(bumps):
        a = phase + 2 * math.pi * i / bumps
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    d = f"M{n(pts[0][0])} {n(pts[0][1])}"
    for i in range(bumps):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % bumps]
        r = math.hypot(x1 - x0, y1 - y0) * 0.62
        d += f" A{n(r)} {n(r)} 0 0 1 {n(x1)} {n(y1)}"
    return d + " Z"


def curved_limb(d, fill, width):
    """A thick curved bar with the outline around it (outline stroke, then the fill stroke)."""
    return [path(d, None, stroke=OUTLINE, sw=width + 2 * Pen.sw), path(d, None, stroke=fill, sw=width)]


# ---------------------------------------------------------------- night lamp

def night_lamp():
    parts = [group("glow", circle(256, 260, 236, SUN, stroke=False, extra='fill-opacity="0.12"'),
                   circle(256, 260, 168, SUN, stroke=False, extra='fill-opacity="0.18"')),
             shadow(120),
             rect(166, 438, 180, 66, WOOD, rx=28),
             rect(186, 452, 140, 12, WOOD_LIGHT, rx=6, stroke=False),
             circle(306, 478, 11, CORAL, sw=4),
             rect(238, 360, 36, 86, WOOD_LIGHT, rx=8)]
    shade = [path("M112 370 Q112 136 256 136 Q400 136 400 370 Z", PALE_SUN),
             path("M150 300 Q156 196 232 172", None, stroke=WHITE, sw=14, extra='stroke-opacity="0.8"'),
             poly(star_points(300, 230, 30, 13), SUN, stroke=False),
             poly(star_points(210, 290, 20, 9), SUN, stroke=False),
             poly(star_points(338, 316, 16, 7), SUN, stroke=False),
             path("M248 236 A30 30 0 1 0 268 288 A24 24 0 1 1 248 236 Z", SUN, stroke=False),
             circle(256, 126, 12, SUN),
             rect(100, 356, 312, 30, SUN, rx=15)]
    parts.append(group("shade", *shade))
    return parts, "Night lamp: a glowing pale-yellow dome shade with stars and a moon, on a small wooden base."


# ---------------------------------------------------------------- high chair

def high_chair():
    parts = [shadow(190),
             # the back legs show between the front ones
             poly([(206, 320), (226, 320), (204, FLOOR - 16), (184, FLOOR - 16)], WOOD_DARK),
             poly([(286, 320), (306, 320), (328, FLOOR - 16), (308, FLOOR - 16)], WOOD_DARK),
             rect(166, 60, 180, 250, WOOD, rx=44),
             rect(186, 82, 140, 206, MINT, rx=32),
             rect(204, 82, 22, 206, "#a6dcc6", stroke=False), rect(246, 82, 22, 206, "#a6dcc6", stroke=False),
             rect(288, 82, 22, 206, "#a6dcc6", stroke=False), rect(186, 82, 140, 206, None, rx=32),
             rect(144, 292, 224, 40, WOOD, rx=14),
             poly([(150, 326), (180, 326), (126, FLOOR), (94, FLOOR)], WOOD),
             poly([(332, 326), (362, 326), (418, FLOOR), (386, FLOOR)], WOOD),
             rect(118, 426, 276, 20, WOOD_DARK, rx=9),
             rect(134, 206, 32, 100, WOOD, rx=14), rect(346, 206, 32, 100, WOOD, rx=14)]
    tray = [rect(88, 236, 336, 40, WHITE, rx=20),
            rect(104, 270, 304, 16, "#e6e2ec", rx=8),
            path("M196 204 L292 204 Q288 238 244 238 Q200 238 196 204 Z", CORAL),
            ellipse(244, 204, 48, 8, "#fbd0b0", sw=4),
            path("M318 236 L352 190", None, stroke=OUTLINE, sw=14),
            path("M318 236 L352 190", None, stroke=SKY, sw=6),
            ellipse(356, 184, 12, 16, SKY, sw=5, rot=36)]
    parts.append(group("tray", *tray))
    return parts, "Baby high chair: wooden frame with splayed legs and a footrest, striped mint seat back, white tray with a bowl and spoon."


# ---------------------------------------------------------------- baby bottle

def bottle():
    body = "M172 230 Q172 196 206 196 L306 196 Q340 196 340 230 L340 462 Q340 504 298 504 L214 504 Q172 504 172 462 Z"
    milk = "M186 300 L326 300 L326 458 Q326 490 294 490 L218 490 Q186 490 186 458 Z"
    parts = [shadow(110),
             path(body, "#e4f1fa"),
             path(milk, WHITE, stroke=False),
             path("M186 300 L326 300", None, stroke="#d7e8f5", sw=6)]
    for y in (250, 300, 350, 400, 450):
        parts.append(line(192, y, 222 if y % 100 else 232, y, color=SKY, width=6))
    parts += [rect(296, 226, 18, 150, WHITE, rx=9, stroke=False, extra='fill-opacity="0.8"'),
              heart(272, 410, 26, CORAL, sw=4),
              path(body, None)]
    teat = [path("M200 150 Q200 112 236 104 Q238 52 256 52 Q274 52 276 104 Q312 112 312 150 Z", PEACH),
            ellipse(248, 80, 6, 12, WHITE, stroke=False, extra='fill-opacity="0.7"')]
    collar = [rect(160, 140, 192, 62, SKY, rx=16)]
    for x in (196, 236, 276, 316):
        collar.append(line(x, 152, x, 190, color="#5a94c8", width=6))
    parts += [group("teat", *teat), group("collar", *collar)]
    return parts, "Baby bottle: clear body with milk, measuring marks (no numbers) and a coral heart, sky-blue collar, peach teat."


# ---------------------------------------------------------------- bath tub

def rubber_duck(cx, cy, s):
    return [ellipse(cx, cy, 40 * s, 26 * s, SUN),
            path(f"M{n(cx + 26 * s)} {n(cy - 6 * s)} Q{n(cx + 58 * s)} {n(cy - 20 * s)} {n(cx + 40 * s)} {n(cy - 34 * s)}", None, sw=Pen.sw * 0.7),
            circle(cx - 18 * s, cy - 34 * s, 22 * s, SUN),
            poly([(cx - 38 * s, cy - 36 * s), (cx - 58 * s, cy - 30 * s), (cx - 38 * s, cy - 24 * s)], CORAL, sw=Pen.sw * 0.7),
            circle(cx - 22 * s, cy - 40 * s, 4.5 * s, OUTLINE, stroke=False),
            path(f"M{n(cx - 8 * s)} {n(cy - 2 * s)} Q{n(cx + 8 * s)} {n(cy + 12 * s)} {n(cx + 22 * s)} {n(cy - 4 * s)}", None, sw=Pen.sw * 0.7)]


def claw_foot(x):
    return path(f"M{n(x - 20)} 430 L{n(x + 20)} 430 L{n(x + 14)} 474 Q{n(x + 30)} 482 {n(x + 28)} {FLOOR} "
                f"L{n(x - 28)} {FLOOR} Q{n(x - 30)} 482 {n(x - 14)} 474 Z", SUN)


def bath_tub():
    parts = [shadow(230), claw_foot(112), claw_foot(400)]
    foam = []
    for x, y, r in ((96, 236, 34), (146, 214, 42), (204, 226, 36), (262, 206, 44), (322, 224, 38), (378, 210, 40), (424, 236, 30)):
        foam.append(circle(x, y, r, WHITE))
    foam += [circle(150, 200, 10, "#e4f1fa", stroke=False), circle(270, 192, 12, "#e4f1fa", stroke=False),
             circle(380, 196, 10, "#e4f1fa", stroke=False)]
    parts.append(group("foam", *foam))
    parts.append(group("duck", *rubber_duck(300, 196, 1.0)))
    tub = "M44 256 L468 256 Q452 446 338 450 L174 450 Q60 446 44 256 Z"
    parts += [path(tub, "#bfe3f5"),
              path("M82 290 Q104 404 176 418", None, stroke=WHITE, sw=14, extra='stroke-opacity="0.8"'),
              rect(28, 238, 456, 32, WHITE, rx=16)]
    tap = curved_limb("M440 244 L440 160 Q440 126 406 126 L390 126", SILVER, 22)
    tap += [rect(372, 116, 22, 40, SILVER, rx=8), circle(440, 204, 15, CORAL, sw=5)]
    parts.append(group("tap", *tap))
    bubbles = [circle(x, y, r, WHITE, sw=4, extra='fill-opacity="0.6"') for x, y, r in ((120, 140, 16), (186, 100, 11), (226, 150, 8), (344, 92, 13))]
    parts.append(group("bubbles", *bubbles))
    return parts, "Bath tub on golden feet, sky-blue outside, brimming with white foam, a yellow rubber duck on top, a silver tap."


# ---------------------------------------------------------------- steam

def steam():
    parts = []
    puffs = [(256, 418, 150, 62, 9, 0.2, 0.5), (210, 314, 108, 50, 8, 0.5, 0.42), (292, 216, 82, 40, 7, 0.1, 0.34),
             (236, 126, 58, 30, 6, 0.7, 0.26), (278, 56, 34, 20, 5, 0.3, 0.18)]
    for i, (cx, cy, rx, ry, k, ph, op) in enumerate(puffs):
        parts.append(group(f"puff_{i + 1}", path(puff_d(cx, cy, rx, ry, k, ph), WHITE, sw=5,
                                                 extra=f'fill-opacity="{op}" stroke-opacity="{n(op * 0.7)}"')))
    # thin wisps in the clear air beside the upper puffs
    wisps = [("M150 250 Q126 214 150 180 Q174 146 150 110", 0.45), ("M396 196 Q420 160 396 126 Q372 92 396 56", 0.35)]
    parts.append(group("wisps", *[path(d, None, stroke=WHITE, sw=12, extra=f'stroke-opacity="{op}"') for d, op in wisps]))
    return parts, ("Soft steam puffs and wisps rising from the bottom centre, white and mostly see-through, "
                   "fading as they rise; lay it over a bath or a pot.")


# ---------------------------------------------------------------- toy basket

def basket_x(y, left=True):
    # the basket's sides lean in from the rim (y 290) to the bottom (y 490)
    t = (y - 290) / 200
    return 94 + 28 * t if left else 418 - 28 * t


def toy_basket():
    toys = [rect(266, 176, 96, 96, SKY, rx=12, rot=(14, 314, 224)),
            poly(star_points(314, 224, 30, 13, rot=-76), WHITE, stroke=False),
            line(366, 296, 404, 150, width=22), line(366, 296, 404, 150, color=LILAC, width=10),
            circle(410, 128, 34, LILAC), circle(410, 128, 12, SUN, stroke=False),
            circle(184, 236, 76, CORAL),
            path("M184 160 Q132 236 184 312 Q236 236 184 160 Z", SUN),
            path("M184 160 Q166 236 184 312 Q202 236 184 160 Z", WHITE),
            circle(184, 236, 76, None)]
    parts = [shadow(190), group("toys", *toys)]
    body = "M94 290 L418 290 L390 476 Q386 504 358 504 L154 504 Q126 504 122 476 Z"
    weave = []
    for i, y in enumerate(range(334, 480, 36)):
        weave.append(line(basket_x(y) + 6, y, basket_x(y, False) - 6, y, color=WOOD, width=6))
        off = 20 if i % 2 else 0
        for x in range(150 + off, 380, 40):
            weave.append(line(x, y + 7, x, y + 29, color=WOOD, width=6))
    bow = [poly([(250, 344), (230, 392), (212, 384)], CORAL, sw=5), poly([(262, 344), (282, 392), (300, 384)], CORAL, sw=5),
           path("M256 334 Q206 290 196 326 Q192 366 256 340 Z", CORAL, sw=5),
           path("M256 334 Q306 290 316 326 Q320 366 256 340 Z", CORAL, sw=5),
           circle(256, 337, 13, "#f29a9a", sw=5)]
    parts += [path(body, WOOD_LIGHT), group("weave", *weave), path(body, None),
              rect(78, 272, 356, 36, WOOD, rx=18), group("bow", *bow)]
    return parts, "Woven wicker toy basket with a coral bow, full of toys: a beach ball, a star block and a rattle."


# ---------------------------------------------------------------- pram

def pram_wheel(cx, cy, r):
    out = [circle(cx, cy, r, DARK), circle(cx, cy, r * 0.62, "#d8d4e0")]
    for k in range(6):
        a = math.radians(k * 30)
        out.append(line(cx - r * 0.6 * math.cos(a), cy - r * 0.6 * math.sin(a),
                        cx + r * 0.6 * math.cos(a), cy + r * 0.6 * math.sin(a), color="#8a8698", width=4))
    out.append(circle(cx, cy, r * 0.2, SILVER, sw=4))
    return out


def pram():
    r = 54
    wy = FLOOR - r
    parts = [shadow(210)]
    frame = [line(150, wy, 246, 372, color=OUTLINE, width=22), line(370, wy, 270, 372, color=OUTLINE, width=22),
             line(150, wy, 246, 372, color="#8a8698", width=10), line(370, wy, 270, 372, color="#8a8698", width=10)]
    frame += curved_limb("M404 300 L474 150", "#8a8698", 12)
    frame += [rect(452, 118, 52, 30, DARK, rx=14, rot=(-65, 478, 133))]
    parts.append(group("frame", *frame))
    parts += pram_wheel(150, wy, r) + pram_wheel(370, wy, r)
    body = "M70 250 L446 250 Q446 372 330 384 L186 384 Q70 372 70 250 Z"
    parts += [path(body, "#d6a8e4"),
              path("M84 292 Q110 360 190 368 L330 368 Q420 360 434 292", None, stroke=WHITE, sw=10),
              heart(356, 320, 22, CORAL, sw=4)]
    bedding = [path("M250 252 Q290 206 356 212 Q424 220 436 252 Z", SKY),
               path("M292 236 Q340 222 396 232", None, stroke=WHITE, sw=8)]
    hood = [path("M70 252 Q70 100 226 96 L262 252 Z", LILAC)]
    for tx, ty in ((130, 128), (180, 104)):
        hood.append(line(262, 252, tx, ty, color="#a874bd", width=6))
    hood.append(path("M70 252 Q70 100 226 96 L262 252 Z", None))
    parts += [group("bedding", *bedding), group("hood", *hood), rect(56, 238, 400, 26, CREAM, rx=13)]
    return parts, "Baby pram seen from the side: lilac hood and basket with a sky-blue blanket, a white trim and a coral heart, big spoked wheels, a push handle."


# ---------------------------------------------------------------- crib mobile (hangs from the top centre)

def crib_mobile():
    parts = [rect(228, 4, 56, 26, WOOD, rx=10), line(256, 30, 256, 112, width=10),
             line(256, 30, 256, 112, color=WOOD_LIGHT, width=4)]
    arm = "M72 170 Q256 86 440 170"
    parts += curved_limb(arm, WOOD, 14)

    def arm_y(x):
        # the arm is a quadratic curve; solve for the height at x (x is linear in t along it)
        t = (x - 72) / 368
        return (1 - t) ** 2 * 170 + 2 * (1 - t) * t * 86 + t ** 2 * 170

    hang = [(96, 300), (176, 370), (256, 290), (336, 370), (416, 300)]
    strings = [line(x, arm_y(x), x, y - 34, width=4) for x, y in hang]
    moon = path(f"M{96 - 6} {300 - 40} A40 40 0 1 0 {96 + 34} {300 + 14} A32 32 0 1 1 {96 - 6} {300 - 40} Z", SUN)
    cloud = path(puff_d(256, 300, 48, 26, 7, 0.3), WHITE)
    ornaments = [group("moon", moon, circle(96, 286, 4, OUTLINE, stroke=False)),
                 group("star", poly(star_points(176, 372, 40, 18), SKY)),
                 group("cloud", cloud, circle(242, 300, 4, OUTLINE, stroke=False), circle(270, 300, 4, OUTLINE, stroke=False)),
                 group("heart", heart(336, 372, 36, CORAL)),
                 group("small_star", poly(star_points(416, 302, 36, 16), LILAC))]
    parts += [group("strings", *strings), *ornaments, circle(256, 118, 20, SUN)]
    return parts, ("Crib mobile: a wooden arm with a moon, stars, a cloud and a heart on strings. Hangs from its hook: "
                   "anchor at the TOP centre (256, 0), not the floor.")


def steering_wheel():
    """A learner's view over the dashboard: the wheel, its column and a strip of dashboard."""
    parts = [rect(-6, 330, 524, 190, "#5a4e63", rx=28),
             rect(40, 360, 120, 56, "#3d3346", rx=16), rect(352, 360, 120, 56, "#3d3346", rx=16),
             circle(100, 388, 18, SUN, stroke=False), circle(412, 388, 18, MINT, stroke=False),
             rect(226, 300, 60, 110, "#3d3346", rx=14)]
    wheel = [circle(256, 230, 150, None, stroke="#3d3346", sw=34),
             circle(256, 230, 150, None, sw=6), circle(256, 230, 116, None, sw=6),
             circle(256, 230, 40, "#5a4e63"),
             rect(110, 218, 106, 26, "#3d3346", rx=10), rect(296, 218, 106, 26, "#3d3346", rx=10),
             rect(243, 262, 26, 88, "#3d3346", rx=10),
             circle(256, 230, 16, CORAL, stroke=False)]
    parts.append(group("wheel", *wheel))
    return parts, "Steering wheel over a strip of dashboard with two round dials (no numbers), for a driving lesson seen from the driver's seat; drawn in front of the driver."


PROPS = {"steering_wheel": steering_wheel, "night_lamp": night_lamp, "high_chair": high_chair, "bottle": bottle, "bath_tub": bath_tub, "steam": steam,
         "toy_basket": toy_basket, "pram": pram, "crib_mobile": crib_mobile}


def all_files():
    return picture_files("props", PROPS)
