"""Tiny SVG writing helpers shared by the art generator.

Everything here emits plain shapes only (rect, circle, ellipse, path, polygon,
line) because the game rasterises with a small SVG renderer that knows nothing
about filters, masks, text or CSS.
"""

OUTLINE = "#4a3b52"

# Palette (see the art direction page); names keep the generator readable.
CREAM, PEACH, BLUSH = "#fff4e6", "#ffd9b3", "#f7b2a0"
MINT, SKY, SUN, LILAC, CORAL = "#7cc6a8", "#6fa8dc", "#f4c542", "#c58fd6", "#e86a6a"
SKIN_CHILD, SKIN_MOTHER = "#f6d2b8", "#e0ac83"
WHITE = "#ffffff"
GOLD, GOLD_DARK = "#f4c542", "#d9a21b"


class Pen:
    """Current outline width; set once per picture so shapes scale with the canvas."""
    sw = 6.0


def n(v):
    """Short number text: no trailing zeros."""
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def _style(fill, stroke, sw, extra):
    out = f' fill="{fill}"' if fill is not None else ' fill="none"'
    if stroke:
        col = OUTLINE if stroke is True else stroke
        out += f' stroke="{col}" stroke-width="{n(Pen.sw if sw is None else sw)}" stroke-linejoin="round" stroke-linecap="round"'
    if extra:
        out += " " + extra
    return out


def circle(cx, cy, r, fill, stroke=True, sw=None, extra=""):
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}"{_style(fill, stroke, sw, extra)}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=True, sw=None, extra="", rot=None):
    t = f' transform="rotate({n(rot)} {n(cx)} {n(cy)})"' if rot else ""
    return f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}"{t}{_style(fill, stroke, sw, extra)}/>'


def rect(x, y, w, h, fill, rx=0, stroke=True, sw=None, extra="", rot=None):
    r = f' rx="{n(rx)}"' if rx else ""
    t = f' transform="rotate({n(rot[0])} {n(rot[1])} {n(rot[2])})"' if rot else ""
    return f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}"{r}{t}{_style(fill, stroke, sw, extra)}/>'


def path(d, fill, stroke=True, sw=None, extra=""):
    return f'<path d="{d}"{_style(fill, stroke, sw, extra)}/>'


def poly(points, fill, stroke=True, sw=None, extra=""):
    pts = " ".join(f"{n(x)},{n(y)}" for x, y in points)
    return f'<polygon points="{pts}"{_style(fill, stroke, sw, extra)}/>'


def line(x1, y1, x2, y2, color=OUTLINE, width=None, extra=""):
    w = Pen.sw if width is None else width
    return (f'<line x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}" stroke="{color}" '
            f'stroke-width="{n(w)}" stroke-linecap="round"{(" " + extra) if extra else ""}/>')


def polyline_d(points):
    return "M" + " L".join(f"{n(x)} {n(y)}" for x, y in points)


def stroke_path(points, color, width, extra=""):
    return (f'<path d="{polyline_d(points)}" fill="none" stroke="{color}" stroke-width="{n(width)}" '
            f'stroke-linecap="round" stroke-linejoin="round"{(" " + extra) if extra else ""}/>')


def limb(points, fill, width):
    """A thick rounded limb with the outline around it: outline stroke, then the fill stroke."""
    return (stroke_path(points, OUTLINE, width + 2 * Pen.sw) + stroke_path(points, fill, width))


def star_points(cx, cy, r_out, r_in, k=5, rot=-90.0):
    import math
    pts = []
    for i in range(2 * k):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / k)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sparkle(cx, cy, r, fill=WHITE, stroke=True):
    """Four-pointed twinkle."""
    q = r * 0.28
    d = (f"M{n(cx)} {n(cy - r)} Q{n(cx + q)} {n(cy - q)} {n(cx + r)} {n(cy)} "
         f"Q{n(cx + q)} {n(cy + q)} {n(cx)} {n(cy + r)} Q{n(cx - q)} {n(cy + q)} {n(cx - r)} {n(cy)} "
         f"Q{n(cx - q)} {n(cy - q)} {n(cx)} {n(cy - r)} Z")
    return path(d, fill, stroke, sw=Pen.sw * 0.6)


def group(gid, *parts, transform=None, extra=""):
    t = f' transform="{transform}"' if transform else ""
    e = f" {extra}" if extra else ""
    body = "\n".join(p for p in parts if p)
    return f'<g id="{gid}"{t}{e}>\n{body}\n</g>'


def gradient(gid, c1, c2, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    return (f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/>'
            f'</linearGradient></defs>')


def document(w, h, *parts):
    body = "\n".join(p for p in parts if p)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"{body}\n</svg>\n")


def picture_files(folder, table, w=512, h=512):
    """One file per entry of `table` (name -> function giving (parts, description)), each a
    picture w x h named after its entry under `folder`, outlines at the default width."""
    files = {}
    for name, fn in table.items():
        Pen.sw = 6
        parts, desc = fn()
        files[f"{folder}/{name}.svg"] = (document(w, h, group(name, *parts)), desc)
    return files
