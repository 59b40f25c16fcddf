#!/usr/bin/env python3
"""Writes the roof weapons' templates, their projectiles, their effects and the art for them:

    assets/Model/Weapon/<id>.prefab.json       guns, launchers, jets, the tesla coil
    assets/Model/Weapon/Bullet_*.prefab.json   the projectiles (the weapon attaches their class)
    assets/Model/Weapon/Sprites/*.svg          their art
    assets/Effect/*.prefab.json                muzzle flashes, impacts, the bolt, the poison
    (particle pictures are fx_*.svg beside the weapons' art)

Run it after changing one of them:   python3 tools/make_ranged_weapons.py

World scale: 100 pixels per unit; a car is 2 to 4 units long, so a roof gun is about one unit.
Every weapon is drawn pointing along +x from its mount; turning parts ("Barrel", "Cannonbarrel")
sit at their pivot with the picture offset along +x, so they swing about their root.
Animation lengths follow the weapons' timers (60003's wind-up is 0.36 s, and so on).
"""
import json
import os

from generated_mark import marked_svg, marked_tree

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
WEAPON = os.path.join(ROOT, "assets", "Model", "Weapon")
WEAPON_ART = os.path.join(WEAPON, "Sprites")
EFFECT = os.path.join(ROOT, "assets", "Effect")
INK = "#1b1b24"
LINE = 6   # px outline

WEAPON_ORDER = 15    # above the car body (10) and wheels (12)
BULLET_ORDER = 20
EFFECT_ORDER = 26


# ---- art ------------------------------------------------------------------------------------

def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{body}\n</svg>\n')


def rect(x, y, w, h, fill, r=6, stroke=INK, sw=LINE):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}"/>'


def circle(cx, cy, r, fill, stroke=INK, sw=LINE):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}"/>'


def poly(points, fill, stroke=INK, sw=LINE):
    pts = " ".join(f"{x},{y}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"/>'


def shine(x, y, w, h):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{h / 2}" fill="#ffffff" opacity="0.45"/>'


ART = {
    # a squat roof turret base shared by the barrel guns and the jet
    "roof_base": svg(80, 44, rect(4, 10, 72, 30, "#5d6b7a", 10) + circle(40, 14, 12, "#8494a6") + shine(14, 16, 40, 6)),
    # 10009 turns as a whole: body and short barrel in one picture, pivot at the left third
    "gun_10009": svg(100, 50, rect(4, 12, 50, 30, "#c9a227", 10) + rect(46, 18, 50, 14, "#6b7580", 5)
                 + circle(26, 27, 8, "#fff3b0") + shine(10, 16, 30, 5)),
    "barrel_60001": svg(104, 28, rect(4, 6, 96, 16, "#8a96a3", 6) + rect(80, 3, 20, 22, "#4a5360", 5) + shine(10, 9, 60, 4)),
    "barrel_60003": svg(118, 48, rect(4, 6, 104, 36, "#3b3f4a", 12) + rect(30, 4, 12, 40, "#ff8a1f", 4)
                    + rect(64, 4, 12, 40, "#ff8a1f", 4) + rect(96, 2, 18, 44, "#22252c", 6) + shine(10, 11, 70, 6)),
    "barrel_60005": svg(128, 28, rect(4, 8, 120, 12, "#2f7fd8", 5) + rect(20, 3, 30, 22, "#1d4f8c", 6)
                    + rect(110, 5, 14, 18, "#9fe8ff", 4) + shine(54, 10, 50, 3)),
    "launcher_pod": svg(104, 84, rect(4, 4, 86, 76, "#7a4fd0", 14)
                    + "".join(circle(78, 16 + 17 * i, 8, "#22252c") for i in range(4)) + shine(12, 10, 50, 7)),
    "launcher_pod_60006": svg(104, 84, rect(4, 4, 86, 76, "#2fa86b", 14)
                          + "".join(circle(78, 16 + 17 * i, 8, "#22252c") for i in range(4)) + shine(12, 10, 50, 7)),
    "jet_60004": svg(100, 40, rect(4, 4, 46, 32, "#d83a2f", 14) + poly([(48, 12), (92, 8), (96, 32), (48, 28)], "#5d6b7a")
                 + shine(10, 9, 30, 5)),
    "drill_11001": svg(92, 36, poly([(4, 6), (60, 6), (88, 18), (60, 30), (4, 30)], "#ff9d1f") + rect(4, 10, 22, 16, "#8a96a3", 4)
                   + shine(28, 10, 26, 4)),
    "tesla_60007": svg(70, 100, rect(20, 40, 30, 56, "#5d6b7a", 8)
                   + "".join(rect(12, 46 + 12 * i, 46, 7, "#d9822b", 3, sw=3) for i in range(4))
                   + circle(35, 24, 18, "#bfe9ff") + shine(26, 44, 6, 40)),
    "tesla_glow": svg(80, 80, '<defs><radialGradient id="g"><stop offset="0" stop-color="#ffffff"/>'
                      '<stop offset="0.4" stop-color="#9fe8ff" stop-opacity="0.9"/>'
                      '<stop offset="1" stop-color="#3fa9ff" stop-opacity="0"/></radialGradient></defs>'
                      '<circle cx="40" cy="40" r="40" fill="url(#g)"/>'),
    # projectiles, drawn flying along +x
    "bullet_10009": svg(30, 16, rect(3, 3, 24, 10, "#ffd23f", 5, sw=3)),
    "bullet_60001": svg(28, 12, rect(3, 3, 22, 6, "#fff3b0", 3, sw=3)),
    "rocket_60002": svg(50, 22, poly([(4, 3), (12, 7), (36, 7), (46, 11), (36, 15), (12, 15), (4, 19)], "#e23b3b", sw=3)
                    + rect(14, 8, 8, 6, "#ffffff", 1, sw=0)),
    "shell_60003": svg(44, 26, poly([(3, 4), (28, 4), (41, 13), (28, 22), (3, 22)], "#ff8a1f", sw=4) + shine(6, 7, 18, 4)),
    "slug_60005": svg(60, 12, rect(3, 3, 54, 6, "#9fe8ff", 3, stroke="#2f7fd8", sw=3)),
    "rocket_60006": svg(50, 22, poly([(4, 3), (12, 7), (36, 7), (46, 11), (36, 15), (12, 15), (4, 19)], "#8a4fe0", sw=3)
                    + rect(14, 8, 8, 6, "#c7ff5e", 1, sw=0)),
    "shell_70004": svg(36, 36, circle(18, 18, 14, "#7ddc3a", sw=4) + circle(13, 13, 4, "#e9ffd0", sw=0)),
}

EFFECT_SPRITES = {
    "fx_puff": svg(64, 64, '<defs><radialGradient id="g"><stop offset="0" stop-color="#ffffff"/>'
                '<stop offset="0.6" stop-color="#ffffff" stop-opacity="0.8"/>'
                '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>'
                '<circle cx="32" cy="32" r="32" fill="url(#g)"/>'),
    "fx_spark": svg(64, 64, poly([(32, 0), (40, 24), (64, 32), (40, 40), (32, 64), (24, 40), (0, 32), (24, 24)],
                              "#ffffff", stroke="#ffffff", sw=1)),
    "fx_bubble": svg(48, 48, circle(24, 24, 19, "#ffffff", stroke="#ffffff", sw=0)
                  + circle(17, 17, 5, "#000000", sw=0).replace('fill="#000000"', 'fill="#000000" opacity="0.15"')),
}


# ---- template pieces ------------------------------------------------------------------------

def sprite(name, art, size, at=(0, 0), order=WEAPON_ORDER, folder="Model/Weapon/Sprites"):
    return {"name": name, "position": [at[0], at[1], 0],
            "components": [{"type": "SpriteRenderer", "sprite": f"{folder}/{art}", "size": list(size),
                            "sortingOrder": order}]}


def node(name, at=(0, 0), children=None, components=None, active=True):
    n = {"name": name, "position": [at[0], at[1], 0]}
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def loop_clip(name, length, tracks):
    return {"name": name, "length": length, "loop": True, "tracks": tracks}


def recoil(path, length, back=0.08, at=(0, 0)):
    """The picture kicks back along -x right after a shot and slides home over the period."""
    x, y = at
    return {"path": path, "property": "position",
            "keys": [[0, [x, y]], [min(0.05, length / 3), [x - back, y]], [length, [x, y]]]}


def animator(clips, parameters=None, transitions=None, default=None):
    a = {"type": "Animator", "clips": clips}
    if parameters:
        a["parameters"] = parameters
    if transitions:
        a["transitions"] = transitions
    if default:
        a["defaultState"] = default
    return a


def emitter(**kw):
    c = {"type": "ParticleEmitter", "sprite": "Model/Weapon/Sprites/fx_puff", "sortingOrder": EFFECT_ORDER}
    c.update(kw)
    return c


# ---- the weapons ----------------------------------------------------------------------------

def base():
    return sprite("Base", "roof_base", (0.8, 0.44), (0, 0.1), WEAPON_ORDER - 1)


def barrel_gun(wid, art, size, muzzle_x, period):
    return {"name": str(wid), "children": [
        base(),
        node("Barrel", (0, 0.22), components=[animator([loop_clip("Fire", period, [recoil("Sprite", period, at=(size[0] / 2, 0))])])],
             children=[sprite("Sprite", art, size, (size[0] / 2, 0)), node("BulletPos", (muzzle_x, 0))]),
    ]}


def weapon_60003():
    w = barrel_gun(60003, "barrel_60003", (1.18, 0.48), 1.2, 3.0)
    barrel = w["children"][1]
    sx = 0.59
    # Idle holds still; "IsATK" plays the 0.36 s wind-up (the barrel shivers and swells) before the shot.
    barrel["components"] = [animator(
        [{"name": "Idle", "length": 0.36, "loop": True, "tracks": []},
         {"name": "Windup", "length": 0.36, "loop": False, "tracks": [
             {"path": "Sprite", "property": "scale", "keys": [[0, [1, 1, 1]], [0.3, [1.08, 1.15, 1]], [0.36, [1, 1, 1]]]},
             {"path": "Sprite", "property": "position",
              "keys": [[0, [sx, 0]], [0.06, [sx - 0.03, 0.02]], [0.12, [sx + 0.02, -0.02]], [0.18, [sx - 0.03, 0.02]],
                       [0.24, [sx + 0.02, -0.02]], [0.3, [sx - 0.1, 0]], [0.36, [sx, 0]]]},
             {"path": "Sprite", "property": "color", "keys": [[0, "#FFFFFF"], [0.3, "#FFC48A"], [0.36, "#FFFFFF"]]}]}],
        parameters={"IsATK": False},
        transitions=[{"from": "Idle", "to": "Windup", "when": [{"param": "IsATK", "is": True}]},
                     {"from": "Windup", "to": "Idle", "when": [{"param": "IsATK", "is": False}]}],
        default="Idle")]
    return w


def weapon_10009():
    # The whole gun turns, so its animator and its firing point are on the weapon itself.
    return {"name": "10009", "components": [animator([loop_clip("Fire", 0.83, [recoil("Sprite", 0.83, 0.06, (0.25, 0.12))])])],
            "children": [sprite("Sprite", "gun_10009", (1.0, 0.5), (0.25, 0.12)), node("BulletPos", (0.72, 0.12))]}


def launcher(wid, art):
    tubes = [node(f"Tube{i + 1}", (0.4, 0.21 - 0.14 * i), children=[node(f"Tube{i + 1}Pos", (0.2, 0))]) for i in range(4)]
    return {"name": str(wid), "children": [
        base(),
        node("Cannonbarrel", (0, 0.42), components=[animator([loop_clip("Fire", 0.1, [
            {"path": "Sprite", "property": "position", "keys": [[0, [0.3, 0]], [0.03, [0.26, 0.01]], [0.1, [0.3, 0]]]}])])],
             children=[sprite("Sprite", art, (1.04, 0.84), (0.3, 0))] + tubes + [node("CannonbarrelPos", (0.8, 0))]),
    ]}


def weapon_60004():
    return {"name": "60004", "children": [
        base(),
        node("Barrel", (0, 0.22), components=[animator([loop_clip("Burn", 0.2, [
            {"path": "Sprite", "property": "scale", "keys": [[0, [1, 1, 1]], [0.1, [1.03, 0.96, 1]], [0.2, [1, 1, 1]]]}])])],
             children=[sprite("Sprite", "jet_60004", (1.0, 0.4), (0.5, 0)), node("BulletPos", (0.98, 0))]),
    ]}


def weapon_11001():
    # Its animator is on the weapon itself; the nozzle sways (Weapon_Drill_11001) and the drill
    # pulses with the 0.4 s hit rhythm of a burst.
    return {"name": "11001", "components": [animator([loop_clip("Drill", 0.4, [
        {"path": "Nozzle/Sprite", "property": "scale", "keys": [[0, [1, 1, 1]], [0.2, [1.06, 0.92, 1]], [0.4, [1, 1, 1]]]}])])],
            "children": [base(),
                         node("Nozzle", (0, 0.22), components=[{"type": "Weapon_Drill_11001"}],
                              children=[sprite("Sprite", "drill_11001", (0.92, 0.36), (0.46, 0))])]}


def weapon_60007():
    glow = node("Lighting", (0, 0.3), active=False, children=[
        sprite("Glow", "tesla_glow", (0.8, 0.8), (0, 0), WEAPON_ORDER + 2),
        node("Sparks", (0, 0), components=[emitter(sprite="Model/Weapon/Sprites/fx_spark", loop=True, rate=14, lifetime=[0.15, 0.3],
                                                   speed=[0.6, 1.4], size=[0.18, 0.0], colorStart="#DFF7FF",
                                                   colorEnd="#3FA9FF00", sortingOrder=WEAPON_ORDER + 3)])])
    return {"name": "60007", "children": [
        base(),
        node("Cannonbarrel", (0, 0.55), children=[sprite("Sprite", "tesla_60007", (0.7, 1.0), (0, 0)), glow]),
        node("Pos", (0, 0.85)),
    ]}


# ---- the projectiles ------------------------------------------------------------------------

def burst_effect(name, colour, count=14, size=0.35, speed=(1.5, 4.0), life=(0.2, 0.45), art="puff", active=False):
    return node(name, active=active, components=[emitter(sprite=f"Model/Weapon/Sprites/fx_{art}", burst=count, duration=0.1,
                                                        lifetime=list(life), speed=list(speed), size=[size, 0.0],
                                                        colorStart=colour, colorEnd=colour[:7] + "00")])


def bullet(name, art, size, collider, children=()):
    return {"name": name, "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "BoxCollider2D", "isTrigger": True, "size": list(collider)}],
            "children": [sprite("Sprite", art, size, (0, 0), BULLET_ORDER)] + list(children)}


BULLETS = {
    "Bullet_10009": bullet("Bullet_10009", "bullet_10009", (0.3, 0.16), (0.3, 0.16)),
    "Bullet_60001": bullet("Bullet_60001", "bullet_60001", (0.28, 0.12), (0.28, 0.12),
                           [burst_effect("HitEffect_60001", "#FFE27AFF", 10, 0.25)]),
    "Bullet_60002": bullet("Bullet_60002", "rocket_60002", (0.5, 0.22), (0.46, 0.18),
                           [burst_effect("HitEffect_60002", "#FF7A3DFF", 16, 0.4)]),
    "Bullet_60003": bullet("Bullet_60003", "shell_60003", (0.44, 0.26), (0.42, 0.24)),
    "Bullet_60005": bullet("Bullet_60005", "slug_60005", (0.6, 0.12), (0.6, 0.14),
                           [burst_effect("HitEffect_60005", "#9FE8FFFF", 14, 0.3, art="spark")]),
    "Bullet_60006": bullet("Bullet_60006", "rocket_60006", (0.5, 0.22), (0.46, 0.18)),
    "Bullet_70004": bullet("Bullet_70004", "shell_70004", (0.36, 0.36), (0.32, 0.32)),
}


# ---- the effects ----------------------------------------------------------------------------

def effect(name, components=None, children=None):
    e = {"name": name}
    if components:
        e["components"] = components
    if children:
        e["children"] = children
    return e


def puff(colour, **kw):
    base_kw = dict(burst=16, duration=0.1, lifetime=[0.2, 0.5], speed=[1.5, 4.0], size=[0.4, 0.0],
                   colorStart=colour, colorEnd=colour[:7] + "00")
    base_kw.update(kw)
    return emitter(**base_kw)


def bolt_line(name, colour, width, jitter):
    return node(name, components=[{"type": "BoltLine", "points": [[0, 0], [1, 0]], "color": colour, "width": width,
                                   "jitter": jitter, "segments": 9, "sortingOrder": EFFECT_ORDER + 2}])


EFFECTS = {
    "HitEffect_10009": effect("HitEffect_10009", [puff("#FFD23FFF", burst=10, size=0.3)]),
    "HitEffect_60003": effect("HitEffect_60003", [
        {"type": "HitEffect_60003"},
        {"type": "AudioSource", "clip": "Audio/Explode", "volume": 0.3},
        puff("#FF8A1FFF", burst=30, size=0.8, speed=[2.0, 6.0], lifetime=[0.3, 0.8])],
        [node("Smoke", components=[puff("#55505AFF", burst=14, size=1.0, speed=[0.5, 1.5], lifetime=[0.6, 1.2],
                                        gravity=-1.0)])]),
    "HitEffect_60006": effect("HitEffect_60006", [puff("#8A4FE0FF", burst=18, size=0.45)],
                              [node("Sparks", components=[puff("#C7FF5EFF", sprite="Model/Weapon/Sprites/fx_spark", burst=8, size=0.25)])]),
    "70004_Hit": effect("70004_Hit", [puff("#7DDC3AFF", sprite="Model/Weapon/Sprites/fx_bubble", burst=18, size=0.35,
                                           speed=[1.0, 3.0], lifetime=[0.3, 0.7])]),
    "70004_poison": effect("70004_poison", [{"type": "Buff_70004"},
                                            emitter(sprite="Model/Weapon/Sprites/fx_bubble", loop=True, rate=10, lifetime=[0.5, 1.0],
                                                    speed=[0.3, 0.9], angle=90, spread=60, size=[0.25, 0.05],
                                                    colorStart="#7DDC3ACC", colorEnd="#3A8A1A00", gravity=-0.5)]),
    "AttackEffect_60002": effect("AttackEffect_60002", [emitter(loop=True, rate=40, lifetime=[0.1, 0.25], speed=[0.5, 1.5],
                                                                angle=0, spread=70, size=[0.35, 0.0], colorStart="#FFB347FF",
                                                                colorEnd="#FF5A1F00")]),
    "AttackEffect_60006": effect("AttackEffect_60006", [emitter(loop=True, rate=40, lifetime=[0.1, 0.25], speed=[0.5, 1.5],
                                                                angle=0, spread=70, size=[0.35, 0.0], colorStart="#C7FF5EFF",
                                                                colorEnd="#2FA86B00")]),
    "AttackEffect_60005": effect("AttackEffect_60005", [puff("#9FE8FFFF", sprite="Model/Weapon/Sprites/fx_spark", burst=12, angle=0,
                                                             spread=50, size=0.3, lifetime=[0.1, 0.3])]),
    "HitEffect_60004": effect("HitEffect_60004", [emitter(loop=True, rate=90, maxParticles=96, lifetime=[0.25, 0.45],
                                                          speed=[6.0, 9.0], angle=0, spread=16, size=[0.25, 0.8],
                                                          colorStart="#FFE27AFF", colorEnd="#E2381F00")]),
    "60004Hit": effect("60004Hit", [emitter(loop=True, rate=30, lifetime=[0.3, 0.6], speed=[0.5, 1.8], angle=90, spread=80,
                                            size=[0.6, 0.1], colorStart="#FF8A1FDD", colorEnd="#55505A00")]),
    "30006_ATk": effect("30006_ATk", children=[bolt_line("Line", "#9FE8FF", 0.1, 0.28),
                                                bolt_line("Line (1)", "#E8D8FF", 0.05, 0.4)]),
    "30006_Hit": effect("30006_Hit", [puff("#DFF7FFFF", sprite="Model/Weapon/Sprites/fx_spark", burst=16, size=0.45,
                                           speed=[1.5, 4.5], lifetime=[0.15, 0.4])]),
}

WEAPONS = {
    "10009": weapon_10009(),
    "60001": barrel_gun(60001, "barrel_60001", (1.04, 0.28), 1.04, 0.575),
    "60003": weapon_60003(),
    "60005": barrel_gun(60005, "barrel_60005", (1.28, 0.28), 1.28, 1.325),
    "60002": launcher(60002, "launcher_pod"),
    "60006": launcher(60006, "launcher_pod_60006"),
    "60004": weapon_60004(),
    "11001": weapon_11001(),
    "60007": weapon_60007(),
}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(marked_svg(text, __file__) if path.endswith(".svg") else text)


def main():
    for name, art in ART.items():
        write(os.path.join(WEAPON_ART, name + ".svg"), art)
    for name, art in EFFECT_SPRITES.items():
        write(os.path.join(WEAPON_ART, name + ".svg"), art)
    for name, tree in list(WEAPONS.items()) + list(BULLETS.items()):
        write(os.path.join(WEAPON, name + ".prefab.json"), json.dumps(marked_tree(tree, __file__), indent=1) + "\n")
    for name, tree in EFFECTS.items():
        write(os.path.join(EFFECT, name + ".prefab.json"), json.dumps(marked_tree(tree, __file__), indent=1) + "\n")


if __name__ == "__main__":
    main()
