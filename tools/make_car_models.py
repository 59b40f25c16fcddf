#!/usr/bin/env python3
"""Writes the car templates (assets/Model/Car/*.prefab.json) and their art
(assets/Model/Car/Sprites/*.svg) from the tables below. Run it after changing a car:

    python3 tools/make_car_models.py

World scale: 100 pixels per unit. Every shape is given in world units around the car's origin
(its body centre); the art is drawn from the same numbers as the colliders, so what you see is
what collides. Masses come from assets/Config/CarConfig.json (the car's base weight).
"""
import colorsys
import json
import math
import os

from generated_mark import marked_svg, marked_tree

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
OUT = os.path.join(ROOT, "assets", "Model", "Car")
SPRITES = os.path.join(OUT, "Sprites")
PPU = 100.0
INK = "#1b1b24"           # outline colour
OUTLINE = 7               # px

# ---- physics defaults ----------------------------------------------------------------------
# The player's car gets a sideways push every frame while grounded, so the bodies carry some
# linear damping: it caps the free-running speed near the wheels' own and calms knock-backs,
# while a fall still looks like a fall.
BODY = {"linearDamping": 0.9, "angularDamping": 1.0}
# Cars fall at 2.5 g (wheels too, so the springs carry the same share): a jet or a spinner lifts
# the rival five times a second, and on a weightless arena each lift is bigger still; at 1 g that
# floated a car onto the rival's nose, and then its roof, for the rest of the fight. Knock-backs
# keep their shove; only how long a lifted car hangs in the air shrinks.
CAR_GRAVITY = 2.5        # times the world's gravity
TORQUE_SCALE = 2.4
# Heavy wheels: a saw on a weightless arena (five lifts a second) must not float the rival up onto
# its own roof; the torque grows with them so the cars drive as before.
WHEEL_MASS = 6.0         # kg
TYRE_FRICTION = 1.4
BODY_FRICTION = 0.0
BALLAST_DENSITY = 16.0     # against 1 for the body shell
SUSPENSION = {"dampingRatio": 0.65, "frequency": 4.5, "angle": 90}

with open(os.path.join(ROOT, "assets", "Config", "CarConfig.json")) as f:
    WEIGHTS = {row["id"]: row["weight"] for row in json.load(f)["carAll"]}


def px(v):
    return round(v * PPU, 1)


# ---- car definitions -----------------------------------------------------------------------
# outline: body polygon (units, +x is the front, y up). wheels: (name, x) at axle height `axle`.
# torque: N·m per wheel. style picks the decorations.
def pod(length, low, cab_front, cab_back, cab_top):
    """The shell every car shares in play: steep ends (about 50 degrees) up to above the rival's
    nose, so that no push drives one car up the other, then a roof arched over the cab. The
    styles below give the proportions."""
    h = length / 2
    end = low - 0.05
    shoulder = end + 0.32
    cab_top = max(cab_top, shoulder + 0.3)
    mid = (cab_front + cab_back) / 2
    half = max(0.3, (cab_front - cab_back) / 2)
    roof = [(mid + half * k, cab_top - (cab_top - shoulder) * 0.3 * k * k) for k in (1.0, 0.5, 0.0, -0.5, -1.0)]
    return [(-h, -0.4), (h, -0.4), (h, end), (h - 0.32, shoulder)] + roof + [(-(h - 0.32), shoulder), (-h, end)]


def coupe(length, low, cab_front, cab_back, cab_top, nose=0.12):
    h = length / 2
    return pod(length, low, cab_front, cab_back, cab_top)
    # The cab is an arch and the deck falls away from it on both sides: with frictionless shells
    # nothing on the roof finds a flat place to rest, so a car thrown on top slides off.
    mid = (cab_front + cab_back) / 2
    arch = [(mid + (cab_front - mid) * k, cab_top + 0.08 - (0.08 + cab_top - low) * k * k * 0.35)
            for k in (0.75, 0.35, 0.0, -0.35, -0.75)]
    return [(-h, -0.4), (h, -0.4), (h, low - nose - 0.04), (h - 0.35, low - 0.02), (cab_front, low + 0.05)] + arch + \
        [(cab_back, low), (-h, low - 0.12)]


def truck(length, low, cab_front, cab_top):
    h = length / 2
    return pod(length, low, cab_front, cab_front - 0.9, cab_top)
    # Cab roof peaked, bed sloping to the tail: no flat place for a car thrown on top.
    return [(-h, -0.4), (h, -0.4), (h, low - 0.12), (cab_front + 0.1, low), (cab_front - 0.15, cab_top - 0.05),
            (cab_front - 0.52, cab_top + 0.1), (cab_front - 0.9, cab_top - 0.05), (cab_front - 0.95, low),
            (-h, low - 0.15), (-h - 0.05, low)]


def wedge(length, low, top):
    h = length / 2
    return pod(length, low, -0.4, -h + 0.2, top)
    # A ridge over the cab and a tail that falls away behind it.
    return [(-h, -0.4), (h, -0.4), (h, -0.15), (h - 0.3, 0.0), (-0.4, top), (-0.75, top + 0.05), (-h + 0.2, top - 0.2),
            (-h, low - 0.1)]


CARS = {
    10001: dict(color="#e53935", accent="#ffca28", outline=coupe(3.0, 0.2, 0.55, -0.75, 0.68),
                wheels=[("TyreL", -1.02), ("TyreR", 1.02)], axle=-0.36, r=0.42, torque=16, style="coupe"),
    10002: dict(color="#1e88e5", accent="#e3f2fd", outline=wedge(3.0, 0.25, 0.55),
                wheels=[("TyreL", -1.05), ("TyreR", 1.05)], axle=-0.36, r=0.42, torque=16, style="wedge"),
    10003: dict(color="#43a047", accent="#c5e1a5", outline=truck(3.2, 0.2, 0.75, 0.8),
                wheels=[("TyreL", -1.1), ("TyreR", 1.1)], axle=-0.36, r=0.45, torque=19, style="truck"),
    10004: dict(color="#fb8c00", accent="#3e2723", outline=coupe(3.0, 0.15, 0.4, -0.8, 0.6, nose=0.05),
                wheels=[("TyreL", -1.0), ("TyreR", 1.05)], axle=-0.38, r=0.44, torque=18, style="coupe"),
    10005: dict(color="#8e24aa", accent="#f3e5f5", outline=truck(3.2, 0.25, 0.8, 0.85),
                wheels=[("TyreL", -1.1), ("TyreR", 1.1)], axle=-0.36, r=0.45, torque=19, style="truck"),
    10006: dict(color="#00897b", accent="#b2dfdb", outline=coupe(3.3, 0.3, 0.7, -0.9, 0.8, nose=0.2),
                wheels=[("TyreL", -1.12), ("TyreR", 1.12)], axle=-0.36, r=0.46, torque=21, style="coupe"),
    10007: dict(color="#fdd835", accent="#212121", outline=wedge(3.3, 0.3, 0.62),
                wheels=[("TyreL", -1.15), ("TyreR", 1.15)], axle=-0.38, r=0.47, torque=22, style="wedge"),
    10008: dict(color="#d81b60", accent="#fce4ec", outline=coupe(3.1, 0.2, 0.5, -0.7, 0.7),
                wheels=[("TyreL", -1.05), ("TyreR", 1.05)], axle=-0.36, r=0.43, torque=18, style="coupe"),
    10009: dict(color="#6d8b3a", accent="#d7ccc8", outline=truck(3.6, 0.3, 0.9, 0.9),
                wheels=[("TyreL", -1.3), ("TyreZ", 0.0), ("TyreR", 1.3)], axle=-0.38, r=0.42, torque=19,
                style="truck"),
    20001: dict(color="#ffb300", accent="#fff8e1", outline=truck(3.2, 0.25, 0.75, 0.8),
                wheels=[("TyreL", -1.1), ("TyreR", 1.1)], axle=-0.36, r=0.44, torque=16, style="cash", hood=True),
    20002: dict(color="#4dd0e1", accent="#e0f7fa", outline=truck(3.2, 0.25, 0.75, 0.8),
                wheels=[("TyreL", -1.1), ("TyreR", 1.1)], axle=-0.36, r=0.44, torque=16, style="crate", hood=True),
    # Boss 30004 drives like a car but is not turned round: it faces left as drawn.
    30004: dict(color="#37474f", accent="#ff1744", outline=[(-2.1, -0.45), (2.1, -0.45), (2.1, 0.35), (1.2, 0.55),
                                                             (0.9, 1.25), (-1.0, 1.25), (-1.4, 0.6), (-2.2, 0.5)],
                wheels=[("TyreL", -1.35), ("TyreR", 1.35)], axle=-0.55, r=0.62, torque=40, style="monster",
                faces_left=True),
}


# The player's cars: an enemy of the same model wears a second livery ({id}_body_rival).
PLAYER_CARS = range(10001, 10010)


# Every shell is convex: a car thrown on top finds no valley between a cab and a deck to sit in,
# only slopes, and with frictionless shells it slides off them.
def convex(points):
    pts = sorted(set(points))

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


for _car in CARS.values():
    _car["outline"] = convex(_car["outline"])


# ---- SVG helpers ---------------------------------------------------------------------------
def svg(width_u, height_u, body):
    w, h = px(width_u), px(height_u)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" '
            f'viewBox="{-w / 2:g} {-h / 2:g} {w:g} {h:g}">\n{body}\n</svg>\n')


def pts(points, flip=False):
    return " ".join(f"{px(-x if flip else x):g},{px(-y):g}" for x, y in points)


def poly(points, fill, stroke=INK, width=OUTLINE, extra="", flip=False):
    return (f'<polygon points="{pts(points, flip)}" fill="{fill}" stroke="{stroke}" stroke-width="{width}" '
            f'stroke-linejoin="round" {extra}/>')


def circle(x, y, r, fill, stroke=INK, width=OUTLINE, flip=False):
    return f'<circle cx="{px(-x if flip else x):g}" cy="{px(-y):g}" r="{px(r):g}" fill="{fill}" stroke="{stroke}" stroke-width="{width}"/>'


def rect(x, y, w, h, fill, rx=0.05, stroke=INK, width=5, flip=False):
    left = -(x + w) if flip else x
    return (f'<rect x="{px(left):g}" y="{px(-(y + h)):g}" width="{px(w):g}" height="{px(h):g}" rx="{px(rx):g}" '
            f'fill="{fill}" stroke="{stroke}" stroke-width="{width}"/>')


def shade(hex_colour, k):
    c = [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]
    c = [max(0, min(255, int(v * k))) for v in c]
    return "#" + "".join(f"{v:02x}" for v in c)


def bounds(points, margin=0.12):
    xs = [abs(p[0]) for p in points]
    ys = [abs(p[1]) for p in points]
    return 2 * (max(xs) + margin), 2 * (max(ys) + margin)


def rival_colour(hex_colour):
    """The second livery an enemy of the player's own model wears: the opposite hue, a little
    darker, so that the two cars are told apart at a glance."""
    r, g, b = (int(hex_colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5))
    h, s, v = colorsys.rgb_to_hsv(r, g, b)
    r, g, b = colorsys.hsv_to_rgb((h + 0.5) % 1.0, max(s, 0.55), v * 0.85)
    return "#" + "".join(f"{round(c * 255):02x}" for c in (r, g, b))


def car_body_svg(cid, d, colour=None):
    o = d["outline"]
    flip = False
    col, acc = colour or d["color"], d["accent"]
    dark = shade(col, 0.7)
    light = shade(col, 1.25)
    parts = []
    # Under-shadow strip, body, a light top band.
    parts.append(poly(o, col, flip=flip))
    top = max(p[1] for p in o)
    low_edge = min(p[1] for p in o)
    h = max(p[0] for p in o)
    parts.append(f'<polyline points="{pts([(-h + 0.15, low_edge + 0.12), (h - 0.15, low_edge + 0.12)])}" '
                 f'stroke="{dark}" stroke-width="14" stroke-linecap="round" fill="none"/>')
    style = d["style"]
    if style in ("coupe", "wedge"):
        # Window: a smaller copy of the cabin.
        cab = [p for p in o if p[1] > 0.3]
        if len(cab) >= 2:
            xs = [p[0] for p in cab]
            x0, x1 = min(xs) + 0.15, max(xs) - 0.05
            win = [(x0, 0.32), (x1 + 0.15, 0.32), (x1 - 0.05, top - 0.1), (x0 + 0.05, top - 0.1)]
            parts.append(poly(win, "#b3e5fc", width=5))
            parts.append(f'<line x1="{px(x0 + 0.2):g}" y1="{px(-0.38):g}" x2="{px(x0 + 0.35):g}" y2="{px(-(top - 0.14)):g}" '
                         f'stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.8"/>')
        # Racing stripe.
        parts.append(f'<polyline points="{pts([(-h + 0.1, 0.02), (h - 0.25, 0.02)])}" stroke="{acc}" '
                     f'stroke-width="12" fill="none" stroke-linecap="round"/>')
    else:
        # Cabin window at the front, load bed behind.
        cab_x = [p[0] for p in o if p[1] > top - 0.01]
        x0, x1 = min(cab_x), max(cab_x)
        parts.append(poly([(x0 + 0.12, 0.3), (x1 + 0.12, 0.3), (x1 - 0.02, top - 0.1), (x0 + 0.12, top - 0.1)],
                          "#b3e5fc", width=5))
        if style == "cash":
            parts.append(circle(-0.7, 0.0, 0.2, "#fff176", width=5))
            parts.append(f'<text x="{px(-0.7):g}" y="{px(-0.0) + 9:g}" font-family="DejaVu Sans" font-weight="bold" '
                         f'font-size="26" text-anchor="middle" fill="{INK}">$</text>')
        elif style == "crate":
            parts.append(rect(-1.1, -0.12, 0.5, 0.32, "#a1887f", width=5))
            parts.append(rect(-0.55, -0.12, 0.45, 0.32, "#bcaaa4", width=5))
        elif style == "monster":
            parts.append(poly([(0.95, 0.7), (1.6, 0.45), (1.05, 1.1)], "#ff1744", width=5))
            for i in range(5):
                x = -1.9 + i * 0.35
                parts.append(poly([(x, 0.45), (x + 0.15, 0.85), (x + 0.3, 0.45)], "#b0bec5", width=4))
        else:
            parts.append(rect(-h + 0.2, -0.1, h - 0.3 + x0 - 0.3, 0.22, dark, width=4))
    # Bumpers and a door seam under the cabin.
    parts.append(rect(h - 0.22, low_edge - 0.02, 0.3, 0.16, "#455a64", width=4))
    parts.append(rect(-h - 0.08, low_edge - 0.02, 0.3, 0.16, "#455a64", width=4))
    if style in ("coupe", "wedge", "truck", "cash", "crate"):
        cab_x = [p[0] for p in o if p[1] > top - 0.01]
        seam = (min(cab_x) + max(cab_x)) / 2
        parts.append(f'<line x1="{px(seam):g}" y1="{px(-(low_edge + 0.12)):g}" x2="{px(seam):g}" y2="{px(-0.3):g}" '
                     f'stroke="{dark}" stroke-width="5" stroke-linecap="round"/>')
        parts.append(rect(seam + 0.08, 0.12, 0.2, 0.06, dark, rx=0.03, width=0))
    # Headlight at the front, tail light at the back.
    parts.append(circle(h - 0.12, low_edge + 0.38, 0.08, "#fff59d", width=4))
    parts.append(rect(-h - 0.02, low_edge + 0.3, 0.1, 0.16, "#ff5252", width=4))
    # Highlight along the top edge.
    parts.append(f'<polyline points="{pts([(p[0], p[1] - 0.06) for p in o if p[1] > 0.1])}" stroke="{light}" '
                 f'stroke-width="6" fill="none" stroke-linecap="round" opacity="0.9"/>')
    body = "\n".join(parts)
    if d.get("faces_left"):
        body = f'<g transform="scale(-1,1)">{body}</g>'
    w, hh = bounds(o)
    return svg(w, hh, body), w, hh


def wheel_svg(r, rim="#cfd8dc", hub="#607d8b"):
    parts = [circle(0, 0, r - 0.02, "#263238", width=OUTLINE),
             circle(0, 0, r * 0.58, rim, width=5),
             circle(0, 0, r * 0.2, hub, width=4)]
    for i in range(5):
        a = i * 2 * math.pi / 5
        parts.append(f'<line x1="{px(r * 0.22 * math.cos(a)):g}" y1="{px(r * 0.22 * math.sin(a)):g}" '
                     f'x2="{px(r * 0.55 * math.cos(a)):g}" y2="{px(r * 0.55 * math.sin(a)):g}" '
                     f'stroke="{hub}" stroke-width="7" stroke-linecap="round"/>')
    # Tread blocks make the spin readable.
    for i in range(10):
        a = i * 2 * math.pi / 10
        x, y = (r - 0.05) * math.cos(a), (r - 0.05) * math.sin(a)
        parts.append(f'<circle cx="{px(x):g}" cy="{px(y):g}" r="{px(0.035):g}" fill="#455a64"/>')
    return svg(2 * r + 0.1, 2 * r + 0.1, "\n".join(parts))


# ---- template helpers ----------------------------------------------------------------------
def sprite(name, order, sprite_path, position=None, **extra):
    node = {"name": name, "components": [dict(type="SpriteRenderer", sprite=sprite_path, sortingOrder=order)]}
    if position is not None:
        node["position"] = [round(position[0], 3), round(position[1], 3), 0]
    node.update(extra)
    return node


SELECT_CLIP = {"name": "Select", "length": 0.5, "loop": False,
               "tracks": [{"path": "Body", "property": "scale",
                           "keys": [[0, [1, 1, 1]], [0.12, [1.12, 0.86, 1]], [0.26, [0.94, 1.1, 1]],
                                    [0.38, [1.03, 0.97, 1]], [0.5, [1, 1, 1]]]}]}
MOUNT_CLIP = {"name": "Select", "length": 0.5, "loop": False,
              "tracks": [{"path": "", "property": "scale",
                          "keys": [[0, [0.4, 0.4, 1]], [0.3, [1.15, 1.15, 1]], [0.5, [1, 1, 1]]]}]}


def select_animator(clip):
    return {"type": "Animator", "parameters": {"IsSelect": False},
            "clips": [{"name": "Idle", "length": 0.1, "loop": True, "tracks": []}, clip],
            "defaultState": "Idle",
            "transitions": [{"from": "Idle", "to": "Select", "when": [{"param": "IsSelect", "is": True}]}]}


def mount_points(front_x, roof_y, rear_x, mid_y=0.05, names=("One", "Two", "Three"), extra=None):
    children = [{"name": names[0], "position": [front_x, mid_y, 0]},
                {"name": names[1], "position": [0.0, roof_y, 0]},
                {"name": names[2], "position": [rear_x, mid_y + 0.1, 0]}]
    if extra:
        children += extra
    return children


def wheel_node(cid, name, x, axle, r, torque, tag):
    return {"name": name, "tag": tag, "position": [x, axle, 0],
            "components": [
                {"type": "Rigidbody2D", "mass": WHEEL_MASS, "angularDamping": 0.05, "gravityScale": CAR_GRAVITY},
                {"type": "CircleCollider2D", "radius": r, "friction": TYRE_FRICTION},
                {"type": "WheelJoint2D", "connectedBody": "..", "useMotor": True,
                 "motor": {"motorSpeed": 0, "maxMotorTorque": round(torque * TORQUE_SCALE, 1)}, "suspension": SUSPENSION}],
            "children": [sprite("Sprite", 12, f"Model/Car/Sprites/{cid}_wheel")]}


def car_template(cid, d):
    o = d["outline"]
    h = max(abs(p[0]) for p in o)
    top = max(p[1] for p in o)
    axle, r = d["axle"], d["r"]
    xs = [x for _, x in d["wheels"]]
    span = max(xs) - min(xs)
    front = -1 if d.get("faces_left") else 1
    children = [sprite("Body", 10, f"Model/Car/Sprites/{cid}_body")]
    for name, x in d["wheels"]:
        children.append(wheel_node(cid, name, x, axle, r, d["torque"], "Untagged"))
    mp = {"name": "MountPoint", "components": [select_animator(MOUNT_CLIP)],
          "children": mount_points(front * (h - 0.05), top + 0.05, -front * (h - 0.1))}
    children.append(mp)
    if d.get("hood"):
        hood_x = [p[0] for p in o if p[1] > top - 0.01]
        children.append(sprite("Hood", 11, f"Model/Car/Sprites/{cid}_hood", position=(max(hood_x) + 0.35, 0.3)))
    # The ground sensor: between the wheels, reaching a little below the tyres.
    sensor_h = r + 0.1
    children.append({"name": "GroundSensor", "position": [0.0, axle - r - 0.06 + sensor_h / 2, 0],
                     "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [round(span * 0.8, 2), round(sensor_h, 2)]},
                                    {"type": "WheelCollider"}]})
    root = {"name": str(cid), "components": [
        dict(type="Rigidbody2D", mass=WEIGHTS.get(cid, 5), gravityScale=CAR_GRAVITY, **BODY),
        {"type": "PolygonCollider2D", "points": [[round(x, 3), round(y, 3)] for x, y in o], "friction": BODY_FRICTION},
        # Ballast: a dense strip inside the floor keeps the centre of mass low, so a car tips
        # over on a hard hit rather than on its own drive.
        {"type": "BoxCollider2D", "size": [round(2 * h - 0.6, 2), 0.16], "offset": [0, round(min(p[1] for p in o) + 0.1, 2)],
         "density": BALLAST_DENSITY, "friction": BODY_FRICTION},
        select_animator(SELECT_CLIP)],
        "children": children}
    return root


def hood_svg(color):
    body = poly([(-0.45, -0.06), (0.45, -0.06), (0.38, 0.08), (-0.4, 0.1)], shade(color, 0.85), width=6)
    body += "\n" + f'<line x1="-25" y1="-2" x2="25" y2="-2" stroke="{INK}" stroke-width="4"/>'
    return svg(1.05, 0.35, body)


def write(path, text):
    with open(path, "w") as f:
        f.write(marked_svg(text, __file__) if path.endswith(".svg") else text)


def write_json(name, node):
    write(os.path.join(OUT, f"{name}.prefab.json"), json.dumps(marked_tree(node, __file__), indent=1) + "\n")


# ---- bosses --------------------------------------------------------------------------------
def boss_sprite_svg(kind):
    """Hand-placed shapes per boss, in units; the art faces left (toward the player)."""
    if kind == 30001:   # a fixed scorpion tower with a sting
        base = [(-2.0, -1.3), (2.0, -1.3), (1.7, 0.2), (0.9, 0.9), (-0.9, 0.9), (-1.7, 0.2)]
        parts = [poly(base, "#7b1fa2"), poly([(-1.4, -0.2), (1.4, -0.2), (1.1, 0.5), (-1.1, 0.5)], "#4a148c", width=5),
                 circle(-0.6, 0.25, 0.18, "#ffeb3b", width=5), circle(0.1, 0.25, 0.18, "#ffeb3b", width=5),
                 f'<path d="M {px(0.8):g} {px(-0.8):g} Q {px(1.9):g} {px(-2.2):g} {px(0.2):g} {px(-2.0):g} L {px(-0.6):g} {px(-1.6):g}" '
                 f'stroke="{INK}" stroke-width="30" fill="none" stroke-linecap="round"/>',
                 f'<path d="M {px(0.8):g} {px(-0.8):g} Q {px(1.9):g} {px(-2.2):g} {px(0.2):g} {px(-2.0):g} L {px(-0.6):g} {px(-1.6):g}" '
                 f'stroke="#ab47bc" stroke-width="16" fill="none" stroke-linecap="round"/>',
                 poly([(-0.6, 1.6), (-1.0, 1.35), (-0.5, 1.45)], "#ff1744", width=5),
                 poly([(-0.9, 0.5), (-0.3, 0.38), (-0.35, 0.48)], INK, width=4),
                 poly([(-0.2, 0.38), (0.4, 0.5), (-0.15, 0.48)], INK, width=4)]
        for i in range(6):
            x = -1.2 + i * 0.4
            parts.append(poly([(x, -0.2), (x + 0.2, -0.45), (x + 0.4, -0.2)], "#fafafa", width=4))
        return svg(4.4, 4.6, "\n".join(parts))
    if kind in (30002, 30005):   # rolling ball bodies, drawn facing right (they are turned)
        col = "#5d4037" if kind == 30002 else "#1b5e20"
        parts = [circle(0, 0, 1.45, col), circle(0, 0, 1.05, shade(col, 1.3), width=5)]
        for i in range(8):
            a = i * math.pi / 4
            parts.append(poly([(1.45 * math.cos(a - 0.15), 1.45 * math.sin(a - 0.15)),
                               (1.75 * math.cos(a), 1.75 * math.sin(a)),
                               (1.45 * math.cos(a + 0.15), 1.45 * math.sin(a + 0.15))], "#b0bec5", width=5))
        parts += [circle(0.35, 0.25, 0.28, "#ffffff", width=5), circle(0.42, 0.25, 0.12, "#d50000", width=3),
                  poly([(-0.05, 0.62), (0.7, 0.42), (0.65, 0.55)], INK, width=4),
                  poly([(-0.5, -0.45), (0.6, -0.45), (0.45, -0.65), (-0.35, -0.65)], "#ff1744", width=5)]
        return svg(3.8, 3.8, "\n".join(parts))
    if kind == 30003:   # a fortress on legs
        parts = [poly([(-2.2, -1.4), (2.2, -1.4), (2.0, 0.8), (-2.0, 0.8)], "#455a64"),
                 poly([(-2.4, 0.8), (2.4, 0.8), (2.4, 1.3), (-2.4, 1.3)], "#37474f", width=6)]
        for i in range(5):
            x = -2.2 + i * 1.05
            parts.append(rect(x, 1.3, 0.45, 0.35, "#546e7a", width=5))
        parts += [rect(-1.6, -0.5, 0.9, 0.7, "#263238", width=5), circle(-1.15, -0.15, 0.22, "#ff3d00", width=5),
                  rect(0.6, -0.5, 0.9, 0.7, "#263238", width=5), circle(1.05, -0.15, 0.22, "#ff3d00", width=5),
                  rect(-0.4, -1.4, 0.8, 0.9, "#212121", width=5),
                  poly([(-1.7, 0.35), (-0.65, 0.15), (-0.7, 0.3)], INK, width=4),
                  poly([(0.55, 0.15), (1.6, 0.35), (0.6, 0.3)], INK, width=4)]
        for i in range(4):
            x = -0.4 + i * 0.2
            parts.append(poly([(x, -0.5), (x + 0.1, -0.72), (x + 0.2, -0.5)], "#eeeeee", width=3))
        return svg(5.0, 3.6, "\n".join(parts))
    if kind == 30006:   # the giant mech, also the world boss
        parts = [poly([(-2.4, -1.8), (2.4, -1.8), (2.0, 0.6), (1.2, 1.5), (-1.2, 1.5), (-2.0, 0.6)], "#1a237e"),
                 poly([(-1.6, -0.4), (1.6, -0.4), (1.3, 0.9), (-1.3, 0.9)], "#283593", width=5),
                 poly([(-1.9, 0.35), (-0.7, 0.2), (-0.9, 0.6)], "#00e5ff", width=5),
                 poly([(-0.2, 0.2), (1.0, 0.35), (0.8, 0.6)], "#00e5ff", width=5),
                 rect(-2.7, -1.2, 0.6, 1.4, "#3949ab", width=5), rect(2.1, -1.2, 0.6, 1.4, "#3949ab", width=5),
                 poly([(-0.5, 1.5), (0.0, 2.1), (0.5, 1.5)], "#ffd600", width=5),
                 rect(-1.2, -1.6, 2.4, 0.6, "#0d47a1", width=5)]
        for i in range(6):
            x = -1.2 + i * 0.4
            parts.append(poly([(x, -1.0), (x + 0.2, -1.35), (x + 0.4, -1.0)], "#eceff1", width=4))
        return svg(5.8, 4.4, "\n".join(parts))
    raise ValueError(kind)


def boss_wheel_svg():
    return wheel_svg(0.62, rim="#ff1744", hub="#212121")


# Fixed bosses do not fall into place: the arenas put an enemy car's origin this high above the
# ground, so their feet are drawn and shaped that far below the origin.
SPAWN_HEIGHT = 1.2


def lifted(node, dy):
    for child in node.get("children", []):
        pos = child.get("position", [0, 0, 0])
        child["position"] = [pos[0], round(pos[1] + dy, 3), pos[2] if len(pos) > 2 else 0]
    return node


def static_boss(cid, half_w, half_h, mount_children, animator, sprite_size, extra_children=(), inner=None,
                sprite_offset=(0.0, 0.0)):
    dy = half_h - SPAWN_HEIGHT
    body = {"type": "Rigidbody2D", "bodyType": "Static", "mass": WEIGHTS.get(cid, 10)}
    collider = {"type": "BoxCollider2D", "size": [half_w * 2, half_h * 2], "offset": [0, round(dy, 3)],
                "friction": BODY_FRICTION}
    art = sprite("Body", 10, f"Model/Car/Sprites/{cid}_body", position=(sprite_offset[0], sprite_offset[1] + dy))
    mount_children = lifted(mount_children, dy)
    if inner is not None:
        # 30003: the animated part is its own child, holding the mount points.
        inner_node = {"name": str(cid), "components": [animator], "children": [art] + [mount_children]}
        children = [inner_node]
        comps = [body, collider]
    else:
        children = [art, mount_children]
        comps = [body, collider, animator]
    children += list(extra_children)
    return {"name": str(cid), "components": comps, "children": children}


def boss_animator(params, clip_path="Body", mount_bob=0.0):
    idle = {"name": "Idle", "length": 1.6, "loop": True,
            "tracks": [{"path": clip_path, "property": "scale",
                        "keys": [[0, [1, 1, 1]], [0.8, [1.02, 0.98, 1]], [1.6, [1, 1, 1]]]}]}
    if mount_bob:
        # The weapons heave with the body while the fight runs (the driver holds the animator
        # still before it), so their shots and blows come from a moving height.
        idle["tracks"].append({"path": "MountPoint", "property": "position",
                               "keys": [[0, [0, 0, 0]], [0.8, [0, -mount_bob, 0]], [1.6, [0, 0, 0]]]})
    clips = [idle]
    transitions = []
    if "atk" in params:
        clips.append({"name": "Attack", "length": 3.5, "loop": False,
                      "tracks": [{"path": clip_path, "property": "euler",
                                  "keys": [[0, [0, 0, 0]], [1.5, [0, 0, -6]], [1.7, [0, 0, 8]], [2.9, [0, 0, 8]],
                                           [3.5, [0, 0, 0]]]}]})
        transitions = [{"from": "Idle", "to": "Attack", "when": [{"param": "atk", "is": True}]},
                       {"from": "Attack", "to": "Idle", "when": [{"param": "atk", "is": False}]}]
    return {"type": "Animator", "speed": 1.0, "parameters": params, "clips": clips, "defaultState": "Idle",
            "transitions": transitions}


def rolling_boss(cid, gear):
    return {"name": str(cid), "components": [
        dict(type="Rigidbody2D", mass=WEIGHTS.get(cid, 8), linearDamping=0.4, angularDamping=0.8),
        {"type": "CircleCollider2D", "radius": 1.5, "friction": 0.9}],
        "children": [
            sprite("Body", 10, f"Model/Car/Sprites/{cid}_body"),
            {"name": "MountPoint", "children": mount_points(1.3, 1.55, -1.3)},
            # Moved out of the ball by its driver before the boss is turned, so that it neither rolls
            # nor mirrors: drawn on the left, the side the player comes from. Its trigger is the
            # gear weapon's, on the node that carries the weapon's component.
            {"name": gear, "components": [
                {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                {"type": "CircleCollider2D", "radius": 0.7, "offset": [-1.55, -0.6], "isTrigger": True}],
             "children": [sprite("Gear", 13, f"Model/Car/Sprites/{cid}_gear", position=(-1.55, -0.6))]}]}


def gear_svg(color):
    parts = []
    teeth = 10
    outer, inner = 0.75, 0.58
    ring = []
    for i in range(teeth * 2):
        a = i * math.pi / teeth
        rr = outer if i % 2 == 0 else inner
        ring.append((rr * math.cos(a), rr * math.sin(a)))
    parts.append(poly(ring, color))
    parts.append(circle(0, 0, 0.22, "#263238", width=5))
    return svg(1.7, 1.7, "\n".join(parts))


def activity_svg():
    parts = [poly([(-1.5, -1.2), (1.5, -1.2), (1.3, 0.8), (-1.3, 0.8)], "#ffca28"),
             poly([(-1.6, 0.8), (1.6, 0.8), (1.2, 1.4), (-1.2, 1.4)], "#ffa000", width=6),
             circle(0, -0.1, 0.55, "#fff59d", width=6),
             f'<text x="0" y="{px(0.1) - 2:g}" font-family="DejaVu Sans" font-weight="bold" font-size="70" '
             f'text-anchor="middle" fill="{INK}">$</text>',
             circle(-0.75, 0.45, 0.12, INK, width=2), circle(0.75, 0.45, 0.12, INK, width=2)]
    return svg(3.5, 3.0, "\n".join(parts))


def shadow_svg():
    body = (f'<ellipse cx="0" cy="0" rx="{px(1.55):g}" ry="{px(0.16):g}" fill="#000000" opacity="0.35"/>\n'
            f'<ellipse cx="0" cy="0" rx="{px(1.1):g}" ry="{px(0.1):g}" fill="#000000" opacity="0.25"/>')
    return svg(3.2, 0.4, body)


def main():
    os.makedirs(SPRITES, exist_ok=True)
    for cid, d in CARS.items():
        text, _, _ = car_body_svg(cid, d)
        write(os.path.join(SPRITES, f"{cid}_body.svg"), text)
        if cid in PLAYER_CARS:
            text, _, _ = car_body_svg(cid, d, rival_colour(d["color"]))
            write(os.path.join(SPRITES, f"{cid}_body_rival.svg"), text)
            write(os.path.join(SPRITES, f"{cid}_wheel_rival.svg"), wheel_svg(d["r"], rim=shade(rival_colour(d["color"]), 1.1)))
        if cid == 30004:
            write(os.path.join(SPRITES, f"{cid}_wheel.svg"), boss_wheel_svg())
        else:
            write(os.path.join(SPRITES, f"{cid}_wheel.svg"), wheel_svg(d["r"], rim=shade(d["color"], 1.1)))
        if d.get("hood"):
            write(os.path.join(SPRITES, f"{cid}_hood.svg"), hood_svg(d["color"]))
        node = car_template(cid, d)
        if cid == 30004:
            for child in node["children"]:
                if child["name"].startswith("Tyre"):
                    child["tag"] = "Wheel"
        write_json(cid, node)

    # Fixed bosses face left as drawn: their front mount point is on the left.
    for kind in (30001, 30003, 30006):
        write(os.path.join(SPRITES, f"{kind}_body.svg"), boss_sprite_svg(kind))
    write_json(30001, static_boss(30001, 1.9, 1.3, {"name": "MountPoint", "children": mount_points(-1.9, 1.0, 1.9)},
                                  boss_animator({"atk": False}), None, sprite_offset=(0.0, 0.4)))
    write_json(30003, static_boss(30003, 2.2, 1.5, {"name": "MountPoint", "children": mount_points(-2.2, 1.7, 2.2)},
                                  boss_animator({}, mount_bob=0.12), None, inner=True, sprite_offset=(0.0, 0.1)))
    four = {"name": "four", "position": [-1.5, 1.75, 0],
            "children": [{"name": "30006", "children": [sprite("Coil", 14, "Model/Car/Sprites/30006_coil")]}]}
    write_json(30006, static_boss(30006, 2.4, 1.8, {"name": "MountPoint", "children": mount_points(
        -2.4, 2.0, 2.4, names=("one", "two", "three"), extra=[four])}, boss_animator({}, mount_bob=0.1), None,
        sprite_offset=(0.0, 0.0)))
    write(os.path.join(SPRITES, "30006_coil.svg"),
          svg(0.9, 0.9, circle(0, 0, 0.35, "#00e5ff") + "\n" + circle(0, 0, 0.15, "#ffffff", width=4)))

    for kind, gear, colour in ((30002, "Weapon_30002", "#90a4ae"), (30005, "Weapon_30005", "#c0ca33")):
        write(os.path.join(SPRITES, f"{kind}_body.svg"), boss_sprite_svg(kind))
        write(os.path.join(SPRITES, f"{kind}_gear.svg"), gear_svg(colour))
        write_json(kind, rolling_boss(kind, gear))

    # The bonus-round target: a fixed coin safe with a trigger for its hit animation.
    write(os.path.join(SPRITES, "20003_body.svg"), activity_svg())
    hit = lambda name, k: {"name": name, "length": 0.4, "loop": True,
                           "tracks": [{"path": "Body", "property": "scale",
                                       "keys": [[0, [1, 1, 1]], [0.2, [1 + k, 1 - k, 1]], [0.4, [1, 1, 1]]]}]}
    activity_anim = {"type": "Animator", "parameters": {"Hit1": False, "Hit2": False, "Wait": True},
                     "clips": [{"name": "Wait", "length": 1.0, "loop": True, "tracks": []},
                               hit("Hit1", 0.08), hit("Hit2", 0.14)],
                     "defaultState": "Wait",
                     "transitions": [{"from": "*", "to": "Hit1", "when": [{"param": "Hit1", "is": True}]},
                                     {"from": "*", "to": "Hit2", "when": [{"param": "Hit2", "is": True}]},
                                     {"from": "*", "to": "Wait", "when": [{"param": "Wait", "is": True}]}]}
    write_json(20003, {"name": "20003", "components": [
        {"type": "Rigidbody2D", "bodyType": "Static", "mass": WEIGHTS.get(20003, 10)},
        {"type": "BoxCollider2D", "size": [2.8, 2.3], "offset": [0, -0.1], "friction": BODY_FRICTION},
        {"type": "BoxCollider2D", "size": [3.4, 2.8], "offset": [0, -0.1], "isTrigger": True},
        activity_anim],
        "children": [sprite("Body", 10, "Model/Car/Sprites/20003_body", position=(0.0, 0.05)),
                     {"name": "Pos", "position": [-0.6, 1.5, 0]}]})

    write(os.path.join(SPRITES, "shadow.svg"), shadow_svg())
    write_json("shadow", {"name": "shadow", "components": [
        {"type": "SpriteRenderer", "sprite": "Model/Car/Sprites/shadow", "sortingOrder": 4}]})


if __name__ == "__main__":
    main()
