"""The child (four age bands), its faces, its clothes, its hair and hats; the mother and her layers."""

from svg import *

# Body layout per age band on the 512 x 768 character canvas. Clothes, faces and the hat
# pivot are all derived from these numbers so every layer lines up with its body.
BANDS = {
    # 0 to 4: a big head on a round body, short bent legs.
    "baby": dict(head=(256, 400, 118), torso=(176, 500, 160, 165, 62),
                 arm=[(192, 532), (158, 575), (146, 618)], arm_w=36, hand_r=22,
                 leg=[(220, 660), (206, 700), (212, 738)], leg_w=46, foot=(206, 750, 34, 18), neck=None),
    # 5 to 9: a small child, well short of the canvas top; the head still large.
    "pre_teen": dict(head=(256, 300, 102), torso=(182, 405, 148, 172, 34),
                     arm=[(196, 430), (172, 498), (182, 562)], arm_w=30, hand_r=19,
                     leg=[(230, 578), (236, 660), (228, 732)], leg_w=38, foot=(222, 750, 36, 18), neck=(236, 385, 40, 30)),
    # 10 to 15: taller and lankier, a smaller head, long arms.
    "teen": dict(head=(256, 205, 94), torso=(176, 318, 160, 215, 36),
                 arm=[(191, 345), (162, 434), (172, 520)], arm_w=32, hand_r=20,
                 leg=[(227, 533), (234, 636), (224, 733)], leg_w=41, foot=(218, 751, 38, 17), neck=(236, 285, 40, 44)),
    # 16 and over: full height, broad shoulders.
    "young_adult": dict(head=(256, 135, 88), torso=(170, 242, 172, 250, 40),
                        arm=[(188, 268), (158, 378), (166, 480)], arm_w=34, hand_r=21,
                        leg=[(224, 484), (231, 610), (222, 734)], leg_w=44, foot=(216, 752, 40, 16), neck=(236, 200, 40, 56)),
}
# Every band has its own body; clothes are drawn for each.
CLOTHES_BANDS = {"baby": "baby", "pre_teen": "pre_teen", "teen": "teen", "young_adult": "young_adult"}

HAT_BRIM = 200.0  # hats and hair are drawn for a head this wide at the pivot line


def mirror(points):
    return [(512 - x, y) for x, y in points]


def head_pivot(band):
    cx, cy, r = BANDS[band]["head"]
    return cx, cy - 0.45 * r, 1.786 * r  # pivot x, y and the head's width there


# ---------------------------------------------------------------- faces

def eye_positions(cx, cy, r):
    return [(cx - 0.4 * r, cy + 0.06 * r), (cx + 0.4 * r, cy + 0.06 * r)]


def dot_eye(x, y, er):
    return ellipse(x, y, er, er * 1.12, OUTLINE, stroke=False) + circle(x + 0.35 * er, y - 0.4 * er, 0.36 * er, WHITE, stroke=False)


# How a face reads at each age: a baby has huge round eyes and faint brows; the eyes get smaller
# and the brows firmer as the child grows, and a nose line and upper lids come in with the teens.
FACE_AGE = {
    "baby": dict(eye=0.17, brow=0.8, nose=False, lids=False),
    "pre_teen": dict(eye=0.155, brow=1.0, nose=False, lids=False),
    "teen": dict(eye=0.135, brow=1.25, nose=True, lids=False),
    "young_adult": dict(eye=0.125, brow=1.35, nose=True, lids=True),
    "mother": dict(eye=0.17, brow=1.0, nose=False, lids=False),
}

# Expressions that show open, round eyes with a pupil; the others draw their own eyes.
DOT_EYES = ("neutral", "happy", "sad", "worried")


def face_layers(cx, cy, r, expr, lashes=False, age="mother"):
    """Eyes, brows and mouth for one expression, over a head centred at (cx, cy) with radius r."""
    look = FACE_AGE[age]
    eyes = eye_positions(cx, cy, r)
    er = look["eye"] * r
    brow_w = Pen.sw * look["brow"]
    mx, my = cx, cy + 0.46 * r
    dark_mouth, tongue = "#9c3d54", CORAL
    brows, eye_parts, mouth, extra = [], [], [], []

    def lash(ex, ey, side):
        return line(ex + side * er * 0.7, ey - er * 0.8, ex + side * er * 1.35, ey - er * 1.25, width=Pen.sw * 0.8)

    def arched_brows(lift):
        for ex, ey in eyes:
            brows.append(path(f"M{n(ex - 0.15 * r)} {n(ey - lift * r)} Q{n(ex)} {n(ey - (lift + 0.11) * r)} {n(ex + 0.15 * r)} {n(ey - lift * r)}",
                              None, sw=brow_w))

    def tilted_brows(inner_lift):  # the inner end of each brow raised: sad, worried, crying
        for i, (ex, ey) in enumerate(eyes):
            s = 1 if i == 0 else -1
            brows.append(line(ex - s * 0.16 * r, ey - 0.24 * r, ex + s * 0.12 * r, ey - (0.24 + inner_lift) * r, width=brow_w))

    if expr in DOT_EYES:
        for i, (ex, ey) in enumerate(eyes):
            eye_parts.append(dot_eye(ex, ey, er * (0.85 if expr == "worried" else 1.0)))
            if lashes:
                eye_parts.append(lash(ex, ey, -1 if i == 0 else 1))
            if look["lids"]:
                eye_parts.append(path(f"M{n(ex - er * 1.25)} {n(ey - er * 0.55)} Q{n(ex)} {n(ey - er * 1.55)} {n(ex + er * 1.25)} {n(ey - er * 0.55)}",
                                      None, sw=Pen.sw * 0.7))
    if expr == "neutral":
        mouth.append(path(f"M{n(mx - 0.16 * r)} {n(my)} Q{n(mx)} {n(my + 0.07 * r)} {n(mx + 0.16 * r)} {n(my)}", None))
    elif expr == "happy":
        arched_brows(0.27)
        mouth.append(path(f"M{n(mx - 0.27 * r)} {n(my - 0.06 * r)} Q{n(mx)} {n(my + 0.4 * r)} {n(mx + 0.27 * r)} {n(my - 0.06 * r)} Z", dark_mouth))
        mouth.append(ellipse(mx, my + 0.14 * r, 0.12 * r, 0.06 * r, tongue, stroke=False))
    elif expr == "sad":
        tilted_brows(0.10)
        mouth.append(path(f"M{n(mx - 0.2 * r)} {n(my + 0.08 * r)} Q{n(mx)} {n(my - 0.14 * r)} {n(mx + 0.2 * r)} {n(my + 0.08 * r)}", None))
    elif expr == "worried":
        tilted_brows(0.16)
        # a small wavering mouth, pulled to one side
        mouth.append(path(f"M{n(mx - 0.17 * r)} {n(my + 0.04 * r)} Q{n(mx - 0.09 * r)} {n(my - 0.04 * r)} {n(mx - 0.02 * r)} {n(my + 0.03 * r)} "
                          f"Q{n(mx + 0.06 * r)} {n(my + 0.10 * r)} {n(mx + 0.14 * r)} {n(my + 0.01 * r)}", None))
        eye_parts.append(path(f"M{n(cx + 0.62 * r)} {n(cy - 0.2 * r)} Q{n(cx + 0.7 * r)} {n(cy - 0.05 * r)} {n(cx + 0.62 * r)} {n(cy + 0.02 * r)} "
                              f"Q{n(cx + 0.55 * r)} {n(cy - 0.05 * r)} {n(cx + 0.62 * r)} {n(cy - 0.2 * r)} Z", SKY, sw=Pen.sw * 0.5))
    elif expr == "proud":
        arched_brows(0.33)
        for ex, ey in eyes:  # eyes shut in a smile: upturned arcs
            eye_parts.append(path(f"M{n(ex - 0.14 * r)} {n(ey + 0.04 * r)} Q{n(ex)} {n(ey - 0.14 * r)} {n(ex + 0.14 * r)} {n(ey + 0.04 * r)}", None))
        mouth.append(path(f"M{n(mx - 0.24 * r)} {n(my - 0.04 * r)} Q{n(mx)} {n(my + 0.2 * r)} {n(mx + 0.24 * r)} {n(my - 0.04 * r)}", None))
        mouth.append(path(f"M{n(mx + 0.2 * r)} {n(my - 0.08 * r)} L{n(mx + 0.27 * r)} {n(my)}", None, sw=Pen.sw * 0.8))
    elif expr == "surprized":
        for i, (ex, ey) in enumerate(eyes):
            eye_parts.append(circle(ex, ey, er * 19 / 17, WHITE))
            eye_parts.append(circle(ex, ey + 0.02 * r, er * 10 / 17, OUTLINE, stroke=False))
            eye_parts.append(circle(ex + 0.035 * r, ey - 0.03 * r, er * 3.5 / 17, WHITE, stroke=False))
            if lashes:
                eye_parts.append(lash(ex, ey - 0.04 * r, -1 if i == 0 else 1))
            brows.append(path(f"M{n(ex - 0.16 * r)} {n(ey - 0.33 * r)} Q{n(ex)} {n(ey - 0.46 * r)} {n(ex + 0.16 * r)} {n(ey - 0.33 * r)}", None, sw=brow_w))
        mouth.append(ellipse(mx, my + 0.04 * r, 0.1 * r, 0.14 * r, dark_mouth))
    elif expr == "crying":
        tilted_brows(0.10)
        for i, (ex, ey) in enumerate(eyes):
            s = 1 if i == 0 else -1  # squeezed shut: ">" on the left, "<" on the right
            eye_parts.append(path(f"M{n(ex - s * 0.14 * r)} {n(ey - 0.11 * r)} L{n(ex + s * 0.1 * r)} {n(ey)} L{n(ex - s * 0.14 * r)} {n(ey + 0.11 * r)}", None))
            tx = ex - s * 0.02 * r
            extra.append(path(f"M{n(tx - 0.05 * r)} {n(ey + 0.12 * r)} L{n(tx - 0.07 * r)} {n(ey + 0.5 * r)} "
                              f"Q{n(tx)} {n(ey + 0.62 * r)} {n(tx + 0.07 * r)} {n(ey + 0.5 * r)} L{n(tx + 0.05 * r)} {n(ey + 0.12 * r)} Z",
                              SKY, sw=Pen.sw * 0.6, extra='fill-opacity="0.9"'))
        mouth.append(path(f"M{n(mx - 0.22 * r)} {n(my + 0.12 * r)} Q{n(mx - 0.2 * r)} {n(my - 0.14 * r)} {n(mx)} {n(my - 0.14 * r)} "
                          f"Q{n(mx + 0.2 * r)} {n(my - 0.14 * r)} {n(mx + 0.22 * r)} {n(my + 0.12 * r)} "
                          f"Q{n(mx)} {n(my + 0.2 * r)} {n(mx - 0.22 * r)} {n(my + 0.12 * r)} Z", dark_mouth))
        mouth.append(ellipse(mx, my + 0.1 * r, 0.11 * r, 0.05 * r, tongue, stroke=False))
    if look["nose"]:
        brows.append(path(f"M{n(cx + 0.02 * r)} {n(cy + 0.08 * r)} Q{n(cx + 0.09 * r)} {n(cy + 0.22 * r)} {n(cx - 0.03 * r)} {n(cy + 0.25 * r)}",
                          None, sw=Pen.sw * 0.8))
    eyes_id = {"crying": "eyes_squeezed", "proud": "eyes_smiling"}.get(expr, "eyes_open")
    return [group("brows", *brows), group(eyes_id, *eye_parts),
            group("tears", *extra) if extra else "", group("mouth", *mouth)]


def glasses_layer(cx, cy, r, age):
    """Round glasses over both eyes, on the character's canvas like a face layer."""
    er = FACE_AGE[age]["eye"] * r
    parts = []
    eyes = eye_positions(cx, cy, r)
    for ex, ey in eyes:
        parts.append(circle(ex, ey, er * 1.75, WHITE, extra='fill-opacity="0.25"'))
        parts.append(circle(ex, ey, er * 1.75, None, stroke="#6fa8dc", sw=Pen.sw * 1.2))
    (lx, ly), (rx, _) = eyes
    parts.append(path(f"M{n(lx + er * 1.75)} {n(ly - er * 0.3)} Q{n(cx)} {n(ly - er * 0.9)} {n(rx - er * 1.75)} {n(ly - er * 0.3)}",
                      None, stroke="#6fa8dc", sw=Pen.sw * 1.1))
    parts.append(line(lx - er * 1.75, ly - er * 0.2, cx - r * 0.93, ly - er * 0.5, color="#6fa8dc", width=Pen.sw))
    parts.append(line(rx + er * 1.75, ly - er * 0.2, cx + r * 0.93, ly - er * 0.5, color="#6fa8dc", width=Pen.sw))
    return group("glasses", *parts)


def eyes_closed_layer(cx, cy, r, skin):
    """Lids over both eyes, laid on top of any expression to close the eyes (blinks, reactions)."""
    parts = []
    for ex, ey in eye_positions(cx, cy, r):
        parts.append(circle(ex, ey, 0.235 * r, skin, stroke=False))
        parts.append(path(f"M{n(ex - 0.15 * r)} {n(ey)} Q{n(ex)} {n(ey + 0.11 * r)} {n(ex + 0.15 * r)} {n(ey)}", None))
    return group("eyes_closed", *parts)


# ---------------------------------------------------------------- the child

def child_body(band, shirt, pants, shoes):
    b = BANDS[band]
    cx, cy, r = b["head"]
    tx, ty, tw, th, trx = b["torso"]
    out = []
    legs = []
    for pts in (b["leg"], mirror(b["leg"])):
        legs.append(limb(pts, SKIN_CHILD, b["leg_w"]))
    fx, fy, frx, fry = b["foot"]
    feet = [ellipse(fx, fy, frx, fry, shoes), ellipse(512 - fx, fy, frx, fry, shoes)]
    out.append(group("legs", *legs, *feet))
    if band == "baby":
        torso = [rect(tx, ty, tw, th, shirt, rx=trx),
                 path(f"M{n(tx + 4)} {n(ty + th - 50)} Q256 {n(ty + th - 30)} {n(tx + tw - 4)} {n(ty + th - 50)} "
                      f"Q{n(tx + tw + 6)} {n(ty + th + 25)} 256 {n(ty + th + 32)} Q{n(tx - 6)} {n(ty + th + 25)} {n(tx + 4)} {n(ty + th - 50)} Z", CREAM)]
        out.append(group("body", *torso))
    else:
        out.append(group("shorts", limb([b["leg"][0], (b["leg"][0][0], b["leg"][0][1] + 70)], pants, b["leg_w"] + 10),
                         limb(mirror([b["leg"][0], (b["leg"][0][0], b["leg"][0][1] + 70)]), pants, b["leg_w"] + 10)))
        nx, ny, nw, nh = b["neck"]
        out.append(rect(nx, ny, nw, nh, SKIN_CHILD))
        out.append(group("body", rect(tx, ty, tw, th, shirt, rx=trx),
                         rect(tx + 8, ty + th - 40, tw - 16, 44, pants, rx=14)))
    arms = []
    for pts in (b["arm"], mirror(b["arm"])):
        arms.append(limb(pts, SKIN_CHILD, b["arm_w"]))
        arms.append(limb(pts[:2], shirt, b["arm_w"] + 8))
        arms.append(circle(pts[-1][0], pts[-1][1], b["hand_r"], SKIN_CHILD))
    out.append(group("arms", *arms))
    head = [circle(cx - r * 0.96, cy + r * 0.08, r * 0.2, SKIN_CHILD), circle(cx + r * 0.96, cy + r * 0.08, r * 0.2, SKIN_CHILD),
            circle(cx, cy, r, SKIN_CHILD),
            group("cheeks", ellipse(cx - 0.6 * r, cy + 0.34 * r, 0.14 * r, 0.09 * r, BLUSH, stroke=False),
                  ellipse(cx + 0.6 * r, cy + 0.34 * r, 0.14 * r, 0.09 * r, BLUSH, stroke=False)),
            path(f"M{n(cx - 0.06 * r)} {n(cy + 0.27 * r)} Q{n(cx)} {n(cy + 0.33 * r)} {n(cx + 0.06 * r)} {n(cy + 0.27 * r)}", None, sw=Pen.sw * 0.8)]
    if band == "baby":  # a single curl of baby hair that hats and hair cover
        head.append(path(f"M{n(cx - 10)} {n(cy - r + 2)} Q{n(cx - 4)} {n(cy - r - 30)} {n(cx + 20)} {n(cy - r - 20)} "
                         f"Q{n(cx + 8)} {n(cy - r - 8)} {n(cx + 6)} {n(cy - r + 2)}", None))
    px, py, _ = head_pivot(band)
    out.append(group("head", *head))
    return out


BASE_LOOK = {"baby": (MINT, CREAM, SKIN_CHILD), "pre_teen": (SKY, "#5a6fa8", CORAL), "teen": (LILAC, "#4d5b8c", MINT),
             "young_adult": (CORAL, "#5a7fb8", WHITE)}


def child_files():
    files = {}
    Pen.sw = 6
    for band, (shirt, pants, shoes) in BASE_LOOK.items():
        files[f"characters/child_{band}.svg"] = (
            document(512, 768, *child_body(band, shirt, pants, shoes)),
            f"The child, {band.replace('_', ' ')} band, default clothes, face left blank (eyes and mouth come from the expression layers); head pivot {pivot_text(band)}.")
        cx, cy, r = BANDS[band]["head"]
        for expr in ("neutral", "happy", "sad", "surprized", "crying", "worried", "proud"):
            files[f"characters/child_{band}.{expr}.svg"] = (
                document(512, 768, group(f"face_{expr}", *face_layers(cx, cy, r, expr, age=band))),
                f"Child {band.replace('_', ' ')} face layer: {expr}" + (" (squeezed eyes, tears, wailing mouth; also the bawling face)" if expr == "crying" else "") + ".")
        files[f"characters/child_{band}.glasses.svg"] = (
            document(512, 768, glasses_layer(cx, cy, r, band)),
            f"Child {band.replace('_', ' ')} glasses, worn over the face (a level puts them on with main_character.Wear).")
        files[f"characters/child_{band}.eyes_closed.svg"] = (
            document(512, 768, eyes_closed_layer(cx, cy, r, SKIN_CHILD)),
            f"Child {band.replace('_', ' ')} closed-eyes layer: lids drawn over any expression for blinks and reactions.")
    return files


def pivot_text(band):
    px, py, w = head_pivot(band)
    return f"({n(px)}, {n(py)}), head {n(w)} wide there: hats and hair at scale {w / HAT_BRIM:.2f}"


# ---------------------------------------------------------------- clothes

OUTFITS = {
    # Our own heroes: neither suit is cape-and-chest-emblem tights. The star hero is a sunny
    # explorer in a yellow jumpsuit with a sash of little stars and a short round-hemmed cape;
    # the night hero wears a star-watcher's hooded poncho over a teal suit, a dotted
    # constellation on its front.
    "CLOTHES_SUPERMAN": dict(desc="sunny explorer suit: sun-yellow jumpsuit with a coral sash of little white stars, "
                                  "a short round-hemmed mint cape, mint cuffs and boots",
                             suit=SUN, pants=SUN, cape=MINT, cape_short=True, sash=CORAL, sash_stars=WHITE,
                             boots=MINT, gloves=None, cuffs=MINT, trim=MINT),
    "CLOTHES_BATMAN": dict(desc="star-watcher suit: teal suit under a flared lilac poncho with a dotted white "
                                "constellation, a cream sparkle clasp and soft lilac boots",
                           suit="#3f7f8a", pants="#3f7f8a", poncho=LILAC, emblem="constellation",
                           emblem_col=WHITE, clasp=CREAM, hem_band="#9a6bb0", boots=LILAC, gloves=None, trim="#b07cc4"),
    "CLOTHES_PIKACHU": dict(desc="green dinosaur onesie with a striped pale belly, a spiky tail, coral back spikes at the "
                                 "shoulders and a three-toed footprint",
                            suit="#6fbf73", pants="#6fbf73", belly="#e8f3c4", belly_stripes=True, tail="dino",
                            spikes="#f08a5d", boots="#4f9a5a", gloves=None, emblem="footprint", emblem_col="#3f7f48",
                            trim="#e8f3c4"),
    "CLOTHES_COWBOI": dict(desc="ranch outfit: checked shirt, brown vest, blue jeans, red neckerchief and boots",
                           suit=CORAL, pants="#5a7fb8", checks=True, vest="#a0674b", bandana=CORAL, belt="#7a4a33",
                           buckle=SUN, boots="#7a4a33", gloves=None, baby_romper=True),
}


def outfit_layers(band_name, o):
    body = CLOTHES_BANDS[band_name]
    b = BANDS[body]
    tx, ty, tw, th, trx = b["torso"]
    teen = band_name in ("teen", "young_adult")
    out = []
    # cape hangs behind the body; the clothes redraw legs and arms over it
    if o.get("cape"):
        hem = b["leg"][0][1] + (b["leg"][-1][1] - b["leg"][0][1]) * (0.75 if teen else 0.55)
        if o.get("cape_short"):
            hem = ty + th + (10 if body == "baby" else 24)
        left, right = tx - (48 if teen else 36), tx + tw + (48 if teen else 36)
        if o.get("scallop"):
            k = 5
            step = (right - left) / k
            d = f"M{n(tx + 10)} {n(ty + 6)} L{n(left)} {n(hem)}"
            for i in range(k):
                x0 = left + i * step
                d += f" Q{n(x0 + step / 2)} {n(hem - 34)} {n(x0 + step)} {n(hem)}"
            d += f" L{n(tx + tw - 10)} {n(ty + 6)} Z"
        else:
            d = (f"M{n(tx + 10)} {n(ty + 6)} L{n(left)} {n(hem)} Q256 {n(hem + 30)} {n(right)} {n(hem)} "
                 f"L{n(tx + tw - 10)} {n(ty + 6)} Z")
        out.append(group("cape", path(d, o["cape"])))
    if o.get("tail") == "dino":
        # A thick tail curling out to the side, spikes along its top.
        bx, by = tx + tw - 10, ty + th - 30
        L = 90 if body != "baby" else 70
        tail = [path(f"M{n(bx)} {n(by - 30)} Q{n(bx + L)} {n(by - 40)} {n(bx + L + 30)} {n(by - 90)} "
                     f"Q{n(bx + L + 10)} {n(by + 10)} {n(bx)} {n(by + 34)} Z", o["suit"])]
        for k in range(3):
            t = 0.3 + 0.25 * k
            x, y = bx + (L + 20) * t, by - 34 - 40 * t * t
            tail.append(poly([(x - 12, y + 4), (x, y - 22), (x + 12, y + 2)], o["spikes"], sw=4))
        out.append(group("tail", *tail))
    elif o.get("tail"):
        out.append(group("tail", circle(tx + tw + 14, ty + th - 20, 26 if body != "baby" else 30, o["suit"])))
    # A baby wears the outfit as a romper over its nappy: no jeans, boots, vest or belt yet.
    romper = body == "baby" and o.get("baby_romper")
    legs = []
    lw = b["leg_w"] + 10
    for pts in (b["leg"], mirror(b["leg"])) if not romper else ():
        bottom = pts[-1]
        legs.append(limb([*pts[:-1], (bottom[0], bottom[1] - 6)], o["pants"], lw))
    fx, fy, frx, fry = b["foot"]
    if o.get("boots") and not romper:
        for x in (fx, 512 - fx):
            legs.append(path(f"M{n(x - frx + 6)} {n(fy + fry)} L{n(x - frx + 8)} {n(fy - 40)} L{n(x + frx - 14)} {n(fy - 40)} "
                             f"L{n(x + frx - 4)} {n(fy - 8)} Q{n(x + frx + 4)} {n(fy + fry)} {n(x + frx - 8)} {n(fy + fry)} Z", o["boots"]))
    out.append(group("legs", *legs))
    torso = [rect(tx - 5, ty - 3, tw + 10, th + 10, o["suit"], rx=trx)]
    if o.get("checks"):
        step = 26
        x = tx + step
        while x < tx + tw:
            torso.append(line(x, ty + 8, x, ty + th, color="#f7b2a0", width=5))
            x += step
        y = ty + step
        while y < ty + th:
            torso.append(line(tx + 6, y, tx + tw - 6, y, color="#f7b2a0", width=5))
            y += step
        torso.append(rect(tx - 5, ty - 3, tw + 10, th + 10, None, rx=trx))
    if o.get("belly"):
        torso.append(ellipse(256, ty + th * 0.58, tw * 0.3, th * 0.34, o["belly"]))
        if o.get("belly_stripes"):
            for k in (-2, -1, 0, 1, 2):
                y = ty + th * 0.58 + k * th * 0.11
                half = tw * 0.3 * (1 - (k * 0.11 * th / (th * 0.34)) ** 2) ** 0.5 - 6
                torso.append(line(256 - half, y, 256 + half, y, color="#c9dc96", width=4))
    if o.get("spikes"):
        # Little back spikes peeping over each shoulder.
        for sx in (tx + 8, tx + tw - 8):
            torso.append(poly([(sx - 16, ty + 10), (sx, ty - 20), (sx + 16, ty + 10)], o["spikes"], sw=4))
    if romper:
        torso.append(path(f"M{n(tx + 4)} {n(ty + th - 50)} Q256 {n(ty + th - 30)} {n(tx + tw - 4)} {n(ty + th - 50)} "
                          f"Q{n(tx + tw + 6)} {n(ty + th + 25)} 256 {n(ty + th + 32)} Q{n(tx - 6)} {n(ty + th + 25)} "
                          f"{n(tx + 4)} {n(ty + th - 50)} Z", CREAM))
    if o.get("vest") and not romper:
        torso.append(path(f"M{n(tx - 5)} {n(ty + trx)} Q{n(tx - 5)} {n(ty - 3)} {n(tx + trx)} {n(ty - 3)} L{n(256 - 18)} {n(ty - 3)} "
                          f"L{n(256 - 10)} {n(ty + th * 0.8)} L{n(tx - 5)} {n(ty + th * 0.86)} Z", o["vest"]))
        torso.append(path(f"M{n(tx + tw + 5)} {n(ty + trx)} Q{n(tx + tw + 5)} {n(ty - 3)} {n(tx + tw - trx)} {n(ty - 3)} L{n(256 + 18)} {n(ty - 3)} "
                          f"L{n(256 + 10)} {n(ty + th * 0.8)} L{n(tx + tw + 5)} {n(ty + th * 0.86)} Z", o["vest"]))
        if teen:
            torso.append(poly(star_points(tx + tw * 0.2, ty + th * 0.35, 14, 6), SUN, sw=3))
    if o.get("belt") and not romper:
        by = ty + th - (56 if body == "baby" else 46)
        torso.append(rect(tx - 5, by, tw + 10, 24, o["belt"], rx=6))
        torso.append(rect(256 - 16, by - 2, 32, 28, o.get("buckle", GOLD_DARK), rx=6))
    if o.get("sash"):
        # A band from the left shoulder to the right hip, little stars along it.
        w = tw * 0.22
        x0, y0, x1, y1 = tx + trx * 0.5, ty - 3, tx + tw + 5, ty + th * 0.8
        torso.append(poly([(x0, y0), (x0 + w, y0), (x1, y1 - w), (x1, y1)], o["sash"]))
        x0, y0, y1 = x0 + w * 0.5, y0 + w * 0.15, y1 - w * 0.5
        for k in (0.22, 0.5, 0.78):
            torso.append(poly(star_points(x0 + (x1 - x0) * k, y0 + (y1 - y0) * k, 11, 5), o["sash_stars"], sw=2))
    em = o.get("emblem")
    ecx, ecy = 256, ty + th * (0.38 if body == "baby" else 0.3)
    es = tw * (0.2 if teen else 0.17)
    if em == "star":
        torso.append(poly(star_points(ecx, ecy, es, es * 0.45), o["emblem_col"]))
    elif em == "moon":
        R = es * 1.05
        top, bottom = (ecx + 0.4 * R, ecy - 0.9 * R), (ecx + 0.4 * R, ecy + 0.9 * R)
        torso.append(path(f"M{n(top[0])} {n(top[1])} A{n(R)} {n(R)} 0 1 0 {n(bottom[0])} {n(bottom[1])} "
                          f"A{n(0.95 * R)} {n(0.95 * R)} 0 0 1 {n(top[0])} {n(top[1])} Z", o["emblem_col"], sw=3))
        torso.append(poly(star_points(ecx + R * 0.75, ecy - R * 0.1, es * 0.32, es * 0.14), o["emblem_col"], sw=2))
    elif em == "constellation":
        pass  # drawn on the poncho, over the arms
    elif em == "footprint":
        py = ty + th * 0.6
        torso.append(ellipse(256, py + es * 0.2, es * 0.3, es * 0.26, o["emblem_col"], stroke=False))
        for dx, dy, rot in ((-0.36, -0.34, -25), (0.0, -0.5, 0), (0.36, -0.34, 25)):
            torso.append(ellipse(256 + dx * es, py + dy * es, es * 0.1, es * 0.22, o["emblem_col"], stroke=False, rot=rot))
    elif em == "paw":
        py = ty + th * 0.6
        torso.append(ellipse(256, py + es * 0.25, es * 0.42, es * 0.34, o["emblem_col"], stroke=False))
        for dx, dy in ((-0.45, -0.3), (-0.16, -0.52), (0.16, -0.52), (0.45, -0.3)):
            torso.append(circle(256 + dx * es, py + dy * es, es * 0.14, o["emblem_col"], stroke=False))
    if teen and o.get("trim"):
        torso.append(path(f"M{n(256 - tw * 0.28)} {n(ty)} Q256 {n(ty + 34)} {n(256 + tw * 0.28)} {n(ty)}", None, stroke=o["trim"], sw=12))
    if o.get("bandana"):
        torso.append(poly([(256 - tw * 0.3, ty - 4), (256 + tw * 0.3, ty - 4), (256, ty + th * 0.25)], o["bandana"]))
    if body == "baby" and not o.get("belly") and not romper:
        torso.append(path(f"M{n(tx + 20)} {n(ty + th + 6)} Q256 {n(ty + th + 40)} {n(tx + tw - 20)} {n(ty + th + 6)}", None))
    out.append(group("body", *torso))
    arms = []
    long_sleeves = teen or o.get("gloves") or o.get("tail") or (o.get("emblem") == "star" and body != "baby")
    for pts in (b["arm"], mirror(b["arm"])):
        arms.append(limb(pts, SKIN_CHILD, b["arm_w"]))
        sleeve = pts if long_sleeves else pts[:2]
        if long_sleeves:  # stop just short of the hand
            (x1, y1), (x2, y2) = pts[-2], pts[-1]
            sleeve = pts[:-1] + [(x1 + (x2 - x1) * 0.7, y1 + (y2 - y1) * 0.7)]
        arms.append(limb(sleeve, o["suit"], b["arm_w"] + 8))
        if o.get("vest") and teen:
            arms.append(circle(pts[0][0], pts[0][1] + 6, b["arm_w"] * 0.55, o["vest"]))
        if (teen and o.get("trim")) or o.get("cuffs"):
            (x1, y1), (x2, y2) = sleeve[-2], sleeve[-1]
            cx_, cy_ = x1 + (x2 - x1) * 0.82, y1 + (y2 - y1) * 0.82
            arms.append(limb([(cx_, cy_), (x2, y2)], o.get("cuffs") or o["trim"], b["arm_w"] + 10))
        hand = o.get("gloves") or SKIN_CHILD
        arms.append(circle(pts[-1][0], pts[-1][1], b["hand_r"] + (3 if o.get("gloves") else 0), hand))
    out.append(group("arms", *arms))
    if o.get("poncho"):
        out.append(group("poncho", *poncho_layer(b, body, teen, o)))
    return out


def poncho_layer(b, body, teen, o):
    """A flared, round-hemmed poncho over the shoulders and upper arms, its hood folded at the
    neck, a dotted constellation on its front and a sparkle clasp at the throat."""
    tx, ty, tw, th, _ = b["torso"]
    left, right = tx - (34 if body == "baby" else 32), tx + tw + (34 if body == "baby" else 32)
    hem = ty + th * (0.7 if body == "baby" else 0.8)
    top = ty - 8
    d = (f"M{n(256 - tw * 0.3)} {n(top)} L{n(256 + tw * 0.3)} {n(top)} "
         f"Q{n(right)} {n(top + 6)} {n(right)} {n(hem - 30)} Q{n(right)} {n(hem)} {n(right - 30)} {n(hem)} "
         f"Q256 {n(hem + 22)} {n(left + 30)} {n(hem)} Q{n(left)} {n(hem)} {n(left)} {n(hem - 30)} "
         f"Q{n(left)} {n(top + 6)} {n(256 - tw * 0.3)} {n(top)} Z")
    parts = [path(d, o["poncho"])]
    # the folded hood: a soft roll around the neck
    parts.append(path(f"M{n(256 - tw * 0.34)} {n(top + 2)} Q256 {n(top + 40)} {n(256 + tw * 0.34)} {n(top + 2)} "
                      f"Q256 {n(top + 14)} {n(256 - tw * 0.34)} {n(top + 2)} Z", o["trim"]))
    s = tw / 160.0
    stars = [(-0.22, 0.28), (-0.05, 0.2), (0.12, 0.3), (0.24, 0.18), (0.02, 0.42)]
    pts = [(256 + dx * tw, ty + dy * th) for dx, dy in stars]
    parts.append(stroke_path(pts[:4], o["emblem_col"], 3 * s, extra='stroke-opacity="0.8"'))
    parts.append(stroke_path([pts[1], pts[4]], o["emblem_col"], 3 * s, extra='stroke-opacity="0.8"'))
    for i, (x, y) in enumerate(pts):
        parts.append(circle(x, y, (9 if i == 3 else 6) * s, o["emblem_col"], stroke=False))
    # a darker band along the round hem, then the clasp at the throat
    parts.append(path(f"M{n(left)} {n(hem - 34)} Q{n(left)} {n(hem)} {n(left + 30)} {n(hem)} Q256 {n(hem + 22)} "
                      f"{n(right - 30)} {n(hem)} Q{n(right)} {n(hem)} {n(right)} {n(hem - 34)}", None,
                      stroke=o["hem_band"], sw=10 * s))
    parts.append(path(d, None))
    parts.append(sparkle(256, top + 26 * s, 16 * s, fill=o["clasp"]))
    return parts


def clothes_icon():
    """The wardrobe tab: the ranch shirt on a hanger (512 x 512)."""
    o = OUTFITS["CLOTHES_COWBOI"]
    shirt = "M140 150 L200 130 Q256 160 312 130 L372 150 L450 250 L400 290 L370 250 L370 470 L142 470 L142 250 L112 290 L62 250 Z"
    parts = [path("M256 40 Q286 40 286 66 Q286 86 256 96 L256 118", None, sw=8),
             path("M256 118 L150 150 L362 150 Z", "#c8a27a"),
             path(shirt, o["suit"])]
    for x in range(168, 362, 28):
        parts.append(line(x, 160, x, 462, color="#f7b2a0", width=6))
    for y in range(180, 462, 28):
        parts.append(line(150, y, 362, y, color="#f7b2a0", width=6))
    parts += [path(shirt, None),
              path("M142 250 L142 470 L230 470 L236 170 L200 140 Z", o["vest"]),
              path("M370 250 L370 470 L282 470 L276 170 L312 140 Z", o["vest"]),
              poly([(210, 140), (302, 140), (256, 230)], o["bandana"]),
              rect(142, 430, 228, 30, o["belt"], rx=6), rect(236, 426, 40, 38, o["buckle"], rx=8)]
    return document(512, 512, group("CLOTHES_COWBOI", *parts))


def clothes_files():
    files = {"items/CLOTHES_COWBOI.svg": (clothes_icon(), "Wardrobe tab icon: the checked ranch shirt and vest on a hanger.")}
    Pen.sw = 6
    for cid, o in OUTFITS.items():
        for band in ("baby", "pre_teen", "teen", "young_adult"):
            files[f"items/{cid}.{band}.svg"] = (
                document(512, 768, group(f"{cid}_{band}", *outfit_layers(band, o))),
                f"Clothing, {band.replace('_', ' ')} look (fits child_{CLOTHES_BANDS[band]}): {o['desc']}.")
        files[f"items/{cid}.thumb.svg"] = (clothes_thumb(o), f"Shop card picture (512 x 512): {o['desc']}, "
                                           "the school-age look framed close so it fills its card.")
    return files


def clothes_thumb(o):
    """The outfit as the wardrobe's card shows it: the school-age look, cropped to the clothes
    (neck to feet) and scaled up to fill a square."""
    top, size = 352, 420                     # the clothes' band of the 512 x 768 body canvas
    centre = 256 + (40 if o.get("tail") == "dino" else 0)  # the tail swings out to one side
    k = 512 / size
    return document(512, 512, group("thumb", *outfit_layers("pre_teen", o),
                                    transform=f"scale({n(k)}) translate({n(size / 2 - centre)} {-top})"))


# ---------------------------------------------------------------- hair and hats (256 x 256, bottom centre on the head pivot)

def head_dome():
    """The top of the head as it lies in the hat canvas (head radius drawn for HAT_BRIM)."""
    r = HAT_BRIM / 1.786
    return 128, 256 + 0.45 * r, r


def hat_files():
    files = {}
    Pen.sw = 3
    cx, cy, r = head_dome()
    top = cy - r
    dome = f"M{n(cx - 100)} 256 A{n(r)} {n(r)} 0 0 1 {n(cx + 100)} 256"
    # hair: a cap over the dome with a jagged fringe along the pivot line
    fringe = ""
    xs = [cx + 100 - i * 25 for i in range(9)]
    for i, x in enumerate(xs[1:]):
        fringe += f" L{n(x + 12)} {n(238 if i % 2 == 0 else 244)} L{n(x)} 254"
    hair_d = (f"M{n(cx - 108)} 256 A{n(r + 8)} {n(r + 8)} 0 0 1 {n(cx + 108)} 256 L{n(cx + 100)} 254{fringe} Z")
    hair = [path(hair_d, "#e58a3c", sw=4),
            path(f"M{n(cx - 12)} {n(top - 4)} Q{n(cx - 4)} {n(top - 40)} {n(cx + 30)} {n(top - 34)} Q{n(cx + 10)} {n(top - 18)} {n(cx + 14)} {n(top + 2)}", "#e58a3c", sw=4),
            path(f"M{n(cx - 60)} {n(top + 30)} Q{n(cx - 30)} {n(top + 10)} {n(cx)} {n(top + 16)}", None, stroke="#f4a85f", sw=5)]
    files["items/HAIR_DEFAULT.svg"] = (document(256, 256, group("hair", *hair)),
                                       "Default hair: an orange mop with a fringe; same anchor as the hats.")
    # beanie-style hats cover the dome completely
    cap = f"M{n(cx - 106)} 252 A{n(r + 6)} {n(r + 6)} 0 0 1 {n(cx + 106)} 252 Z"
    melon = [path(cap, CORAL, sw=4),
             path(f"M{n(cx - 106)} 252 A{n(r + 6)} {n(r + 6)} 0 0 1 {n(cx + 106)} 252 L{n(cx + 92)} 252 A{n(r - 8)} {n(r - 8)} 0 0 0 {n(cx - 92)} 252 Z", "#5fae6e", sw=4),
             rect(cx - 112, 236, 224, 20, "#3f8a52", rx=8, sw=4)]
    for sx, sy in ((-50, 200), (-20, 180), (14, 176), (48, 196), (-66, 228), (66, 226), (0, 210), (-36, 218), (34, 216)):
        melon.append(ellipse(cx + sx, sy, 5, 9, OUTLINE, stroke=False))
    files["items/HAT_WATERMELLON.svg"] = (document(256, 256, group("hat", *melon)),
                                          "Watermelon-rind helmet: a half melon worn like a cap.")
    cowboy = [path(f"M8 240 Q16 214 40 230 Q128 258 216 230 Q240 214 248 240 Q240 258 128 258 Q16 258 8 240 Z", "#b07a50", sw=4),
              path(f"M{n(cx - 70)} 236 L{n(cx - 74)} 150 Q{n(cx - 70)} 110 {n(cx - 30)} 118 Q{n(cx)} 134 {n(cx + 30)} 118 "
                   f"Q{n(cx + 70)} 110 {n(cx + 74)} 150 L{n(cx + 70)} 236 Z", "#b07a50", sw=4),
              rect(cx - 72, 206, 144, 22, CORAL, rx=4, sw=4),
              path(f"M{n(cx - 40)} 150 Q{n(cx - 30)} 136 {n(cx - 10)} 144", None, stroke="#d69c6c", sw=6)]
    files["items/HAT_COWBOI.svg"] = (document(256, 256, group("hat", *cowboy)),
                                     "Wide-brimmed ranch hat with a coral band.")
    fez = [path(f"M{n(cx - 46)} 254 L{n(cx - 34)} 170 Q{n(cx)} 160 {n(cx + 34)} 170 L{n(cx + 46)} 254 Q{n(cx)} 262 {n(cx - 46)} 254 Z", "#c9423f", sw=4),
           ellipse(cx, 170, 34, 8, "#a83533", sw=4),
           path(f"M{n(cx)} 168 Q{n(cx + 30)} 168 {n(cx + 36)} 206", None, stroke=SUN, sw=6),
           path(f"M{n(cx + 28)} 204 L{n(cx + 44)} 204 L{n(cx + 40)} 226 L{n(cx + 32)} 226 Z", SUN, sw=3)]
    files["items/HAT_FEZ.svg"] = (document(256, 256, group("hat", *fez)),
                                  "Small red fez with a golden tassel; sits on top of the hair (the only hat that shows it).")
    # A dinosaur beanie: mint knit, a ridge of coral spikes over the crown, two little horn nubs.
    dino = [path(cap, "#6fbf73", sw=4)]
    for k, (x, h) in enumerate(((-72, 26), (-38, 38), (0, 46), (38, 38), (72, 26))):
        centre = 252 + ((r + 6) ** 2 - 106 ** 2) ** 0.5  # the cap's arc is centred below the brim
        base = centre - ((r + 6) ** 2 - x ** 2) ** 0.5
        dino.append(poly([(cx + x - 16, base + 10), (cx + x, base - h), (cx + x + 16, base + 10)], "#f08a5d", sw=4))
    dino += [path(cap, None, sw=4),
             circle(cx - 60, 196, 12, "#e8f3c4", sw=3), circle(cx + 60, 196, 12, "#e8f3c4", sw=3),
             rect(cx - 110, 232, 220, 24, "#4f9a5a", rx=10, sw=4)]
    for x in range(int(cx - 96), int(cx + 100), 16):
        dino.append(line(x, 238, x, 250, color="#3f7f48", width=3))
    files["items/HAT_PIKACHU.svg"] = (document(256, 256, group("hat", *dino)),
                                      "Mint dinosaur beanie with a ridge of coral spikes and two little horn nubs.")
    bear = [circle(cx - 78, 168, 30, "#9a6a4a", sw=4), circle(cx - 78, 168, 15, PEACH, stroke=False),
            circle(cx + 78, 168, 30, "#9a6a4a", sw=4), circle(cx + 78, 168, 15, PEACH, stroke=False),
            path(cap, "#9a6a4a", sw=4), rect(cx - 110, 232, 220, 24, "#7f5538", rx=10, sw=4)]
    files["items/HAT_BEAR.svg"] = (document(256, 256, group("hat", *bear)),
                                   "Brown bear-ears beanie.")
    return files


# ---------------------------------------------------------------- the mother

M_HEAD = (256, 140, 86)
M_SHOULDERS = [(188, 274), (324, 274)]
M_HAIR = "#6b4a3a"
M_DRESS = LILAC


def mother_base():
    Pen.sw = 6
    cx, cy, r = M_HEAD
    hair_back = [path(f"M{n(cx - r - 14)} {n(cy + 10)} Q{n(cx - r - 20)} {n(cy - r - 20)} {n(cx)} {n(cy - r - 12)} "
                      f"Q{n(cx + r + 20)} {n(cy - r - 20)} {n(cx + r + 14)} {n(cy + 10)} L{n(cx + r + 6)} {n(cy + 90)} "
                      f"Q{n(cx)} {n(cy + 110)} {n(cx - r - 6)} {n(cy + 90)} Z", M_HAIR),
                 circle(cx + 10, cy - r - 28, 34, M_HAIR)]
    legs = [limb([(232, 590), (230, 738)], SKIN_MOTHER, 30), limb([(280, 590), (282, 738)], SKIN_MOTHER, 30),
            ellipse(224, 752, 32, 15, CORAL), ellipse(288, 752, 32, 15, CORAL)]
    dress = [rect(236, 214, 40, 40, SKIN_MOTHER),
             path("M196 390 L150 600 Q256 626 362 600 L316 390 Z", M_DRESS),
             rect(186, 244, 140, 160, M_DRESS, rx=40),
             path("M236 246 Q256 272 276 246", None),
             rect(190, 380, 132, 22, SUN, rx=8),
             path("M180 540 Q256 556 332 540", None, stroke="#a874bd", sw=8)]
    head = [circle(cx - r * 0.97, cy + 8, 16, SKIN_MOTHER), circle(cx + r * 0.97, cy + 8, 16, SKIN_MOTHER),
            circle(cx, cy, r, SKIN_MOTHER),
            path(f"M{n(cx - r - 4)} {n(cy - 6)} Q{n(cx - r)} {n(cy - r - 6)} {n(cx + 10)} {n(cy - r - 2)} "
                 f"Q{n(cx + r + 6)} {n(cy - r + 6)} {n(cx + r + 4)} {n(cy - 6)} Q{n(cx + 40)} {n(cy - 50)} {n(cx - 10)} {n(cy - 46)} "
                 f"Q{n(cx - 60)} {n(cy - 40)} {n(cx - r - 4)} {n(cy - 6)} Z", M_HAIR),
            circle(cx - r * 0.9, cy + 30, 9, CORAL, stroke=False), circle(cx + r * 0.9, cy + 30, 9, CORAL, stroke=False),
            group("cheeks", ellipse(cx - 0.58 * r, cy + 0.36 * r, 0.13 * r, 0.08 * r, BLUSH, stroke=False),
                  ellipse(cx + 0.58 * r, cy + 0.36 * r, 0.13 * r, 0.08 * r, BLUSH, stroke=False)),
            path(f"M{n(cx - 5)} {n(cy + 0.24 * r)} Q{n(cx)} {n(cy + 0.3 * r)} {n(cx + 5)} {n(cy + 0.24 * r)}", None, sw=5)]
    return document(512, 768, group("hair_back", *hair_back), group("legs", *legs), group("dress", *dress),
                    group("head", *head))


def taper(p0, p1, w0, w1, fill, stroke=True):
    """A limb segment that narrows from w0 at p0 to w1 at p1, with round ends."""
    import math
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    L = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / L, dx / L
    pts = [(p0[0] + nx * w0 / 2, p0[1] + ny * w0 / 2), (p1[0] + nx * w1 / 2, p1[1] + ny * w1 / 2),
           (p1[0] - nx * w1 / 2, p1[1] - ny * w1 / 2), (p0[0] - nx * w0 / 2, p0[1] - ny * w0 / 2)]
    return [poly(pts, fill, stroke=stroke), circle(p0[0], p0[1], w0 / 2, fill, stroke=stroke),
            circle(p1[0], p1[1], w1 / 2, fill, stroke=stroke)]


def arm(points, extra=()):
    """A shaped arm: a puffed sleeve, an upper arm that narrows to the elbow, a slimmer forearm to the
    wrist, and a mitten hand with a thumb turned along the forearm."""
    import math
    S, E, H = points
    angle = math.degrees(math.atan2(H[1] - E[1], H[0] - E[0]))
    W = (E[0] + (H[0] - E[0]) * 0.8, E[1] + (H[1] - E[1]) * 0.8)
    mid = (S[0] + (E[0] - S[0]) * 0.5, S[1] + (E[1] - S[1]) * 0.5)
    skin = taper(S, E, 30, 24, SKIN_MOTHER) + taper(E, W, 24, 17, SKIN_MOTHER)
    inner = taper(S, E, 30, 24, SKIN_MOTHER, stroke=False) + taper(E, W, 24, 17, SKIN_MOTHER, stroke=False)
    # the thumb sits on the side of the hand towards the body's midline
    side = 1 if H[0] < 256 else -1
    tx = H[0] + math.cos(math.radians(angle + 90 * side)) * 13
    ty = H[1] + math.sin(math.radians(angle + 90 * side)) * 13
    hand = [ellipse(tx, ty, 9, 6, SKIN_MOTHER, rot=angle + 50 * side),
            ellipse(H[0], H[1], 20, 15, SKIN_MOTHER, rot=angle)]
    sleeve = taper(S, mid, 46, 38, M_DRESS) + [line(*taper_cuff(S, mid, 38), color="#a874bd", width=6)]
    return [*skin, *inner, *hand, *extra, *sleeve, circle(S[0], S[1], 28, M_DRESS)]


def taper_cuff(p0, p1, w):
    """The cuff line across a sleeve's open end."""
    import math
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    L = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / L, dx / L
    return (p1[0] + nx * w / 2, p1[1] + ny * w / 2, p1[0] - nx * w / 2, p1[1] - ny * w / 2)


def motion_marks(x, y, r, a0, a1):
    import math
    out = []
    for a in (a0, (a0 + a1) / 2, a1):
        t = math.radians(a)
        out.append(line(x + r * math.cos(t), y + r * math.sin(t), x + (r + 26) * math.cos(t), y + (r + 26) * math.sin(t), width=5))
    return out


def note(x, y):
    return (ellipse(x, y, 14, 10, OUTLINE, stroke=False, rot=-20) + line(x + 12, y - 4, x + 12, y - 56, width=5)
            + path(f"M{n(x + 12)} {n(y - 56)} Q{n(x + 34)} {n(y - 50)} {n(x + 30)} {n(y - 30)}", None, sw=5))


def mother_files():
    files = {"characters/mother.svg": (mother_base(),
                                       "The mother: hair, dress, legs and head without arms and face; draw one pose layer and one face layer over it. Head pivot (256, 101).")}
    L, R = M_SHOULDERS
    poses = {
        "idle": ([arm([L, (174, 372), (176, 452)]), arm([R, (338, 372), (336, 452)])], "arms relaxed at her sides"),
        "small_clap": ([arm([L, (178, 380), (244, 340)]), arm([R, (334, 380), (268, 340)]),
                        motion_marks(256, 330, 34, -140, -40)], "hands clapping softly in front of her chest"),
        "large_clap": ([arm([L, (118, 100), (240, 20)]), arm([R, (394, 100), (272, 20)]),
                        motion_marks(256, 24, 36, -200, -140), motion_marks(256, 24, 36, -40, 20)], "hands clapping high above her head"),
        "no_no": ([arm([L, (140, 340), (196, 410)]),
                   arm([R, (392, 322), (380, 214)], extra=[rect(372, 150, 16, 48, SKIN_MOTHER, rx=8)]),
                   motion_marks(380, 168, 40, -160, -110), motion_marks(380, 168, 40, -70, -20)],
                  "one hand on the hip, the other wagging a raised finger"),
        "dance": ([arm([L, (128, 214), (96, 118)]), arm([R, (392, 330), (444, 262)]),
                   [note(430, 150), note(70, 300)], motion_marks(96, 118, 30, -170, -60)],
                  "arms swinging up in a happy dance with music notes"),
    }
    Pen.sw = 6
    for name, (parts, desc) in poses.items():
        flat = [p for part in parts for p in (part if isinstance(part, list) else [part])]
        files[f"characters/mother.{name}.svg"] = (document(512, 768, group(f"pose_{name}", *flat)),
                                                  f"Mother pose layer for the reaction {name}: {desc}.")
    cx, cy, r = M_HEAD
    for expr in ("happy", "sad", "surprized"):
        files[f"characters/mother.{expr}.svg"] = (document(512, 768, group(f"face_{expr}", *face_layers(cx, cy, r, expr, lashes=True))),
                                                  f"Mother face layer: {expr}.")
    files["characters/mother.eyes_closed.svg"] = (document(512, 768, eyes_closed_layer(cx, cy, r, SKIN_MOTHER)),
                                                  "Mother closed-eyes layer (blinks).")
    return files


def tear_file():
    Pen.sw = 3
    d = "M32 6 Q52 34 50 44 Q48 60 32 60 Q16 60 14 44 Q12 34 32 6 Z"
    return {"characters/tear.svg": (document(64, 64, group("tear", path(d, SKY), circle(25, 42, 5, WHITE, stroke=False))),
                                    "A single tear drop (64 x 64) for the tears effect.")}


def all_files():
    files = {}
    for f in (child_files, clothes_files, hat_files, mother_files, tear_file):
        files.update(f())
    return files
