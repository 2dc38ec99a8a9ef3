"""Birthday gifts, 512 x 512 with floor contact at bottom centre.

Every gift is drawn by one function taking `special`; the special twin keeps the toy recognisable
and adds golden trim, a warm glow and sparkles so the video reward is plainly the fancier one.
"""

import math
from svg import *

FLOOR = 504
DARK = "#3d3650"


def shadow(w=190):
    return ellipse(256, FLOOR, w, 14, OUTLINE, stroke=False, extra='fill-opacity="0.15"')


def eye(x, y, r=12):
    return circle(x, y, r, OUTLINE, stroke=False) + circle(x + r * 0.35, y - r * 0.4, r * 0.35, WHITE, stroke=False)


def smile(x, y, w):
    return path(f"M{n(x - w)} {n(y)} Q{n(x)} {n(y + w * 0.8)} {n(x + w)} {n(y)}", None, sw=5)


def wheel(x, y, r, rim):
    return [circle(x, y, r, DARK), circle(x, y, r * 0.45, rim)]


# ---------------------------------------------------------------- dinosaurs

def stegosaurus(sp):
    body, plate = MINT, (GOLD if sp else CORAL)
    plates = []
    for i, (x, y, s) in enumerate(((150, 270, 40), (200, 236, 52), (256, 222, 58), (312, 236, 52), (360, 270, 40))):
        plates.append(poly([(x - s * 0.6, y + 40), (x, y - s * 0.8), (x + s * 0.6, y + 40)], plate))
    parts = [shadow(200), group("plates", *plates),
             path("M96 360 Q60 340 40 300 Q90 320 120 330 Z", body),
             poly([(50, 300), (40, 270), (64, 296)], plate), poly([(66, 312), (64, 282), (84, 312)], plate),
             rect(150, 380, 44, 124, body, rx=18), rect(322, 380, 44, 124, body, rx=18),
             ellipse(256, 350, 170, 100, body),
             path("M130 390 Q256 450 382 390", None, stroke="#5fae8e", sw=10),
             rect(200, 390, 44, 114, "#66b394", rx=18), rect(280, 390, 44, 114, "#66b394", rx=18),
             ellipse(430, 330, 64, 50, body), eye(446, 316), smile(446, 346, 20)]
    if sp:
        parts.append(path("M110 380 Q256 470 402 380", None, stroke=GOLD, sw=8))
    return parts, "Toy stegosaurus, mint with " + ("golden back plates and a golden belly stripe" if sp else "coral back plates")


def brachiosaurus(sp):
    body = SKY
    parts = [shadow(200),
             path("M90 380 Q40 370 20 330 Q70 350 110 350 Z", body),
             rect(140, 380, 46, 124, body, rx=18), rect(320, 380, 46, 124, body, rx=18),
             ellipse(240, 360, 150, 96, body),
             path("M320 320 Q360 200 350 90 L410 86 Q420 220 380 350 Z", body),
             ellipse(392, 80, 60, 40, body), eye(408, 68, 11), smile(414, 94, 16),
             rect(190, 390, 46, 114, "#5d95c9", rx=18), rect(280, 390, 46, 114, "#5d95c9", rx=18)]
    spots = [(200, 330), (250, 310), (290, 346), (180, 370), (370, 200)]
    for x, y in spots:
        parts.append(circle(x, y, 14, GOLD if sp else "#9cc4ea", stroke=False))
    if sp:
        parts.append(path("M190 274 Q240 256 290 274 L296 330 Q240 348 184 330 Z", LILAC))
        parts.append(path("M190 274 Q240 256 290 274", None, stroke=GOLD, sw=10))
        parts.append(path("M184 330 Q240 348 296 330", None, stroke=GOLD, sw=10))
    return parts, "Toy long-necked dinosaur, sky blue with " + ("golden spots and a lilac saddle cloth trimmed in gold" if sp else "pale spots")


# ---------------------------------------------------------------- vehicles

def pickup(sp):
    red = CORAL
    parts = [shadow(220),
             path("M40 420 L40 330 Q40 310 60 310 L250 310 L250 220 Q250 200 270 200 L370 200 Q400 200 420 240 L450 300 "
                  "Q476 306 476 340 L476 420 Z", red),
             path("M270 222 L360 222 Q380 222 392 246 L420 300 L270 300 Z", "#bfe3f5"),
             rect(30, 400, 460, 26, "#c9c2d6", rx=10),
             rect(460, 330, 22, 24, SUN, rx=6)]
    parts += wheel(130, 430, 58, GOLD if sp else "#d8d4e0") + wheel(390, 430, 58, GOLD if sp else "#d8d4e0")
    if sp:
        parts += [path("M50 360 L470 360", None, stroke=GOLD, sw=14), poly(star_points(330, 348, 26, 11), GOLD)]
    return parts, "Red toy pickup truck" + (" with golden hubcaps, a golden side stripe and a star on the door" if sp else "")


def backhoe(sp):
    yel, dark = SUN, "#5b5370"
    parts = [shadow(220),
             path("M330 300 L420 180 L460 196 L400 330 Z", yel),
             path("M420 180 L490 250 L470 330 L430 300 L456 252 L410 204 Z", GOLD_DARK if not sp else "#f8dc7a"),
             rect(60, 300, 330, 110, yel, rx=16),
             rect(90, 170, 150, 140, yel, rx=14), rect(110, 190, 110, 90, "#bfe3f5", rx=10),
             rect(20, 370, 70, 50, "#d9a21b", rx=8),
             rect(60, 410, 330, 70, dark, rx=35)]
    for x in (100, 180, 260, 340):
        parts.append(circle(x, 445, 24, "#8a8698"))
    if sp:
        parts += [path("M70 340 L380 340", None, stroke=LILAC, sw=14), poly(star_points(300, 366, 22, 10), LILAC),
                  path("M60 300 L390 300", None, stroke=GOLD_DARK, sw=8)]
        parts += [circle(x, 445, 10, GOLD, stroke=False) for x in (100, 180, 260, 340)]
    return parts, "Yellow toy digger with an arm and bucket on tracks" + (", a lilac racing stripe, star and golden wheel hubs" if sp else "")


def bike_parts(frame, bow=False, gold=False):
    trim = GOLD if gold else "#8a8698"
    parts = [shadow(220)]
    for x in (130, 382):
        parts += [circle(x, 400, 96, None, stroke=DARK, sw=22), circle(x, 400, 96, None, stroke=trim, sw=6), circle(x, 400, 14, trim)]
        for k in range(6):
            a = math.radians(k * 30)
            parts.append(line(x - 80 * math.cos(a), 400 - 80 * math.sin(a), x + 80 * math.cos(a), 400 + 80 * math.sin(a), color=trim, width=3))
    frame_d = "M130 400 L220 260 L360 260 L382 400 M220 260 L250 400 L360 260 M250 400 L130 400"
    parts += [path(frame_d, None, stroke=OUTLINE, sw=26), path(frame_d, None, stroke=frame, sw=14),
              path("M200 226 L250 226", None, stroke=DARK, sw=22),
              path("M350 200 L360 262", None, stroke=OUTLINE, sw=20), path("M350 200 L360 262", None, stroke=frame, sw=10),
              path("M326 196 L386 188", None, stroke=DARK, sw=16), circle(250, 400, 22, trim)]
    if bow:
        parts += [path("M222 254 Q170 200 182 240 Q190 268 222 254 Z", SUN), path("M222 254 Q276 200 266 240 Q256 268 222 254 Z", SUN),
                  circle(222, 254, 12, GOLD_DARK)]
    return parts


def bike(sp):
    parts = bike_parts(LILAC if sp else MINT, gold=sp)
    if sp:
        parts += [path("M326 196 L386 188", None, stroke=GOLD, sw=8)]
    return parts, ("Lilac bike with golden rims, spokes and bell-bright trim" if sp else "Mint child's bike")


# ---------------------------------------------------------------- water toys

def small_watergun(sp):
    body, tank = (LILAC, GOLD) if sp else (MINT, SUN)
    parts = [shadow(150),
             path("M120 250 L400 250 Q430 250 430 280 Q430 310 400 310 L280 310 L300 470 Q300 490 280 490 L220 490 Q200 490 196 470 L170 310 L120 310 Z", body),
             rect(380, 262, 96, 36, CORAL, rx=12), circle(476, 280, 10, SKY),
             rect(200, 170, 130, 90, tank, rx=30), rect(232, 186, 66, 20, WHITE, rx=10, stroke=False, extra='fill-opacity="0.6"'),
             path("M220 310 Q230 360 270 350", None, sw=8)]
    if sp:
        parts += [path("M126 280 L420 280", None, stroke=GOLD, sw=10), poly(star_points(250, 420, 22, 10), GOLD)]
    return parts, ("Lilac water pistol with a golden tank, trim and star" if sp else "Small mint water pistol with a yellow tank")


def big_soaker(sp):
    """A chunky sky-blue sprayer with a round bubble tank on its back and a yellow pump under the
    barrel: our own toy, not a shop shelf's."""
    body, pump = ("#f1eef4", GOLD) if sp else (SKY, SUN)
    water = GOLD if sp else MINT
    parts = [shadow(220),
             # the barrel: a long rounded body, its nozzle a lilac cone
             rect(70, 236, 330, 78, body, rx=39),
             poly([(396, 250), (470, 262), (470, 288), (396, 300)], LILAC),
             # the grip, leaning back, and the trigger guard
             path("M180 300 L300 300 L286 470 Q282 492 260 492 L214 492 Q194 492 196 470 Z", body),
             path("M300 312 Q342 318 336 360 Q332 384 298 380", None, sw=8),
             # the pump slides under the barrel
             rect(40, 300, 150, 40, pump, rx=20), rect(24, 306, 30, 28, CORAL, rx=10),
             # the bubble tank: a clear ball with water in it and a shine
             circle(180, 176, 78, "#eaf6fb"),
             path("M104 190 Q180 214 256 190 A78 78 0 0 1 104 190 Z", water, stroke=False),
             circle(180, 176, 78, None),
             ellipse(152, 144, 20, 12, WHITE, stroke=False, extra='fill-opacity="0.9"', rot=-30),
             rect(162, 246, 36, 20, body, rx=6)]
    if sp:
        parts += [circle(180, 176, 86, None, stroke=GOLD_DARK, sw=8), path("M90 274 L380 274", None, stroke=GOLD, sw=10),
                  poly(star_points(246, 420, 22, 10), GOLD)]
    return parts, ("Pearl-white sprayer with a golden bubble tank, gold stripe and star" if sp else
                   "Chunky sky-blue water sprayer with a round bubble tank of mint water and a yellow pump")


# ---------------------------------------------------------------- consoles (no logos)

def console_box(sp):
    """A pebble-shaped home console and its pad: a round thumb disc on one side and two buttons of
    one colour on the other, so it reads as a game pad without any real pad's layout."""
    shell = "#f1eef4" if sp else "#5b6f9e"
    trim = GOLD if sp else MINT
    light = GOLD_DARK if sp else SUN
    parts = [shadow(220),
             path("M96 300 Q80 190 170 180 L342 180 Q432 190 416 300 Q410 330 380 330 L132 330 Q102 330 96 300 Z", shell),
             path("M112 268 Q256 290 400 268", None, stroke=trim, sw=12),
             circle(256, 226, 16, light, sw=4),
             # the pad: a rounded bar with a thumb disc and two buttons
             path("M140 400 Q140 360 190 360 L322 360 Q372 360 372 400 Q372 470 330 470 Q306 470 296 440 L216 440 "
                  "Q206 470 182 470 Q140 470 140 400 Z", shell),
             circle(198, 402, 26, trim), circle(198, 402, 10, shell, sw=4),
             circle(300, 392, 15, trim), circle(330, 416, 11, trim),
             rect(240, 384, 32, 10, light, rx=5, stroke=False)]
    if sp:
        parts += [path("M96 300 Q80 190 170 180 L342 180 Q432 190 416 300 Q410 330 380 330 L132 330 Q102 330 96 300 Z",
                       None, stroke=GOLD, sw=10), path("M170 366 L342 366", None, stroke=GOLD, sw=8)]
    return parts, ("White-and-gold pebble console with a matching two-button pad" if sp else
                   "Blue pebble-shaped home console with a pad: a thumb disc and two mint buttons")


def console_handheld(sp):
    shell = GOLD if sp else MINT
    parts = [shadow(220),
             rect(60, 190, 392, 260, shell, rx=110),
             rect(160, 214, 192, 212, DARK, rx=14), rect(176, 230, 160, 180, "#6fa8dc", rx=8),
             poly([(186, 392), (226, 326), (256, 360), (290, 300), (326, 392)], MINT, stroke=False),
             circle(296, 262, 16, SUN, stroke=False),
             rect(100, 290, 20, 62, DARK, rx=4, stroke=False), rect(79, 311, 62, 20, DARK, rx=4, stroke=False),
             circle(410, 296, 13, CORAL), circle(386, 330, 13, SKY),
             circle(112, 400, 8, DARK, stroke=False), circle(400, 400, 8, DARK, stroke=False),
             rect(226, 450, 60, 54, "#8a8698", rx=6)]
    if sp:
        parts += [rect(160, 214, 192, 212, None, rx=14, stroke=GOLD_DARK, sw=10),
                  rect(60, 190, 392, 260, None, rx=110, stroke=GOLD_DARK, sw=8), poly(star_points(112, 240, 18, 8), WHITE, sw=3)]
    return parts, ("Golden handheld game console with a gold-framed screen, on a stand" if sp else
                   "Mint handheld game console with a wide screen and buttons, on a stand")


# ---------------------------------------------------------------- plush friends (original designs)

def crown(cx, cy, w):
    h = w * 0.6
    return poly([(cx - w / 2, cy), (cx - w / 2, cy - h), (cx - w / 4, cy - h * 0.55), (cx, cy - h * 1.1),
                 (cx + w / 4, cy - h * 0.55), (cx + w / 2, cy - h), (cx + w / 2, cy)], GOLD) + circle(cx, cy - h * 1.1, w * 0.07, CORAL, sw=3)


def furball(sp):
    """A woolly cloud lamb: a pear of overlapping fleece puffs, a soft peach face with small dot
    eyes, floppy round ears and a curl on top; no beak, no tall ears."""
    wool, face = CREAM, PEACH
    puffs = []
    for k in range(14):
        a = math.radians(k * (360 / 14) - 90)
        rx, ry = 140, 150
        puffs.append(circle(256 + rx * math.cos(a), 320 + ry * math.sin(a), 48, wool))
    # golden tips on the special's fleece, on the puffs' outer edge
    tips = [circle(256 + 176 * math.cos(math.radians(a)), 320 + 186 * math.sin(math.radians(a)), 16, GOLD, sw=4)
            for a in (-150, -120, -60, -30, 0, 180)] if sp else []
    parts = [shadow(170), group("fleece", *puffs), ellipse(256, 320, 150, 158, wool, stroke=False), *tips,
             # the stubby legs peeping under the fleece
             rect(186, 448, 46, 52, "#8a7a8f", rx=20), rect(280, 448, 46, 52, "#8a7a8f", rx=20),
             # floppy ears, then the face
             ellipse(150, 270, 46, 24, face, rot=25), ellipse(362, 270, 46, 24, face, rot=-25),
             ellipse(256, 300, 92, 84, face),
             eye(222, 292, 12), eye(290, 292, 12),
             ellipse(256, 326, 14, 10, BLUSH), smile(256, 342, 18),
             circle(204, 326, 12, BLUSH, stroke=False, extra='fill-opacity="0.8"'),
             circle(308, 326, 12, BLUSH, stroke=False, extra='fill-opacity="0.8"'),
             # the curl on top
             path("M240 214 Q228 178 256 174 Q284 176 278 200 Q272 214 258 206", None, stroke=OUTLINE, sw=6)]
    if sp:
        parts.append(crown(256, 196, 96))
    return parts, "Woolly cream cloud lamb with a peach face, dot eyes, floppy ears and a curl on top" + (
        ", golden fleece tips and a crown" if sp else "")


def floppy_pup(sp):
    fur = SKY
    parts = [shadow(170),
             ellipse(256, 410, 130, 90, fur), ellipse(256, 420, 70, 56, "#cfe2f5", stroke=False),
             ellipse(170, 480, 44, 26, fur), ellipse(342, 480, 44, 26, fur),
             ellipse(120, 260, 50, 120, "#4f86c0", rot=15), ellipse(392, 260, 50, 120, "#4f86c0", rot=-15),
             circle(256, 230, 120, fur), ellipse(256, 270, 56, 40, "#cfe2f5"),
             eye(212, 214, 15), eye(300, 214, 15), ellipse(256, 252, 20, 14, OUTLINE, stroke=False),
             smile(256, 282, 22)]
    if sp:
        parts += [path("M170 330 Q256 370 342 330", None, stroke=GOLD, sw=18), circle(256, 360, 18, GOLD), crown(256, 120, 100)]
    else:
        parts += [path("M170 330 Q256 370 342 330", None, stroke=CORAL, sw=18)]
    return parts, "Plush puppy with huge floppy ears, sky blue" + (", golden collar and bell, and a crown" if sp else ", coral collar")


def star_friend(sp):
    col = GOLD if sp else CORAL
    parts = [shadow(160), poly(star_points(256, 290, 230, 110), col),
             eye(220, 270, 16), eye(292, 270, 16), smile(256, 310, 30),
             ellipse(196, 312, 18, 10, BLUSH, stroke=False), ellipse(316, 312, 18, 10, BLUSH, stroke=False)]
    if sp:
        parts += [poly(star_points(256, 290, 190, 90), None, stroke=GOLD_DARK, sw=6)]
    return parts, ("Golden star-shaped plush with a smiling face and shiny inner trim" if sp else "Coral star-shaped plush with a smiling face")


def turtle(sp):
    shell, skin = ("#5fae6e", MINT)
    patt = GOLD if sp else "#3f8a52"
    parts = [shadow(210),
             ellipse(120, 470, 44, 30, skin), ellipse(392, 470, 44, 30, skin),
             circle(430, 330, 64, skin), eye(446, 316, 13), smile(446, 348, 20),
             path("M80 450 Q80 230 256 220 Q432 230 432 450 Z", shell)]
    for x, y in ((256, 300), (176, 380), (336, 380), (256, 410)):
        parts.append(poly([(x - 34, y), (x - 17, y - 30), (x + 17, y - 30), (x + 34, y), (x + 17, y + 30), (x - 17, y + 30)], patt, sw=4))
    parts.append(rect(70, 440, 372, 30, "#f0e4b8", rx=14))
    if sp:
        parts.append(rect(70, 440, 372, 30, None, rx=14, stroke=GOLD, sw=8))
    return parts, "Plush turtle with a green shell" + (" patterned in gold, gold-trimmed rim" if sp else "")


# ---------------------------------------------------------------- toys and the fish

def puzzle_cube(sp):
    s = 150
    top = (256, 120)
    cols_top = [WHITE, SUN, WHITE, CORAL, SUN, MINT, SKY, WHITE, SUN]
    cols_l = [CORAL, CORAL, MINT, SKY, CORAL, CORAL, SUN, MINT, CORAL]
    cols_r = [MINT, SKY, SKY, SKY, MINT, SKY, LILAC, SKY, MINT]
    c30, s30 = math.cos(math.radians(30)), math.sin(math.radians(30))
    ux, vx = (c30 * s, s30 * s), (-c30 * s, s30 * s)  # top face axes
    parts = [shadow(180)]
    o = top

    def quad(p, a, b, i, j, k):
        def at(u, v):
            return (p[0] + a[0] * u / k + b[0] * v / k, p[1] + a[1] * u / k + b[1] * v / k)
        return [at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)]

    down = (0, s * 1.15)
    left_origin = (o[0] + vx[0], o[1] + vx[1])
    front = (o[0] + ux[0] + vx[0], o[1] + ux[1] + vx[1])
    for i in range(3):
        for j in range(3):
            parts.append(poly(quad(o, ux, vx, i, j, 3), cols_top[i * 3 + j], sw=5))
            parts.append(poly(quad(left_origin, (front[0] - left_origin[0], front[1] - left_origin[1]), down, i, j, 3), cols_l[i * 3 + j], sw=5))
            parts.append(poly(quad(front, ux if False else (o[0] + ux[0] - front[0], o[1] + ux[1] - front[1]), down, i, j, 3), cols_r[i * 3 + j], sw=5))
    if sp:
        # Crystal: pale glassy faces with bright edges and a glint.
        crystal = {WHITE: "#eef8ff", SUN: "#bfe3ff", CORAL: "#d7c4ff", MINT: "#b8f0e0", SKY: "#9fd0ff", LILAC: "#e4cfff"}
        out = []
        for p in parts:
            for k, v in crystal.items():
                p = p.replace(f'fill="{k}"', f'fill="{v}"')
            out.append(p)
        parts = out + [sparkle(210, 200, 26, WHITE), sparkle(330, 330, 18, WHITE)]
        return parts, "Crystal puzzle cube with pale glassy faces and glints"
    return parts, "Colourful three-by-three puzzle cube"


def dragon_lunchbox(sp):
    parts = [shadow(200), path("M186 170 Q186 110 256 110 Q326 110 326 170", None, stroke=OUTLINE, sw=30),
             path("M186 170 Q186 110 256 110 Q326 110 326 170", None, stroke=CORAL, sw=18),
             rect(80, 170, 352, 334, MINT, rx=30), rect(80, 170, 352, 60, "#66b394", rx=30),
             rect(226, 210, 60, 32, SUN, rx=8),
             # a little friendly dragon on the side
             path("M170 420 Q150 330 230 320 L300 310 Q350 300 360 340 Q330 336 320 350 Q370 380 330 420 Z", "#a06fc0"),
             poly([(240, 320), (250, 280), (270, 316)], SUN), poly([(270, 314), (286, 276), (298, 312)], SUN),
             path("M220 340 Q210 280 270 270 Q250 310 262 336 Z", "#c9a0e0"),
             eye(330, 334, 8), path("M170 420 Q130 430 126 400", None, stroke="#a06fc0", sw=14)]
    if sp:
        parts += [path("M362 338 Q400 320 420 338 Q404 344 420 356 Q396 364 362 350 Z", CORAL),
                  path("M372 340 Q392 334 404 342 Q394 346 372 348 Z", SUN, stroke=False),
                  rect(226, 210, 60, 32, GOLD, rx=8), poly(star_points(256, 226, 12, 5), WHITE, sw=2)]
        return parts, "Lunch box with a gold clasp and a fire-breathing purple dragon on the side"
    return parts, "Mint lunch box with a handle and a friendly purple dragon on the side"


def cat_bank(sp):
    c = "#f4a86a"
    parts = [shadow(150),
             ellipse(256, 400, 140, 110, c), poly([(150, 220), (160, 120), (220, 180)], c), poly([(362, 220), (352, 120), (292, 180)], c),
             circle(256, 250, 120, c), rect(226, 134, 60, 14, DARK, rx=7, stroke=False),
             eye(212, 244, 14), eye(300, 244, 14), poly([(246, 274), (266, 274), (256, 286)], CORAL, stroke=False),
             smile(256, 292, 16), line(200, 280, 150, 270, width=3), line(312, 280, 362, 270, width=3),
             ellipse(256, 420, 80, 60, CREAM, stroke=False),
             ellipse(180, 470, 40, 26, c), ellipse(332, 470, 40, 26, c),
             path("M396 440 Q470 420 452 340", None, stroke=OUTLINE, sw=30), path("M396 440 Q470 420 452 340", None, stroke=c, sw=18),
             circle(256, 90, 28, SUN), circle(256, 90, 16, None, stroke=GOLD_DARK, sw=4)]
    if sp:
        # A raised waving paw, a red bib with a gold bell, and a little stack of coins.
        parts += [ellipse(372, 250, 34, 50, c, rot=-20), path("M150 340 Q256 380 362 340", None, stroke=CORAL, sw=20),
                  circle(256, 372, 20, GOLD)]
        for i in range(3):
            parts.append(ellipse(420, 486 - i * 16, 36, 12, SUN))
        return parts, "Cat coin bank waving one paw, with a red bib, a gold bell and a stack of coins"
    return parts, "Orange sitting-cat coin bank with a slot on its head and a coin dropping in"


def piggy_bank(sp):
    pink = "#f7a8b8"
    parts = [shadow(190), ellipse(256, 330, 190, 140, pink),
             rect(130, 420, 46, 84, pink, rx=14), rect(336, 420, 46, 84, pink, rx=14),
             poly([(170, 220), (160, 150), (226, 196)], pink), poly([(300, 196), (340, 150), (346, 216)], pink),
             ellipse(430, 330, 44, 54, "#f592a8"), ellipse(420, 318, 7, 12, OUTLINE, stroke=False), ellipse(444, 342, 7, 12, OUTLINE, stroke=False),
             eye(360, 280, 12), rect(216, 196, 80, 14, DARK, rx=7, stroke=False),
             path("M66 320 Q40 300 60 280 Q80 270 70 300", None, sw=8),
             circle(256, 130, 30, SUN), circle(256, 130, 17, None, stroke=GOLD_DARK, sw=4)]
    if sp:
        wing = "M0 0 Q-40 -70 -110 -60 Q-80 -40 -96 -20 Q-60 -24 -70 0 Q-36 -10 0 0 Z"
        parts = [path(wing, WHITE, extra='transform="translate(200 240)"'),
                 path(wing, WHITE, extra='transform="translate(312 240) scale(-1 1)"')] + parts
        return parts, "Piggy bank with white wings and a coin over its slot"
    return parts, "Pink piggy bank with a coin over its slot"


def shark(sp):
    body, belly = "#7f9bb8", WHITE
    parts = [shadow(220),
             poly([(60, 330), (20, 250), (40, 340), (20, 430)], body),
             path("M40 340 Q120 250 300 250 Q440 250 490 350 Q440 440 300 440 Q120 440 40 340 Z", body),
             path("M110 380 Q200 440 300 440 Q420 440 486 360 Q420 400 300 400 Q200 400 110 380 Z", belly, stroke=False),
             poly([(250, 256), (300, 170), (330, 256)], body),
             poly([(260, 420), (300, 490), (330, 430)], body),
             eye(420, 320, 12), path("M420 376 Q450 386 470 370", None, sw=5),
             line(380, 320, 380, 350, width=4), line(364, 322, 364, 352, width=4)]
    if sp:
        # Deep-sea colours, glowing spots and a lantern lure.
        parts = [p.replace(f'fill="{body}"', 'fill="#2f5d8a"') for p in parts]
        parts += [circle(x, y, 8, "#9ff2ff", stroke=False) for x, y in ((200, 300), (250, 290), (300, 300), (350, 310))]
        parts += [path("M400 260 Q430 200 470 210", None, sw=5), circle(470, 214, 16, SUN)]
        return parts, "Deep-sea plush shark, midnight blue with glowing spots and a lantern lure"
    return parts, "Cuddly blue-grey plush shark with a white belly"


GIFTS = [
    ("DINO_stegosaurus", stegosaurus), ("DINO_brachiosaurus", brachiosaurus),
    ("VEHICLE_red_pickup_truck", pickup), ("VEHICLE_yellow_backhoe", backhoe), ("VEHICLE_bike", bike),
    ("GUN_small_watergun", small_watergun), ("GUN_orange_supersoaker", big_soaker),
    ("CONSOLE_playstation", console_box), ("CONSOLE_switch", console_handheld),
    ("CHARACTER_furboi", furball), ("CHARACTER_earsmo", floppy_pup), ("CHARACTER_rick_star", star_friend),
    ("CHARACTER_turtle", turtle),
]
# Toys that once came without a free twin; each special has its own flourish.
SINGLES = [("TOY_rubix_cube", puzzle_cube), ("TOY_dragon_lunchkit", dragon_lunchbox),
           ("TOY_cat_coin_bank", cat_bank), ("TOY_piggy_bank", piggy_bank), ("FISH_shark", shark)]


def special_frame(parts):
    """The premium twin on show: a sunburst behind, the toy raised on a velvet plinth with a gold
    rim, a rosette ribbon at its front and sparkles around, so it reads as the prize at a glance."""
    import math
    rays = []
    for k in range(12):
        a0, a1 = math.radians(k * 30 - 6), math.radians(k * 30 + 6)
        rays.append(poly([(256, 250), (256 + 330 * math.cos(a0), 250 + 330 * math.sin(a0)),
                          (256 + 330 * math.cos(a1), 250 + 330 * math.sin(a1))], "#fff1b8", stroke=False,
                         extra='fill-opacity="0.7"'))
    glow = [circle(256, 250, 236, SUN, stroke=False, extra='fill-opacity="0.22"'), *rays,
            circle(256, 250, 170, "#fff8dc", stroke=False, extra='fill-opacity="0.55"')]
    plinth = [ellipse(256, 500, 210, 12, OUTLINE, stroke=False, extra='fill-opacity="0.15"'),
              rect(86, 440, 340, 60, "#8e4fb0", rx=16), rect(86, 440, 340, 16, GOLD, rx=8),
              rect(86, 484, 340, 12, GOLD_DARK, rx=6, stroke=False)]
    rosette = [circle(256, 470, 28, CORAL, sw=4), poly(star_points(256, 470, 20, 9), GOLD, sw=3),
               poly([(236, 490), (224, 512), (246, 504)], CORAL, sw=3),
               poly([(276, 490), (288, 512), (266, 504)], CORAL, sw=3)]
    # The toy stands on the plinth, a little smaller than its everyday twin.
    toy = group("gift", *parts, transform="translate(40.96 5) scale(0.84)")
    twinkles = [sparkle(x, y, r, fill=c) for x, y, r, c in
                ((60, 90, 34, GOLD), (452, 70, 40, WHITE), (474, 220, 24, GOLD), (40, 260, 22, WHITE),
                 (468, 380, 20, WHITE), (50, 400, 26, GOLD), (256, 36, 22, WHITE))]
    return [group("glow", *glow), toy, group("plinth", *plinth, *rosette), group("sparkles", *twinkles)]


def all_files():
    files = {}
    for gid, fn in GIFTS + SINGLES:
        for sp in (False, True):
            Pen.sw = 6
            parts, desc = fn(sp)
            name = gid + ("_SPECIAL" if sp else "")
            body = special_frame(parts) if sp else [group("gift", *parts)]
            files[f"gifts/{name}.svg"] = (document(512, 512, group(name, *body)),
                                          desc + (" (special: on a velvet plinth with a sunburst, a rosette and sparkles)." if sp else "."))
    return files
