"""Furniture and everyday things that dress the sets and the room's wings (512 x 512, floor
contact at the bottom centre, like the props). The drawing hangs on a wall: its anchor is the
bottom centre of the sheet."""

import math

from svg import *
from items import FLOOR, WOOD, WOOD_DARK, WOOD_LIGHT, DARK, shadow

TERRACOTTA, LEAF, LEAF_DARK = "#d98b5f", "#6fbf8e", "#4f9e72"
PAPER = "#fffdf7"
BOOKS = [CORAL, SKY, SUN, LILAC, MINT, BLUSH, "#f29a9a", "#9cc4ea"]


def book_row(x0, x1, y, tallest, seed):
    """Books standing on a shelf at `y`, from x0 to x1, a few leaning."""
    out, x, k = [], x0, seed
    while x < x1 - 24:
        w = 20 + (k * 7) % 16
        h = tallest - (k * 13) % 30
        col = BOOKS[k % len(BOOKS)]
        if k % 5 == 3 and x + w + 30 < x1:
            out.append(rect(x + 8, y - h + 6, w, h, col, rx=3, rot=(14, x + 8, y)))
            x += w + 22
        else:
            out.append(rect(x, y - h, w, h, col, rx=3))
            out.append(line(x + 5, y - h + 14, x + w - 5, y - h + 14, color=WHITE, width=3))
            x += w + 2
        k += 1
    return out


def bookshelf():
    parts = [shadow(240),
             rect(116, 34, 280, FLOOR - 34, WOOD, rx=12),
             rect(136, 56, 240, FLOOR - 78, WOOD_DARK, rx=6, stroke=False)]
    shelves = [150, 262, 374, 480]
    for i, y in enumerate(shelves[:3]):
        parts += book_row(144, 368, y, 82, i * 3 + 1)
    # A ball and a little boat on the bottom shelf.
    parts += [circle(186, 448, 30, CORAL), path("M158 438 Q186 420 214 438", None, stroke=WHITE, sw=6),
              path("M250 450 L350 450 L334 478 L266 478 Z", SKY), line(300, 450, 300, 404, width=5),
              poly([(302, 406), (302, 444), (338, 444)], WHITE, sw=4)]
    parts += [rect(128, y, 256, 14, WOOD_LIGHT, rx=4) for y in shelves[:3]]
    parts += [rect(106, 28, 300, 22, WOOD_LIGHT, rx=8), rect(128, FLOOR - 26, 256, 26, WOOD, rx=4)]
    return parts, "Tall wooden bookcase: three shelves of colourful books (a few leaning), a ball and a toy boat on the bottom shelf."


def house_plant():
    leaves = []
    for ang, ln, col in ((-62, 150, LEAF_DARK), (-36, 196, LEAF), (-12, 226, LEAF_DARK), (10, 214, LEAF),
                         (34, 190, LEAF_DARK), (60, 146, LEAF)):
        a = math.radians(ang)
        cx, cy = 256 + math.sin(a) * ln * 0.5, 372 - math.cos(a) * ln * 0.5
        leaves.append(ellipse(cx, cy, 32, ln * 0.5, col, rot=ang))
        leaves.append(line(256, 372, 256 + math.sin(a) * ln * 0.8, 372 - math.cos(a) * ln * 0.8, color="#3f8a60", width=4))
    parts = [shadow(160), group("leaves", *leaves),
             path("M176 372 L336 372 L314 500 Q312 504 306 504 L206 504 Q200 504 198 500 Z", TERRACOTTA),
             rect(166, 352, 180, 34, "#e9a17a", rx=10)]
    return parts, "House plant: broad green leaves fanning out of a terracotta pot."


def dresser():
    parts = [shadow(250),
             rect(86, 190, 340, FLOOR - 190 - 20, WOOD, rx=14),
             rect(74, 176, 364, 28, WOOD_LIGHT, rx=10),
             rect(104, FLOOR - 24, 30, 24, WOOD_DARK, rx=4), rect(378, FLOOR - 24, 30, 24, WOOD_DARK, rx=4)]
    for i, y in enumerate((216, 306, 396)):
        parts += [rect(106, y, 300, 76, WOOD_LIGHT, rx=10), circle(216, y + 38, 10, WOOD_DARK, stroke=False),
                  circle(296, y + 38, 10, WOOD_DARK, stroke=False)]
    # A framed photo and a small stack of folded clothes on top.
    parts += [rect(126, 92, 86, 84, WOOD_DARK, rx=6), rect(138, 104, 62, 60, "#bfe3f5", stroke=False),
              circle(169, 128, 12, SUN, stroke=False), poly([(140, 162), (168, 136), (198, 162)], MINT, stroke=False),
              rect(282, 140, 120, 22, SKY, rx=8), rect(290, 118, 104, 22, CORAL, rx=8), rect(298, 96, 88, 22, SUN, rx=8)]
    return parts, "Chest of three drawers with a framed photo and a stack of folded clothes on top."


def toy_blocks():
    parts = [shadow(230)]
    blocks = [(110, 384, SKY, "star"), (262, 384, CORAL, "dot"), (186, 264, SUN, "heart")]
    for x, y, col, mark in blocks:
        parts.append(rect(x, y, 120, 120, col, rx=14))
        cx, cy = x + 60, y + 60
        if mark == "star":
            parts.append(poly(star_points(cx, cy, 36, 15), WHITE, sw=4))
        elif mark == "dot":
            parts.append(circle(cx, cy, 28, WHITE, sw=4))
        else:
            parts.append(path(f"M{cx} {cy + 30} L{cx - 32} {cy - 2} Q{cx - 34} {cy - 30} {cx - 10} {cy - 28} Q{cx} {cy - 26} {cx} {cy - 14} "
                              f"Q{cx} {cy - 26} {cx + 10} {cy - 28} Q{cx + 34} {cy - 30} {cx + 32} {cy - 2} Z", WHITE, sw=4))
    parts.append(rect(330, 330, 56, 56, MINT, rx=8, rot=(20, 358, 358)))
    return parts, "A little tower of three wooden toy blocks (a star, a dot, a heart) and a mint block fallen beside it."


def boots():
    def boot(x, col, tip=0):
        d = (f"M{x} 250 L{x + 84} 250 L{x + 88} 420 Q{x + 150} 428 {x + 160} 470 L{x + 160} 500 L{x - 6} 500 "
             f"Q{x - 10} 460 {x} 420 Z")
        return group("boot", path(d, col), rect(x - 8, 236, 100, 30, WHITE, rx=12),
                     line(x - 4, 482, x + 158, 482, color=DARK, width=10),
                     transform=f"rotate({tip} {x + 76} 500)" if tip else None)
    return [shadow(280), boot(90, SUN), boot(260, SUN, tip=8)], "A pair of yellow rain boots with white cuffs."


def drawing():
    parts = [rect(106, 110, 300, 390, PAPER, rx=6, rot=(-4, 256, 305)),
             rect(220, 96, 72, 30, "#e3f3fb", stroke=False, extra='fill-opacity="0.8"', rot=(-4, 256, 110)),
             circle(168, 186, 36, SUN, stroke=False),
             path("M186 330 L256 262 L326 330 Z", CORAL, sw=5), rect(198, 330, 116, 96, BLUSH, sw=5),
             rect(240, 370, 30, 56, SKY, sw=4),
             circle(352, 318, 18, None, stroke=LILAC, sw=7), line(352, 336, 352, 392, color=LILAC, width=7),
             line(326, 356, 378, 350, color=LILAC, width=7), line(352, 392, 334, 430, color=LILAC, width=7),
             line(352, 392, 370, 430, color=LILAC, width=7),
             path("M130 450 Q190 430 256 452 Q320 472 386 446", None, stroke=MINT, sw=12)]
    return parts, "A child's crayon drawing taped up: the sun, a house with a door and a stick figure on green grass (hangs from the wall; anchor at its bottom centre)."


def potty():
    parts = [shadow(220),
             rect(160, 236, 192, 130, "#a7dcc5", rx=40),
             path("M136 330 L376 330 Q380 470 300 500 L212 500 Q132 470 136 330 Z", MINT),
             ellipse(256, 330, 126, 36, "#a7dcc5"),
             ellipse(256, 330, 84, 20, "#5aa88a", stroke=False),
             circle(256, 420, 22, WHITE, stroke=False)]
    return parts, "A child's mint potty with a back rest and a white dot."


def shopping_bag():
    parts = [shadow(230),
             # what pokes out: a baguette, leaves of a carrot bunch, an apple
             rect(150, 96, 44, 220, "#e8bf7f", rx=22, rot=(-14, 172, 300)),
             path("M310 180 Q300 110 330 70 Q336 120 326 180 Z", LEAF), path("M330 180 Q350 100 392 84 Q372 140 346 186 Z", LEAF_DARK),
             circle(262, 196, 46, CORAL), line(262, 150, 272, 128, width=6),
             path("M110 210 L402 210 L380 504 L132 504 Z", "#dcb68a"),
             path("M110 210 L402 210 L398 250 L114 250 Z", "#c9a06f"),
             path("M196 292 Q256 340 316 292", None, stroke=WOOD_DARK, sw=10)]
    return parts, "Paper shopping bag full to the top: a loaf, carrots and an apple."


def backpack():
    parts = [shadow(220),
             path("M150 160 Q150 96 256 96 Q362 96 362 160 L376 470 Q376 504 340 504 L172 504 Q136 504 136 470 Z", SKY),
             path("M206 96 Q206 40 256 40 Q306 40 306 96", None, sw=18),
             path("M206 96 Q206 40 256 40 Q306 40 306 96", None, stroke="#4f86bd", sw=8),
             rect(176, 330, 160, 130, "#9cc4ea", rx=24), line(190, 362, 322, 362, width=5),
             rect(236, 346, 40, 22, SUN, rx=8, sw=4),
             rect(170, 180, 172, 40, SUN, rx=18, sw=5)]
    return parts, "A sky-blue school backpack with a front pocket and a sun-yellow strap."


def suitcase():
    parts = [shadow(260),
             path("M212 150 L212 100 Q212 84 228 84 L284 84 Q300 84 300 100 L300 150", None, sw=18),
             path("M212 150 L212 100 Q212 84 228 84 L284 84 Q300 84 300 100 L300 150", None, stroke=DARK, sw=8),
             rect(110, 146, 292, 320, CORAL, rx=30),
             line(190, 166, 190, 446, color="#c95454", width=10), line(322, 166, 322, 446, color="#c95454", width=10),
             rect(110, 146, 292, 320, None, rx=30),
             circle(160, 484, 20, DARK), circle(352, 484, 20, DARK),
             rect(230, 250, 54, 54, SUN, rx=10, sw=4), poly(star_points(257, 277, 18, 8), WHITE, stroke=False)]
    return parts, "A coral suitcase on wheels with a carry handle and a star sticker."


def side_table():
    parts = [shadow(220),
             rect(146, 230, 220, 30, WOOD_LIGHT, rx=10),
             rect(166, 260, 22, 244, WOOD, rx=6), rect(324, 260, 22, 244, WOOD, rx=6),
             rect(176, 400, 160, 18, WOOD, rx=6),
             # a phone lying with its screen lit, and a mug
             rect(180, 212, 84, 20, DARK, rx=8), rect(188, 214, 68, 10, "#9cc4ea", rx=4, stroke=False),
             rect(286, 160, 54, 72, WHITE, rx=10), path("M340 176 Q366 178 364 198 Q362 216 340 214", None, sw=7),
             path("M300 146 Q296 130 306 118 M320 146 Q316 130 326 118", None, stroke="#c9ced8", sw=5)]
    return parts, "A small wooden side table with a phone (its screen lit) and a steaming mug."


def dinner_table():
    parts = [shadow(300),
             rect(40, 250, 432, 34, WOOD_LIGHT, rx=12),
             rect(66, 284, 28, 220, WOOD, rx=6), rect(418, 284, 28, 220, WOOD, rx=6),
             path("M48 262 L464 262 L450 320 L62 320 Z", "#f7b2a0"),
             line(62, 300, 450, 300, color=WHITE, width=6)]
    # Three places laid: plates with a cup beside each.
    for x in (110, 256, 402):
        parts += [ellipse(x, 248, 48, 12, WHITE), ellipse(x, 247, 28, 6, "#e3f3fb", stroke=False)]
    parts += [rect(164, 196, 30, 48, SKY, rx=8), rect(312, 196, 30, 48, SUN, rx=8),
              rect(450, 196, 28, 48, LILAC, rx=8)]
    return parts, "A dining table laid for three: a blush cloth, white plates and coloured cups."


def football():
    parts = [shadow(180), circle(256, 400, 104, WHITE),
             poly([(256, 360), (294, 388), (280, 432), (232, 432), (218, 388)], DARK, sw=4)]
    for ang in range(0, 360, 72):
        a = math.radians(ang - 90)
        cx, cy = 256 + 84 * math.cos(a), 400 + 84 * math.sin(a)
        parts.append(circle(cx, cy, 22, DARK, stroke=False))
    parts.append(circle(256, 400, 104, None))
    return parts, "A black and white football."


def bench():
    parts = [shadow(320),
             rect(56, 150, 400, 40, WOOD_LIGHT, rx=12), rect(56, 208, 400, 40, WOOD_LIGHT, rx=12),
             rect(40, 314, 432, 42, WOOD, rx=12),
             rect(84, 356, 24, 148, DARK, rx=8), rect(404, 356, 24, 148, DARK, rx=8),
             rect(84, 150, 20, 170, DARK, rx=8), rect(408, 150, 20, 170, DARK, rx=8),
             line(84, 440, 428, 440, color=DARK, width=12)]
    return parts, "A wooden park bench with a slatted back and dark iron legs."


def laundry_basket():
    parts = [shadow(240),
             # clothes heaped over the rim: a striped shirt, a sock, a towel
             path("M120 230 Q170 150 250 190 Q330 140 392 224 Z", SKY),
             line(170, 206, 350, 206, color=WHITE, width=8),
             path("M300 170 Q330 110 368 128 Q352 170 340 196 Z", CORAL),
             rect(140, 196, 90, 44, SUN, rx=16, rot=(-10, 185, 218)),
             path("M96 236 L416 236 L392 496 Q390 504 380 504 L132 504 Q122 504 120 496 Z", WHITE),
             rect(84, 224, 344, 30, "#d8d4e0", rx=14)]
    for x in range(150, 380, 46):
        parts.append(rect(x, 290, 22, 150, "#d8d4e0", rx=10, stroke=False))
    return parts, "A white laundry basket heaped with clothes: a striped shirt, a yellow towel, a coral sock."


def step_stool():
    parts = [shadow(220), rect(126, 380, 260, 40, MINT, rx=14),
             path("M146 420 L176 504 L206 504 L196 420 Z", "#5aa88a"), path("M366 420 L336 504 L306 504 L316 420 Z", "#5aa88a"),
             rect(160, 456, 192, 18, "#5aa88a", rx=8)]
    return parts, "A little mint step stool, for reaching the sink."


def drum_kit():
    metal = "#8a8698"
    parts = [shadow(300),
             # the cymbal and the snare on their stands
             line(430, 504, 430, 150, color=metal, width=10),
             line(400, 504, 430, 440, color=metal, width=8), line(460, 504, 430, 440, color=metal, width=8),
             ellipse(430, 146, 76, 15, SUN),
             line(112, 290, 112, 504, color=metal, width=10),
             line(82, 504, 112, 450, color=metal, width=8), line(142, 504, 112, 450, color=metal, width=8),
             rect(50, 236, 124, 56, LILAC, rx=14), ellipse(112, 236, 62, 14, WHITE),
             line(40, 214, 140, 180, color=WOOD, width=10), line(70, 228, 168, 188, color=WOOD, width=10),
             # the bass drum on the floor
             circle(282, 400, 104, WHITE), circle(282, 400, 76, CORAL), circle(282, 400, 104, None)]
    return parts, "A small drum kit: a coral bass drum, a lilac snare on its stand with two sticks, and a cymbal on a stand."


FURNITURE = {
    "bookshelf": bookshelf, "house_plant": house_plant, "dresser": dresser, "toy_blocks": toy_blocks,
    "boots": boots, "drawing": drawing, "potty": potty, "shopping_bag": shopping_bag, "backpack": backpack,
    "suitcase": suitcase, "side_table": side_table, "dinner_table": dinner_table, "football": football, "bench": bench,
    "laundry_basket": laundry_basket, "step_stool": step_stool, "drum_kit": drum_kit,
}


def all_files():
    return picture_files("props", FURNITURE)
