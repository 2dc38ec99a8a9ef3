"""Things the child holds in a hand (512 x 512).

Each is drawn upright and centred on its grip, the point (256, 256) the hand closes on, so the
staging can put that point in the child's hand. The whole canvas is the thing's real height: the
game sizes it from the height in metres the set gives.
"""

from svg import *

PAGE = "#fdf8ee"
PHONE_BODY = "#5a4e63"
FUR, FUR_LIGHT, NOSE = "#c89868", "#f0d2ae", OUTLINE
WOOD_STICK = "#e3b27a"


def book():
    """An open picture book held up to read, seen from the front: its coloured cover and spine."""
    parts = [rect(96, 40, 320, 432, SKY, rx=22),
             rect(236, 40, 40, 432, "#5a94c8", rx=0),
             rect(128, 96, 92, 120, CREAM, rx=12, sw=5),
             circle(174, 140, 24, SUN, sw=5),
             path("M136 206 L168 168 L196 196 L212 180 L214 206 Z", MINT, sw=5),
             rect(292, 96, 92, 16, CREAM, rx=8, stroke=False),
             rect(292, 132, 72, 16, CREAM, rx=8, stroke=False),
             rect(292, 168, 84, 16, CREAM, rx=8, stroke=False),
             star_poly(338, 360, 48),
             rect(96, 40, 320, 432, None, rx=22)]
    return parts, "A picture book held up to read: sky-blue cover with a little picture of a sun over a green hill, lines for a title (no letters) and a star."


def star_poly(cx, cy, r):
    return poly(star_points(cx, cy, r, r * 0.45), SUN, sw=5)


def phone():
    """A phone held upright, its screen glowing."""
    parts = [rect(156, 20, 200, 472, PHONE_BODY, rx=36),
             rect(176, 64, 160, 360, "#bfe3f5", rx=12, sw=5),
             rect(196, 96, 120, 64, WHITE, rx=10, stroke=False),
             rect(196, 180, 56, 56, CORAL, rx=10, stroke=False), rect(260, 180, 56, 56, MINT, rx=10, stroke=False),
             rect(196, 244, 56, 56, SUN, rx=10, stroke=False), rect(260, 244, 56, 56, LILAC, rx=10, stroke=False),
             rect(226, 38, 60, 10, "#3d3346", rx=5, stroke=False),
             circle(256, 458, 16, "#3d3346", stroke=False)]
    return parts, "A phone held upright, screen lit in pale blue with a few coloured tiles (no text, no logo)."


def teddy():
    """An old, well-loved teddy bear with a patch."""
    parts = [circle(150, 98, 46, FUR), circle(150, 98, 22, FUR_LIGHT, stroke=False),
             circle(362, 98, 46, FUR), circle(362, 98, 22, FUR_LIGHT, stroke=False),
             ellipse(256, 372, 130, 128, FUR),
             ellipse(256, 392, 74, 72, FUR_LIGHT, stroke=False),
             ellipse(150, 318, 44, 64, FUR, rot=-24), ellipse(362, 318, 44, 64, FUR, rot=24),
             ellipse(184, 468, 58, 40, FUR), ellipse(328, 468, 58, 40, FUR),
             circle(256, 176, 116, FUR),
             ellipse(256, 214, 52, 40, FUR_LIGHT),
             ellipse(256, 198, 20, 14, NOSE, stroke=False),
             path("M256 212 L256 232 M236 236 Q256 250 276 236", None),
             circle(214, 154, 12, NOSE, stroke=False), circle(298, 154, 12, NOSE, stroke=False),
             rect(300, 370, 54, 50, LILAC, rx=8, sw=4),
             line(310, 380, 344, 410, OUTLINE, 3), line(344, 380, 310, 410, OUTLINE, 3)]
    return parts, "An old teddy bear in soft brown, its muzzle and tummy pale, a lilac patch stitched on its tummy."


def drumsticks():
    """A pair of drumsticks held crossed."""
    parts = [rect(236, 24, 40, 464, WOOD_STICK, rx=20, rot=(-18, 256, 256)),
             rect(236, 24, 40, 464, WOOD_STICK, rx=20, rot=(18, 256, 256)),
             ellipse(190, 56, 22, 28, CREAM, rot=-18), ellipse(322, 56, 22, 28, CREAM, rot=18)]
    return parts, "A pair of light wooden drumsticks held crossed, their tips pale."


HELD = {"book": book, "phone": phone, "teddy": teddy, "drumsticks": drumsticks}


def all_files():
    files = {}
    for name, fn in HELD.items():
        Pen.sw = 6
        parts, desc = fn()
        files[f"held/{name}.svg"] = (document(512, 512, group(name, *parts)), desc)
    return files
