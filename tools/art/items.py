"""Room items (512 x 512, floor contact at bottom centre) and the four wallpaper tiles."""

from svg import *
import characters

FLOOR = 504  # the lowest edge of every room item; the outline reaches just below it
WOOD, WOOD_DARK, WOOD_LIGHT = "#c98f5e", "#a8714d", "#e3b488"
DARK = "#3d3650"


def shadow(w=200, cx=256):
    return ellipse(cx, FLOOR, w, 14, OUTLINE, stroke=False, extra='fill-opacity="0.15"')


# ---------------------------------------------------------------- beds

def crib_front():
    """The crib's front: the rails and bars in front of the mattress, and the posts."""
    bars = [rect(x, 232, 14, 140, WOOD_LIGHT) for x in range(118, 400, 34)]
    return [rect(70, 200, 26, FLOOR - 200, WOOD), rect(416, 200, 26, FLOOR - 200, WOOD),
            group("bars", *bars), rect(84, 216, 344, 22, WOOD, rx=10), rect(84, 396, 344, 26, WOOD, rx=8),
            circle(83, 196, 18, WOOD_LIGHT), circle(429, 196, 18, WOOD_LIGHT)]


def bed_crib():
    parts = [shadow(210)]
    parts.append(rect(96, 340, 320, 60, MINT, rx=14))
    parts.append(rect(110, 310, 90, 40, WHITE, rx=18))
    parts += crib_front()
    return parts, "Wooden baby crib with bars and a mint mattress."


def bed_box():
    parts = [shadow(230)]
    parts.append(rect(40, 250, 40, FLOOR - 250, WOOD, rx=12))
    parts.append(rect(60, 380, 400, 110, WOOD, rx=16))
    parts.append(rect(74, 330, 380, 60, WHITE, rx=22))
    parts.append(rect(92, 298, 110, 52, CREAM, rx=24))
    parts.append(path("M190 326 Q330 300 470 330 L470 396 Q330 412 190 396 Z", SKY))
    parts.append(path("M220 350 Q330 334 450 352", None, stroke="#9cc4ea", sw=8))
    parts.append(rect(120, 412, 120, 44, WOOD_LIGHT, rx=10))
    parts.append(rect(280, 412, 120, 44, WOOD_LIGHT, rx=10))
    parts.append(circle(180, 434, 7, WOOD_DARK, stroke=False))
    parts.append(circle(340, 434, 7, WOOD_DARK, stroke=False))
    return parts, "Low wooden box bed with storage drawers, a pillow and a sky-blue blanket."


CAR_BODY = ("M40 440 L40 350 Q44 300 100 296 L170 290 Q200 230 270 230 L330 230 Q372 232 392 290 "
            "L440 300 Q478 310 478 360 L478 440 Z")


def car_front():
    """The car bed's side below its door line: drawn over a child sitting in it."""
    return [path("M40 440 L40 362 L478 362 L478 440 Z", CORAL),
            path("M60 380 L460 380", None, stroke="#f29a9a", sw=10),
            rect(50, 400, 420, 22, SUN, rx=10, stroke=False),
            circle(130, 446, 52, DARK), circle(130, 446, 22, "#d8d4e0"),
            circle(390, 446, 52, DARK), circle(390, 446, 22, "#d8d4e0")]


def bed_car():
    parts = [shadow(230),
             path(CAR_BODY, CORAL),
             path("M190 290 Q212 250 266 250 L322 250 Q352 252 366 290 Z", "#bfe3f5"),
             rect(110, 304, 300, 40, WHITE, rx=18),
             rect(120, 290, 90, 34, CREAM, rx=16),
             ellipse(468, 352, 12, 18, SUN), rect(36, 336, 14, 30, WHITE, rx=6)]
    parts += car_front()
    return parts, "Red race-car bed with big wheels, a yellow stripe, a door line and headlights."


# ---------------------------------------------------------------- carpets (lying on the floor, seen from the room's camera)

def carpet_round():
    parts = [ellipse(256, 430, 240, 72, CORAL), ellipse(256, 430, 190, 56, SUN, stroke=False),
             ellipse(256, 430, 140, 40, MINT, stroke=False), ellipse(256, 430, 86, 24, SKY, stroke=False),
             ellipse(256, 430, 240, 72, None)]
    fringe = [line(256 + 240 * c, 430 + 72 * s, 256 + 256 * c, 430 + 78 * s, width=5)
              for c, s in [(__import__("math").cos(a / 10), __import__("math").sin(a / 10)) for a in range(0, 63, 4)]]
    return parts + fringe, "Round rainbow-ring rug."


def trapezoid(y0, y1, w0, w1, cx=256):
    return [(cx - w0 / 2, y0), (cx + w0 / 2, y0), (cx + w1 / 2, y1), (cx - w1 / 2, y1)]


def lerp(a, b, t):
    return a + (b - a) * t


def carpet_newspapers():
    y0, y1, w0, w1 = 360, 500, 380, 480
    parts = [poly(trapezoid(y0, y1, w0, w1), "#f1efe9")]
    # columns of "print" made of grey bars, a headline block and a photo block; no letters
    for col in range(4):
        for row in range(6):
            t0, t1 = col / 4 + 0.03, (col + 1) / 4 - 0.03
            ty = lerp(0.34, 0.92, row / 6)
            y = lerp(y0, y1, ty)
            w = lerp(w0, w1, ty)
            parts.append(line(256 - w / 2 + w * t0, y, 256 - w / 2 + w * t1, y, color="#9a96a6", width=6))
    hy = lerp(y0, y1, 0.15)
    hw = lerp(w0, w1, 0.15)
    parts.append(line(256 - hw / 2 + 24, hy, 256 + hw / 6, hy, color=DARK, width=16))
    parts.append(poly([(256 + hw / 4, lerp(y0, y1, 0.06)), (256 + hw / 2 - 18, lerp(y0, y1, 0.06)),
                       (256 + lerp(w0, w1, 0.26) / 2 - 16, lerp(y0, y1, 0.26)), (256 + lerp(w0, w1, 0.26) / 4, lerp(y0, y1, 0.26))], SKY, sw=3))
    parts.append(poly(trapezoid(y0, y1, w0, w1), None))
    return parts, "Rectangular rug printed like a newspaper page (grey print bars, headline and picture blocks, no letters)."


def carpet_puzzle():
    y0, y1, w0, w1 = 350, 500, 360, 480
    cols, rows = 4, 2
    colours = [CORAL, SUN, MINT, SKY, LILAC, MINT, CORAL, SUN]
    parts = []
    for r in range(rows):
        for c in range(cols):
            ta, tb = r / rows, (r + 1) / rows
            ya, yb = lerp(y0, y1, ta), lerp(y0, y1, tb)
            wa, wb = lerp(w0, w1, ta), lerp(w0, w1, tb)
            pts = [(256 - wa / 2 + wa * c / cols, ya), (256 - wa / 2 + wa * (c + 1) / cols, ya),
                   (256 - wb / 2 + wb * (c + 1) / cols, yb), (256 - wb / 2 + wb * c / cols, yb)]
            parts.append(poly(pts, colours[r * cols + c]))
    # interlocking nubs on the inner seams
    for c in range(1, cols):
        for r in range(rows):
            t = (r + 0.5) / rows
            y, w = lerp(y0, y1, t), lerp(w0, w1, t)
            parts.append(ellipse(256 - w / 2 + w * c / cols, y, 13, 9, colours[r * cols + c - 1]))
    for c in range(cols):
        t = 0.5
        y, w = lerp(y0, y1, t), lerp(w0, w1, t)
        parts.append(ellipse(256 - w / 2 + w * (c + 0.5) / cols, y, 15, 8, colours[c]))
    return parts, "Foam puzzle-mat rug of eight bright interlocking tiles."


# ---------------------------------------------------------------- desks and chairs

def desk_frame(top_col, leg_col, drawer=True):
    parts = [shadow(220), rect(60, 300, 26, FLOOR - 300, leg_col), rect(426, 300, 26, FLOOR - 300, leg_col)]
    if drawer:
        parts += [rect(316, 300, 130, 180, top_col, rx=8), rect(330, 324, 102, 60, leg_col, rx=8),
                  rect(330, 400, 102, 60, leg_col, rx=8), circle(381, 354, 7, DARK, stroke=False), circle(381, 430, 7, DARK, stroke=False)]
    parts.append(rect(40, 282, 432, 30, top_col, rx=10))
    return parts


def desk_normal():
    parts = desk_frame(WOOD, WOOD_DARK)
    parts += [rect(90, 222, 30, 60, CORAL, rx=4), rect(122, 232, 26, 50, SKY, rx=4), rect(150, 214, 28, 68, SUN, rx=4),
              path("M250 282 L262 188 L292 180", None, sw=10), path("M250 282 L262 188 L292 180", None, stroke=MINT, sw=4),
              path("M270 170 L330 162 L322 206 Z", MINT), ellipse(250, 280, 34, 8, MINT)]
    return parts, "Plain wooden desk with a drawer unit, three books and a mint desk lamp."


def desk_old_pc():
    parts = desk_frame("#d8d2c4", "#a59e90")
    parts += [rect(120, 120, 200, 160, "#e8e2d4", rx=18), rect(142, 140, 156, 112, "#3f6b5a", rx=10),
              path("M162 170 L200 170", None, stroke="#8fe0b8", sw=6), path("M162 196 L240 196", None, stroke="#8fe0b8", sw=6),
              rect(188, 266, 64, 20, "#c9c2b2"), rect(100, 262, 250, 22, "#f0ebe0", rx=6),
              rect(370, 236, 60, 48, "#e8e2d4", rx=8), circle(400, 256, 8, CORAL, stroke=False)]
    return parts, "Beige desk with a chunky old computer: boxy monitor with a green screen, keyboard and tower."


def desk_gaming():
    parts = desk_frame(DARK, "#2a2438")
    parts += [rect(40, 306, 432, 8, LILAC, stroke=False), rect(316, 470, 130, 8, MINT, stroke=False),
              rect(110, 110, 280, 160, "#2a2438", rx=10), rect(126, 124, 248, 130, "#4a5fa8", rx=6),
              poly([(150, 240), (210, 170), (250, 214), (290, 160), (350, 240)], "#7cc6a8", stroke=False),
              circle(320, 150, 14, SUN, stroke=False),
              rect(236, 268, 40, 16, "#2a2438"), rect(110, 262, 200, 20, "#2a2438", rx=6),
              line(124, 268, 296, 268, color=LILAC, width=4), ellipse(360, 272, 22, 12, "#2a2438"),
              line(350, 268, 370, 268, color=MINT, width=3)]
    return parts, "Dark gaming desk with glowing lilac and mint light strips, a wide monitor showing hills, keyboard and mouse."


def chair_normal():
    parts = [shadow(120), rect(160, 120, 24, FLOOR - 120, WOOD_DARK, rx=8), rect(170, 130, 170, 150, WOOD, rx=20),
             rect(186, 150, 138, 34, WOOD_LIGHT, rx=12), rect(186, 200, 138, 34, WOOD_LIGHT, rx=12),
             rect(150, 300, 220, 30, WOOD, rx=10), rect(336, 320, 24, FLOOR - 320, WOOD_DARK, rx=8),
             rect(170, 320, 24, FLOOR - 320, WOOD_DARK, rx=8), rect(172, 416, 180, 16, WOOD_DARK, rx=6)]
    return parts, "Wooden desk chair with a slatted back."


def wheels(cx, y, spread, col):
    out = [path(f"M{n(cx - spread)} {n(y)} L{n(cx)} {n(y - 40)} L{n(cx + spread)} {n(y)}", None, stroke=col, sw=16)]
    for x in (cx - spread, cx, cx + spread):
        out.append(circle(x, y + 16, 18, DARK))
    return out


def chair_office():
    parts = [shadow(150), rect(248, 340, 20, 110, "#8a8698")]
    parts += wheels(258, 466, 120, "#8a8698")
    parts += [rect(170, 90, 176, 200, "#9aa3b5", rx=40), rect(192, 112, 132, 150, "#b8c0cf", rx=30, stroke=False),
              rect(150, 300, 220, 48, "#9aa3b5", rx=20), rect(244, 280, 28, 30, "#8a8698")]
    return parts, "Grey swivel office chair on five wheels."


def chair_gaming():
    parts = [shadow(150), rect(248, 350, 22, 100, DARK)]
    parts += wheels(258, 466, 124, DARK)
    parts += [path("M176 310 L160 70 Q258 20 356 70 L340 310 Z", CORAL),
              path("M206 300 L196 96 Q258 64 320 96 L310 300 Z", DARK, stroke=False),
              rect(210, 110, 96, 40, CORAL, rx=16),
              rect(140, 296, 236, 56, DARK, rx=22), path("M150 318 L366 318", None, stroke=CORAL, sw=8),
              rect(120, 230, 30, 80, DARK, rx=12), rect(366, 230, 30, 80, DARK, rx=12)]
    return parts, "Coral and dark racing-style gaming chair with a headrest cushion and armrests, on wheels."


# ---------------------------------------------------------------- clocks (hang on the wall; bottom centre is their lowest point)

def clock_face(cx, cy, r, rim, face=WHITE):
    out = [circle(cx, cy, r, rim), circle(cx, cy, r * 0.8, face)]
    import math
    for i in range(12):
        a = math.radians(i * 30)
        out.append(line(cx + r * 0.66 * math.cos(a), cy + r * 0.66 * math.sin(a),
                        cx + r * 0.74 * math.cos(a), cy + r * 0.74 * math.sin(a), width=6 if i % 3 == 0 else 3))
    out += [line(cx, cy, cx, cy - r * 0.52, width=10), line(cx, cy, cx + r * 0.38, cy + r * 0.12, width=10), circle(cx, cy, 9, CORAL)]
    return out


def clock_bear():
    b = "#9a6a4a"
    parts = [circle(108, 140, 60, b), circle(108, 140, 30, PEACH, stroke=False), circle(404, 140, 60, b), circle(404, 140, 30, PEACH, stroke=False),
             circle(256, 300, 200, b)]
    parts += clock_face(256, 310, 150, PEACH, CREAM)[1:]
    parts += [ellipse(256, 398, 40, 26, PEACH), ellipse(256, 388, 14, 10, OUTLINE, stroke=False)]
    return parts, "Wall clock shaped like a brown bear's head; the face is the clock."


def clock_1():
    parts = clock_face(256, 300, 200, SKY)
    return parts, "Round sky-blue wall clock."


def clock_2():
    parts = [rect(236, 290, 40, 190, WOOD_DARK), circle(256, 470, 30, SUN),
             path("M130 300 L130 150 L256 40 L382 150 L382 300 Q382 320 362 320 L150 320 Q130 320 130 300 Z", WOOD)]
    parts += clock_face(256, 200, 96, WOOD_LIGHT, CREAM)
    parts += [poly([(110, 160), (256, 24), (402, 160)], WOOD_DARK), circle(256, 90, 16, SUN)]
    return parts, "Wooden pendulum wall clock with a little pointed roof and a golden pendulum."


# ---------------------------------------------------------------- big bears

def big_bear(fur, belly, ear_in, snout, patches=None):
    parts = [shadow(200)]
    dark = patches or fur
    parts += [ellipse(160, 460, 70, 46, dark), ellipse(352, 460, 70, 46, dark),
              ellipse(160, 466, 36, 26, ear_in, stroke=False), ellipse(352, 466, 36, 26, ear_in, stroke=False),
              ellipse(256, 370, 150, 130, fur), ellipse(256, 390, 90, 84, belly, stroke=False),
              ellipse(116, 350, 44, 74, dark, rot=20), ellipse(396, 350, 44, 74, dark, rot=-20),
              circle(150, 90, 50, dark), circle(362, 90, 50, dark), circle(150, 90, 24, ear_in, stroke=False), circle(362, 90, 24, ear_in, stroke=False),
              circle(256, 170, 120, fur)]
    if patches:
        parts += [ellipse(210, 160, 34, 42, patches, stroke=False, rot=30), ellipse(302, 160, 34, 42, patches, stroke=False, rot=-30)]
    parts += [circle(212, 156, 13, OUTLINE, stroke=False), circle(300, 156, 13, OUTLINE, stroke=False),
              circle(216, 151, 4, WHITE, stroke=False), circle(304, 151, 4, WHITE, stroke=False),
              ellipse(256, 214, 50, 38, snout), ellipse(256, 200, 18, 12, OUTLINE, stroke=False),
              path("M240 224 Q256 238 272 224", None, sw=5),
              path("M200 262 L256 290 L312 262 L312 300 L256 276 L200 300 Z", CORAL)]
    return parts


def bear_brown():
    return big_bear("#a8714d", "#e3b488", PEACH, "#e3b488"), "Big sitting brown teddy bear with a coral bow."


def bear_panda():
    return big_bear(WHITE, "#f1eef4", "#8e8a9a", WHITE, patches="#3d3650"), "Big sitting panda plush with a coral bow."


def bear_polar():
    return big_bear("#f3f6fa", "#e1e8f0", "#cfd9e6", "#e1e8f0"), "Big sitting white polar-bear plush with a coral bow."


# ---------------------------------------------------------------- gift placeables

def gift_bike():
    import gifts
    return gifts.bike_parts(CORAL, bow=True), "Child's coral bike with a big bow, as a room gift."


def gift_box():
    parts = [shadow(170), rect(116, 260, 280, 240, LILAC, rx=14), rect(96, 210, 320, 70, "#d6a8e4", rx=14),
             rect(234, 210, 44, 290, SUN), path("M256 210 Q180 120 168 180 Q170 214 256 210 Z", SUN),
             path("M256 210 Q332 120 344 180 Q342 214 256 210 Z", SUN), circle(256, 208, 18, GOLD_DARK)]
    for x, y in ((150, 330), (350, 420), (170, 450), (340, 320)):
        parts.append(circle(x, y, 10, WHITE, stroke=False))
    return parts, "Wrapped lilac present box with a golden ribbon and bow."


ROOM_ITEMS = {
    "BED_CRIB": bed_crib, "BED_BOX": bed_box, "BED_CAR_RED": bed_car,
    "CARPET_ROUND": carpet_round, "CARPET_NEWSPAPERS": carpet_newspapers, "CARPET_PUZZLE": carpet_puzzle,
    "DESK_NORMAL": desk_normal, "DESK_OLD_PC": desk_old_pc, "DESK_GAMING_1": desk_gaming,
    "DESK_CHAIR_NORMAL": chair_normal, "DESK_CHAIR_OLD_PC": chair_office, "DESK_CHAIR_GAMING_1": chair_gaming,
    "CLOCK_BEAR": clock_bear, "CLOCK_1": clock_1, "CLOCK_2": clock_2,
    "BIG_BEAR_BROWN": bear_brown, "BIG_BEAR_PANDA": bear_panda, "BIG_BEAR_POLAR": bear_polar,
    "GIFT_BIKE": gift_bike, "GIFT_1": gift_box,
}


# ---------------------------------------------------------------- wallpapers (256 x 256, seamless: motifs stay inside the tile)

def dog_face(cx, cy, s):
    fur, ear = "#d9a46c", "#a8714d"
    return [ellipse(cx - 30 * s, cy - 4 * s, 14 * s, 26 * s, ear, rot=20), ellipse(cx + 30 * s, cy - 4 * s, 14 * s, 26 * s, ear, rot=-20),
            circle(cx, cy, 30 * s, fur), ellipse(cx, cy + 12 * s, 16 * s, 12 * s, CREAM, stroke=False),
            circle(cx - 11 * s, cy - 6 * s, 4 * s, OUTLINE, stroke=False), circle(cx + 11 * s, cy - 6 * s, 4 * s, OUTLINE, stroke=False),
            ellipse(cx, cy + 6 * s, 6 * s, 4.5 * s, OUTLINE, stroke=False)]


def cat_face(cx, cy, s):
    fur = "#f4a86a"
    return [poly([(cx - 28 * s, cy - 8 * s), (cx - 24 * s, cy - 38 * s), (cx - 6 * s, cy - 24 * s)], fur),
            poly([(cx + 28 * s, cy - 8 * s), (cx + 24 * s, cy - 38 * s), (cx + 6 * s, cy - 24 * s)], fur),
            ellipse(cx, cy, 30 * s, 26 * s, fur),
            circle(cx - 11 * s, cy - 4 * s, 4 * s, OUTLINE, stroke=False), circle(cx + 11 * s, cy - 4 * s, 4 * s, OUTLINE, stroke=False),
            poly([(cx - 4 * s, cy + 4 * s), (cx + 4 * s, cy + 4 * s), (cx, cy + 9 * s)], CORAL, stroke=False),
            line(cx - 14 * s, cy + 8 * s, cx - 30 * s, cy + 4 * s, width=2), line(cx + 14 * s, cy + 8 * s, cx + 30 * s, cy + 4 * s, width=2)]


def clown_face(cx, cy, s):
    return [circle(cx - 26 * s, cy - 10 * s, 14 * s, SKY), circle(cx + 26 * s, cy - 10 * s, 14 * s, SKY),
            poly([(cx - 16 * s, cy - 22 * s), (cx + 16 * s, cy - 22 * s), (cx, cy - 54 * s)], SUN),
            circle(cx, cy - 56 * s, 5 * s, CORAL),
            circle(cx, cy, 26 * s, WHITE),
            circle(cx - 9 * s, cy - 6 * s, 3.5 * s, OUTLINE, stroke=False), circle(cx + 9 * s, cy - 6 * s, 3.5 * s, OUTLINE, stroke=False),
            circle(cx, cy + 3 * s, 7 * s, CORAL),
            path(f"M{n(cx - 14 * s)} {n(cy + 10 * s)} Q{n(cx)} {n(cy + 24 * s)} {n(cx + 14 * s)} {n(cy + 10 * s)}", None, sw=2.5)]


def paw(cx, cy, s, col):
    out = [ellipse(cx, cy + 3 * s, 7 * s, 6 * s, col, stroke=False)]
    for dx, dy in ((-7, -5), (-2.5, -9), (2.5, -9), (7, -5)):
        out.append(circle(cx + dx * s, cy + dy * s, 2.4 * s, col, stroke=False))
    return out


def wallpaper(bg, stripe, motif, small):
    Pen.sw = 3
    parts = [rect(0, 0, 256, 256, bg, stroke=False)]
    if stripe:  # stripes of period 128 so the tile's edges meet
        parts += [rect(0, 0, 32, 256, stripe, stroke=False), rect(128, 0, 32, 256, stripe, stroke=False)]
    if motif:
        parts.append(group("motif_a", *motif(72, 72, 1.0)))
        parts.append(group("motif_b", *motif(200, 196, 1.0)))
    parts.append(group("accents", *small(200, 66), *small(72, 194)))
    return parts


def wallpaper_roll(bg, stripe, motif, small):
    """A roll of the paper with a length hanging from it (512 x 512, bottom centre on the floor):
    what the shop shows, since a bare tile reads as a square of colour."""
    Pen.sw = 6
    x0, x1, top, bottom = 136, 376, 130, 470   # the hanging length
    sheet = [rect(x0, top, x1 - x0, bottom - top, bg, stroke=False)]
    if stripe:
        sheet += [rect(x, top, 30, bottom - top, stripe, stroke=False) for x in (156, 276)]
    if motif:
        sheet += motif(204, 240, 1.15) + motif(310, 380, 1.15)
    sheet += small(306, 226) + small(196, 392)
    # A curled lower edge, and the roll the length comes from.
    sheet += [path(f"M{x0} {bottom} Q{(x0 + x1) / 2} {bottom - 26} {x1} {bottom} L{x1} {top} L{x0} {top} Z", None),
              path(f"M{x0} {bottom} Q{(x0 + x1) / 2} {bottom - 26} {x1} {bottom} Q{x1 - 20} {bottom + 24} {x1 - 60} {bottom + 18} "
                   f"Q{(x0 + x1) / 2} {bottom + 6} {x0} {bottom} Z", shade(bg))]
    roll = [rect(96, 70, 320, 96, bg, rx=48), rect(96, 70, 320, 96, None, rx=48),
            ellipse(112, 118, 22, 46, shade(bg)), ellipse(112, 118, 9, 18, OUTLINE, stroke=False),
            line(150, 86, 380, 86, color=WHITE, width=8, extra='stroke-opacity="0.6"')]
    return [group("length", *sheet), group("roll", *roll)]


def shade(colour):
    """A colour a little darker, for the paper's back and the roll's end."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * 0.86), int(g * 0.86), int(b * 0.86))


def wallpaper_files():
    def dots(x, y):
        return [circle(x, y, 6, BLUSH, stroke=False), circle(x - 22, y + 20, 4, "#f7d9a8", stroke=False)]

    def bone(x, y):
        return paw(x, y, 1.6, "#b9d3ee")

    def fish(x, y):
        return paw(x, y, 1.6, "#dcc2ea")

    def confetti(x, y):
        return [circle(x, y, 6, CORAL, stroke=False), rect(x + 12, y + 10, 10, 6, SKY, stroke=False, rot=(30, x + 17, y + 13)),
                circle(x - 18, y + 16, 4, SUN, stroke=False)]

    papers = {"NORMAL": (CREAM, "#fbe6cf", None, dots, "cream with soft peach stripes and dots"),
              "DOGS": ("#e4effa", None, dog_face, bone, "puppy faces and paw prints on pale sky"),
              "CATS": ("#f1e6f7", None, cat_face, fish, "kitten faces and paw prints on pale lilac"),
              "CLOWNS": ("#e3f4ec", None, clown_face, confetti, "clown faces and confetti on pale mint")}
    rolls = {f"items/WALLPAPER_{k}.roll.svg": (document(512, 512, group("roll", *wallpaper_roll(*v[:4]))),
                                               f"Wallpaper roll for the shop, {k.lower()}: {v[4]}.")
             for k, v in papers.items()}
    Pen.sw = 3
    return rolls | {
        "items/WALLPAPER_NORMAL.svg": (document(256, 256, group("tile", *wallpaper(CREAM, "#fbe6cf", None, dots))),
                                       "Wallpaper tile, normal: cream with soft peach stripes and dots."),
        "items/WALLPAPER_DOGS.svg": (document(256, 256, group("tile", *wallpaper("#e4effa", None, dog_face, bone))),
                                     "Wallpaper tile, dogs: floppy-eared puppy faces and paw prints on pale sky."),
        "items/WALLPAPER_CATS.svg": (document(256, 256, group("tile", *wallpaper("#f1e6f7", None, cat_face, fish))),
                                     "Wallpaper tile, cats: orange kitten faces and paw prints on pale lilac."),
        "items/WALLPAPER_CLOWNS.svg": (document(256, 256, group("tile", *wallpaper("#e3f4ec", None, clown_face, confetti))),
                                       "Wallpaper tile, clowns: friendly clown faces with party hats and confetti on pale mint."),
    }


def all_files():
    files = {}
    Pen.sw = 6
    for iid, fn in ROOM_ITEMS.items():
        Pen.sw = 6
        parts, desc = fn()
        files[f"items/{iid}.svg"] = (document(512, 512, group(iid, *parts)), desc)
    Pen.sw = 6
    files["items/BED_CRIB.front.svg"] = (document(512, 512, group("BED_CRIB_front", *crib_front())),
                                         "The crib's front rails, bars and posts alone: drawn over a child standing in the crib.")
    files["items/BED_CAR_RED.front.svg"] = (document(512, 512, group("BED_CAR_RED_front", *car_front())),
                                            "The car bed's side below its door line, with the wheels: drawn over a child sitting in it.")
    files.update(wallpaper_files())
    return files
