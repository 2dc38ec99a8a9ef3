"""Stage backdrops of the later ages and the birthday cake props: 1080 x 1920 backdrops (top-left
anchor) and 512 x 512 props (floor contact at bottom centre).

Every backdrop keeps its floor from about y 1300 down: the characters' feet stand at y 1430
(the level scene lines the stages up so), so everyone stands on a floor, not on a wall.
"""

PLUM = '#4a3b52'; CREAM = '#fff4e6'; PEACH = '#ffd9b3'; BLUSH = '#f7b2a0'; MINT = '#7cc6a8'; SKY = '#6fa8dc'
SUN = '#f4c542'; LILAC = '#c58fd6'; CORAL = '#e86a6a'; WHITE = '#ffffff'
S = f'stroke="{PLUM}" stroke-width="12" stroke-linejoin="round" stroke-linecap="round"'
def rect(x, y, w, h, fill, rx=0, outline=True):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}"' + (f' rx="{rx}"' if rx else '') + f' fill="{fill}"' + (f' {S}' if outline else '') + '/>'
def circle(cx, cy, r, fill, outline=True):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"' + (f' {S}' if outline else '') + '/>'
def ellipse(cx, cy, rx, ry, fill, outline=True):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}"' + (f' {S}' if outline else '') + '/>'
def path(d, fill='none', outline=True, width=12, colour=PLUM):
    return f'<path d="{d}" fill="{fill}"' + (f' stroke="{colour}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"' if outline else '') + '/>'
def line(x1, y1, x2, y2, colour, width=6):
    return f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{colour}" stroke-width="{width}" stroke-linecap="round"/>'
def group(name, *parts): return f'<g id="{name}">\n' + '\n'.join(parts) + '\n</g>'
def svg(name, *groups):
    body = '\n'.join(groups)
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920" viewBox="0 0 1080 1920">\n<g id="{name}">\n{body}\n</g>\n</svg>\n'
def boards(y0, colour, seam):
    parts = [rect(-10, y0, 1100, 1940 - y0, colour, outline=False)]
    for k, y in enumerate(range(y0 + 120, 1920, 120)):
        parts.append(line(0, y, 1080, y, seam))
        off = 120 if k % 2 == 0 else 300
        for x in range(off, 1080, 360): parts.append(line(x, y - 112, x, y - 8, seam))
    return group('floor', *parts)
def window(x, y, w, h, sky='#bfe3f5'):
    return group('window', rect(x, y, w, h, sky, 18), ellipse(x + w * 0.35, y + h * 0.3, w * 0.22, h * 0.1, WHITE, False),
                 line(x + w / 2, y, x + w / 2, y + h, PLUM, 12), line(x, y + h / 2, x + w, y + h / 2, PLUM, 12),
                 rect(x - 24, y + h, w + 48, 28, WHITE, 10))
def clock(cx, cy):
    return group('clock', circle(cx, cy, 62, WHITE), line(cx, cy, cx, cy - 38, PLUM, 10), line(cx, cy, cx + 28, cy + 8, PLUM, 10))
def skirting(y): return group('skirting', rect(-10, y, 1100, 46, WHITE))


def svg_prop(name, *parts):
    """A 512 x 512 prop, outlines at the prop canvas's width (6)."""
    text = "\n".join(parts).replace('stroke-width="12"', 'stroke-width="6"')
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">\n'
            f'<g id="{name}">\n{text}\n</g>\n</svg>\n')


def backdrops():
    files = {}
    # A classroom: chalkboard, desks, a cheerful wall.
    desks = []
    for i, x in enumerate((60, 400, 740)):
        desks += [rect(x, 1180, 280, 34, PEACH, 8), rect(x + 20, 1214, 24, 130, '#d9a878', 6), rect(x + 236, 1214, 24, 130, '#d9a878', 6),
                  rect(x + 90, 1140, 90, 40, [SKY, CORAL, SUN][i], 6)]
    files['classroom'] = svg('classroom',
        rect(-10, -10, 1100, 1340, '#fdf3e1', outline=False),
        rect(-10, 820, 1100, 520, '#e7f4ee', outline=False),
        group('board', rect(170, 300, 740, 420, '#3f6f5e', 20), path('M250 420 Q320 380 390 430 T540 420', width=8, colour='#e7f4ee'),
              path('M600 520 L760 520 M600 580 L700 580', width=8, colour='#e7f4ee'), rect(150, 720, 780, 30, WHITE, 10)),
        clock(960, 200),
        group('alphabet', *[rect(60 + 100 * k, 120, 70, 70, [CORAL, SUN, MINT, SKY, LILAC][k % 5], 12) for k in range(8)]),
        skirting(1300), boards(1346, '#d9a878', '#c08e60'), group('desks', *desks))
    # A car from the back seat: windows with the street going by.
    files['car'] = svg('car',
        rect(-10, -10, 1100, 1940, '#bfe3f5', outline=False),
        group('street', rect(-10, 760, 1100, 200, '#9fd4b8', outline=False), *[rect(60 + 260 * k, 560, 140, 220, [BLUSH, PEACH, LILAC, SUN][k], 10) for k in range(4)],
              *[ellipse(200 + 300 * k, 520, 90, 60, MINT) for k in range(3)]),
        group('roof', rect(-10, -10, 1100, 330, '#8a8698', outline=False), path('M-10 320 Q540 250 1090 320', width=14)),
        group('windows', path('M60 360 L500 360 L500 1000 L60 1000 Z', width=16), path('M580 360 L1020 360 L1020 1000 L580 1000 Z', width=16)),
        group('pillar', rect(500, 300, 80, 760, '#8a8698')),
        group('door', rect(-10, 1000, 1100, 260, '#6f6a80'), rect(140, 1080, 200, 40, '#8a8698', 18), rect(740, 1080, 200, 40, '#8a8698', 18)),
        group('seat', rect(-10, 1240, 1100, 160, SKY, 40), rect(-10, 1380, 1100, 560, '#5a8fc4'),
              line(540, 1250, 540, 1900, PLUM, 10), rect(470, 1300, 140, 50, '#3d3650', 16)))
    # The front seats seen through the windscreen, for a driving lesson: the driver and the
    # passenger sit in front of their seat backs, the rear window shows the road left behind,
    # and the wheel and dashboard are a prop in front of the driver.
    seats = []
    for cx in (202, 540, 878):
        seats += [rect(cx - 70, 600, 140, 110, '#4f7fb0', 40), rect(cx - 30, 700, 60, 70, '#3d3650', 10, False),
                  rect(cx - 140, 740, 280, 600, '#5a8fc4', 60), line(cx, 800, cx, 1300, '#4f7fb0', 10)]
    files['car_front'] = svg('car_front',
        rect(-10, -10, 1100, 1940, '#6f6a80', outline=False),
        group('rear_window', path('M150 260 L930 260 L980 640 L100 640 Z', fill='#bfe3f5', width=14),
              rect(110, 520, 860, 120, '#9fd4b8', outline=False),
              path('M470 640 L525 520 L555 520 L610 640 Z', fill='#8a8698', width=8),
              *[ellipse(220 + 300 * k, 510, 70, 50, MINT) for k in range(3)],
              ellipse(420, 340, 90, 34, WHITE, False), ellipse(760, 380, 70, 28, WHITE, False),
              path('M150 260 L930 260 L980 640 L100 640 Z', width=14)),
        group('roof', rect(-10, -10, 1100, 240, '#8a8698', outline=False), path('M-10 230 Q540 190 1090 230', width=14)),
        group('back_seat', rect(60, 640, 960, 140, '#4f7fb0', 40)),
        group('front_seats', *seats),
        group('pillars', path('M-10 200 L90 200 L30 1300 L-10 1300 Z', fill='#8a8698', width=14),
              path('M1090 200 L990 200 L1050 1300 L1090 1300 Z', fill='#8a8698', width=14)),
        group('floor', rect(-10, 1300, 1100, 640, '#3d3650'), rect(-10, 1300, 1100, 70, '#5a8fc4', 24)))
    # A teenager's bedroom: posters, fairy lights, a desk and a bed.
    lights = [circle(80 + 80 * k, 150 + (30 if k % 2 else 0), 16, [SUN, CORAL, MINT, SKY, LILAC][k % 5]) for k in range(12)]
    files['teen_bedroom'] = svg('teen_bedroom',
        rect(-10, -10, 1100, 1330, '#dccdea', outline=False),
        group('lights', path('M40 140 Q560 230 1060 140', width=6), *lights),
        group('posters', rect(90, 300, 240, 320, CORAL, 10), circle(210, 420, 70, SUN), path('M120 580 L210 500 L300 580', width=10),
              rect(760, 280, 230, 300, SKY, 10), path('M790 520 L850 400 L910 470 L960 380', width=10), circle(940, 330, 26, WHITE)),
        window(420, 260, 240, 320, '#6b7fb8'),
        group('desk', rect(40, 1000, 360, 34, '#d9a878', 8), rect(60, 1034, 30, 270, '#c08e60', 6), rect(350, 1034, 30, 270, '#c08e60', 6),
              rect(120, 880, 200, 120, '#3d3650', 12), rect(136, 896, 168, 88, '#7fa7e0', 6), rect(70, 960, 60, 40, SUN, 8)),
        group('bed', rect(640, 1040, 440, 250, LILAC, 30), rect(660, 980, 160, 90, WHITE, 30), rect(620, 1240, 480, 70, '#a872c0', 14)),
        skirting(1300), group('floor', rect(-10, 1346, 1100, 600, '#b9a3cf', outline=False), ellipse(540, 1560, 420, 130, MINT, True)))
    # A railway platform: the train in, a clock, a bench, the safety line.
    train_windows = [rect(60 + 250 * k, 560, 180, 150, '#bfe3f5', 14) for k in range(4)]
    files['station'] = svg('station',
        rect(-10, -10, 1100, 1300, '#e9e4dc', outline=False),
        group('canopy', path('M-10 260 L1090 260 L1090 200 L-10 200 Z', fill=SKY), *[rect(120 + 280 * k, 260, 30, 1040, '#8a8698', 4) for k in range(4)]),
        group('clock', rect(520, 200, 40, 80, '#8a8698', 4), circle(540, 340, 70, WHITE), line(540, 340, 540, 296, PLUM, 10), line(540, 340, 574, 352, PLUM, 10)),
        group('train', rect(-10, 470, 1100, 520, CORAL, 40), rect(-10, 900, 1100, 60, '#3d3650'), *train_windows, rect(560, 740, 200, 160, '#c24f4f', 10)),
        group('bench', rect(380, 1120, 320, 40, '#d9a878', 12), rect(380, 1060, 320, 40, '#d9a878', 12), rect(410, 1160, 24, 130, '#8a8698', 6), rect(646, 1160, 24, 130, '#8a8698', 6)),
        group('platform', rect(-10, 1000, 1100, 40, SUN, outline=False), rect(-10, 1040, 1100, 900, '#c9ced8', outline=False),
              *[line(0, y, 1080, y, '#b4b9c4') for y in range(1160, 1920, 150)]))
    # A supermarket aisle: shelves of colourful packets and a trolley.
    shelf = []
    for r, y in enumerate((300, 560, 820)):
        shelf.append(rect(40, y + 200, 1000, 30, WHITE, 6))
        for k in range(9):
            shelf.append(rect(60 + 108 * k, y + 70 + (k * 37 % 3) * 20, 90, 130 - (k * 37 % 3) * 20, [CORAL, SUN, MINT, SKY, LILAC, BLUSH][(k + r) % 6], 8))
    files['supermarket'] = svg('supermarket',
        rect(-10, -10, 1100, 1320, '#f3efe8', outline=False),
        group('lamps', *[rect(80 + 340 * k, 80, 240, 40, WHITE, 18) for k in range(3)]),
        group('shelves', rect(30, 280, 1020, 1000, '#e2d6c6', 16), *shelf),
        group('floor', rect(-10, 1300, 1100, 640, '#eae6df', outline=False), *[line(x, 1300, x, 1920, '#d6d0c6') for x in range(0, 1081, 180)],
              *[line(0, y, 1080, y, '#d6d0c6') for y in range(1420, 1920, 160)]),
        group('trolley', path('M760 1080 L1000 1080 L970 1240 L790 1240 Z', fill='#d7e3ee', width=12), line(760, 1080, 730, 1020, PLUM, 12),
              circle(810, 1280, 22, '#8a8698'), circle(950, 1280, 22, '#8a8698')))
    # A back garden: fence, flowers, a shed, a washing line.
    flowers = []
    for k in range(7):
        x = 70 + 150 * k
        flowers += [line(x, 1240, x, 1150, '#4f9a78', 10), circle(x, 1140, 26, [CORAL, SUN, LILAC, BLUSH][k % 4])]
    files['garden'] = svg('garden',
        rect(-10, -10, 1100, 1000, '#bfe3f5', outline=False),
        group('sun', circle(880, 220, 80, SUN)),
        group('clouds', ellipse(260, 260, 130, 50, WHITE, False), ellipse(330, 230, 90, 50, WHITE, False), ellipse(620, 380, 110, 40, WHITE, False)),
        group('fence', *[path(f'M{x} 1260 L{x} 760 L{x + 45} 720 L{x + 90} 760 L{x + 90} 1260 Z', fill='#f2dcc0') for x in range(-20, 1080, 110)]),
        group('shed', rect(720, 600, 300, 320, '#d9a878', 8), path('M700 610 L870 480 L1040 610 Z', fill=CORAL), rect(820, 720, 100, 200, '#c08e60', 8)),
        group('washing', line(40, 520, 640, 560, PLUM, 6), rect(120, 530, 90, 110, SKY, 10), rect(300, 540, 110, 80, BLUSH, 10), rect(480, 550, 80, 120, SUN, 10)),
        group('grass', rect(-10, 1240, 1100, 700, '#9fd4b8', outline=False), *[path(f'M{x} 1500 Q{x + 10} 1470 {x + 20} 1500', width=6, colour='#7cc6a8') for x in range(40, 1080, 140)]),
        group('flowers', *flowers))
    # A playground: a slide, swings and a sandpit under the trees.
    files['playground'] = svg('playground',
        rect(-10, -10, 1100, 1260, '#cfe9f7', outline=False),
        group('trees', *[g for x in (120, 540, 960) for g in (rect(x - 24, 700, 48, 460, '#c08e60', 8), circle(x, 620, 150, MINT))]),
        group('swings', path('M640 1260 L720 700 L1000 700 L1060 1260', width=16), line(790, 700, 790, 1060, PLUM, 6), line(890, 700, 890, 1060, PLUM, 6),
              rect(770, 1060, 140, 26, CORAL, 8)),
        group('slide', rect(80, 760, 40, 520, SKY, 6), rect(260, 760, 40, 520, SKY, 6), rect(80, 760, 220, 40, SKY, 8),
              path('M300 780 Q420 800 470 1260 L410 1260 Q370 860 300 860 Z', fill=SUN), *[line(100, y, 280, y, PLUM, 10) for y in range(880, 1260, 100)]),
        group('ground', rect(-10, 1240, 1100, 700, '#b8dfa3', outline=False), ellipse(540, 1700, 330, 110, '#f2dcc0', True),
              path('M400 1690 L430 1640 L470 1690 Z', fill=CORAL)))
    return files


def room_floor():
    """The room's floor continued below the room picture (1080 x 720), so close-ups of the
    furniture can look low without seeing past the room."""
    parts = [rect(-10, -10, 1100, 740, '#d9a878', outline=False)]
    for k, y in enumerate(range(90, 720, 120)):
        parts.append(line(0, y, 1080, y, '#c08e60'))
    for k, top in enumerate(range(-30, 720, 120)):
        for x in range(300 if k % 2 == 0 else 120, 1080, 360):
            parts.append(line(x, max(0, top + 8), x, top + 112, '#c08e60'))
    body = group('baby_room_floor', *parts)
    return '<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="720" viewBox="0 0 1080 720">\n' + body + '\n</svg>\n'


DESCRIPTIONS = {
    "classroom": "Classroom stage: chalkboard, alphabet cards, a clock, three desks, wooden floor.",
    "car": "Car from the back seat: two side windows with houses and trees going by, the seat in front.",
    "car_front": "Through the windscreen: the driver's and the passenger's seat backs, the back seat, the rear window with the road left behind; the wheel and dashboard are a prop in front.",
    "teen_bedroom": "A teenager's bedroom: fairy lights, two posters, a night window, a desk with a laptop, a bed, a rug.",
    "station": "Railway platform: canopy on pillars, a hanging clock, a red train in, a bench, the yellow safety line.",
    "supermarket": "Supermarket aisle: shelves of colourful packets, ceiling lamps, a tiled floor and a trolley.",
    "garden": "Back garden: sun and clouds, a wooden fence, a shed, a washing line, flowers and grass.",
    "playground": "Playground: trees, a slide with a ladder, a swing, and a sandpit in the grass.",
}

PARTY_TABLE = svg_prop("party_table",
    rect(110, 470, 26, 40, "#c08e60", 6), rect(376, 470, 26, 40, "#c08e60", 6),
    path("M60 300 L452 300 L470 480 L42 480 Z", fill=MINT),
    path("M42 480 Q82 510 122 480 Q162 510 202 480 Q242 510 282 480 Q322 510 362 480 Q402 510 442 480 Q458 500 470 480", width=6, fill=CORAL),
    rect(40, 282, 432, 30, WHITE, 10))

CAKE = """<g id="cake">
<g id="plate">
<ellipse cx="256" cy="486" rx="220" ry="22" fill="#ffffff" stroke="#4a3b52" stroke-width="6" stroke-linejoin="round"/>
</g>
<g id="sponge">
<rect x="76" y="300" width="360" height="180" rx="24" fill="#f7b2a0" stroke="#4a3b52" stroke-width="6" stroke-linejoin="round"/>
<rect x="76" y="380" width="360" height="22" fill="#fff4e6"/>
</g>
<g id="icing">
<path d="M70 310 Q70 270 110 270 L402 270 Q442 270 442 310 Q420 340 396 310 Q372 344 348 310 Q324 344 300 310 Q276 344 252 310 Q228 344 204 310 Q180 344 156 310 Q132 344 108 310 Q90 336 70 310 Z" fill="#fff4e6" stroke="#4a3b52" stroke-width="6" stroke-linejoin="round"/>
</g>
<g id="sprinkles">
<rect x="130" y="420" width="22" height="8" rx="4" fill="#6fa8dc" transform="rotate(-20 141 424)"/>
<rect x="220" y="440" width="22" height="8" rx="4" fill="#f4c542" transform="rotate(25 231 444)"/>
<rect x="310" y="418" width="22" height="8" rx="4" fill="#7cc6a8" transform="rotate(-35 321 422)"/>
<rect x="380" y="446" width="22" height="8" rx="4" fill="#c58fd6" transform="rotate(15 391 450)"/>
</g>
</g>"""

CANDLE = """<g id="candle">
<g id="flame">
<path d="M256 150 Q300 220 256 262 Q212 220 256 150 Z" fill="#f4c542" stroke="#4a3b52" stroke-width="12" stroke-linejoin="round"/>
<path d="M256 200 Q272 230 256 246 Q240 230 256 200 Z" fill="#ffffff"/>
</g>
<g id="stick">
<rect x="226" y="272" width="60" height="234" rx="14" fill="#6fa8dc" stroke="#4a3b52" stroke-width="12" stroke-linejoin="round"/>
<path d="M228 330 L284 300 M228 400 L284 370 M228 470 L284 440" stroke="#ffffff" stroke-width="12" stroke-linecap="round"/>
</g>
</g>"""


def all_files():
    files = {f"backgrounds/{name}.svg": (text, DESCRIPTIONS[name]) for name, text in backdrops().items()}
    files["backgrounds/baby_room_floor.svg"] = (room_floor(), "The room's wooden floor continued below the room picture (1080 x 720), for low close-ups.")
    files["props/cake.svg"] = ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">\n'
                               + CAKE + "\n</svg>\n", "A birthday cake without candles; the staging puts one candle prop on it per year.")
    files["props/party_table.svg"] = (PARTY_TABLE, "A small party table with a mint cloth and a coral trim; the cake stands on it.")
    files["props/candle.svg"] = ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">\n'
                                 + CANDLE + "\n</svg>\n", "One birthday candle with its flame.")
    return files
