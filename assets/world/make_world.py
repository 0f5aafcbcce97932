#!/usr/bin/env python3
"""Writes the scenery templates of the two locations: the models (houses, trees, cacti, rocks,
lamp posts, guard rails ...), the road pieces that carry them and the far scenery.

Run: python3 assets/world/make_world.py. The layouts are drawn with fixed seeds, so the output
only changes when this file does. Units: the road is 100 wide (x -50..50), a car about 12.
"""
import json
import math
import os
import sys
import random

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)

# Where the files go: the assets folder itself, or the assets folder given on the command line
# (the check that the committed files are what this script writes uses a temporary one).
OUT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ASSETS

PIECE_LENGTH = 300.0   # every road piece is this long along z, centred on its origin
ROAD_HALF = 50.0       # the car's edge rule keeps it inside x -50..50
GROUND_HALF = 1600.0   # the ground reaches this far out to the sides


# ---------------------------------------------------------------- writing

def compact(v):
    return json.dumps(v, separators=(", ", ": "))


def dump(obj, indent=0):
    """JSON with one object per line inside `children` / `objects`, so the files read as lists."""
    pad = "  " * indent
    if isinstance(obj, dict):
        simple = {k: v for k, v in obj.items() if k not in ("children", "objects")}
        nested = [(k, obj[k]) for k in ("children", "objects") if k in obj]
        if not nested:
            return pad + compact(obj)
        head = compact(simple)[:-1] if simple else "{"
        out = pad + head + (", " if simple else "")
        parts = []
        for k, arr in nested:
            inner = ",\n".join(dump(c, indent + 1) for c in arr)
            parts.append('"%s": [\n%s\n%s]' % (k, inner, pad))
        return out + ", ".join(parts) + "}"
    return pad + compact(obj)


def write(rel, obj):
    path = os.path.join(OUT, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dump(obj) + "\n")


def r2(v):
    return [round(x, 2) for x in v]


# ---------------------------------------------------------------- building blocks

def mat(color, tex=None, uv=None, lit=True, transparent=False, emission=None):
    m = {"color": r2(color)}
    if tex:
        m["texture"] = "world/textures/" + tex
    if uv:
        m["uvScale"] = r2(uv)
    if not lit:
        m["lit"] = False
    if transparent:
        m["transparent"] = True
    if emission:
        m["emission"] = r2(emission)
    return m


def part(name, mesh, pos, scale, m, rot=None, segments=None, tag=None, active=None):
    o = {"name": name, "position": r2(pos)}
    if rot:
        o["rotation"] = r2(rot)
    o["scale"] = r2(scale)
    c = {"type": "MeshRenderer", "mesh": mesh, "materials": [m]}
    if segments:
        c["segments"] = segments
    o["components"] = [c]
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    return o


def group(name, children, pos=(0, 0, 0), rot=None, scale=None, tag=None, components=None, active=None):
    o = {"name": name, "position": r2(pos)}
    if rot:
        o["rotation"] = r2(rot)
    if scale:
        o["scale"] = r2(scale)
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    o["children"] = children
    return o


def use(template, name, pos, rot=None, scale=None, overrides=None):
    o = {"template": template, "name": name, "position": r2(pos)}
    if rot:
        o["rotation"] = r2(rot)
    if scale:
        o["scale"] = r2(scale)
    if overrides:
        o["overrides"] = overrides
    return o


def point_light(name, pos, color, intensity, rng, tag="night_only"):
    return {"name": name, "tag": tag, "position": r2(pos),
            "components": [{"type": "Light", "lightType": "point", "color": r2(color), "intensity": intensity,
                            "range": rng}]}


# ---------------------------------------------------------------- shared materials

GLASS = mat([0.16, 0.2, 0.26])
WINDOW_GLOW = mat([1.0, 0.82, 0.5], lit=False, emission=[0.9, 0.7, 0.35])
LAMP_HEAD = mat([1.0, 0.92, 0.7], lit=False, emission=[1.0, 0.85, 0.55])
METAL = mat([0.55, 0.57, 0.6])
DARK_METAL = mat([0.22, 0.23, 0.25])
WHITE_PAINT = mat([0.92, 0.92, 0.9])
CONCRETE = mat([1, 1, 1], "concrete", [1, 6])
BARK = mat([1, 1, 1], "bark", [1, 2])
TYRE = mat([0.08, 0.08, 0.09])
HEADLIGHT = mat([1.0, 0.97, 0.85], lit=False, emission=[1.0, 0.95, 0.8])
TAILLIGHT = mat([0.9, 0.08, 0.05], lit=False, emission=[0.8, 0.05, 0.02])


# ---------------------------------------------------------------- suburb models

def gable_house(name, wall, roof, w=70.0, d=60.0, h=34.0, roof_h=22.0):
    """Front faces local -z. Ridge along z; two wedges meet at the ridge."""
    over = 4.0
    kids = [
        part("walls", "box", (0, h / 2, 0), (w, h, d), wall),
        part("roof_l", "wedge", (-(w + over) / 4, h + roof_h / 2, 0), (d + over, roof_h, (w + over) / 2), roof, rot=(0, -90, 0)),
        part("roof_r", "wedge", ((w + over) / 4, h + roof_h / 2, 0), (d + over, roof_h, (w + over) / 2), roof, rot=(0, 90, 0)),
        part("chimney", "box", (w * 0.25, h + roof_h * 0.8, d * 0.2), (6, 16, 6), mat([0.55, 0.3, 0.22], "brick", [1, 1])),
        part("door", "box", (-w * 0.15, 9.5, -d / 2 - 0.3), (9, 19, 0.8), mat([0.35, 0.2, 0.12])),
        part("step", "box", (-w * 0.15, 0.8, -d / 2 - 3), (14, 1.6, 6), CONCRETE),
    ]
    windows = [(-w * 0.36, 13), (w * 0.12, 13), (w * 0.34, 13), (-w * 0.36, 26), (w * 0.22, 26)]
    for i, (x, y) in enumerate(windows):
        kids.append(part("window%d" % i, "box", (x, y, -d / 2 - 0.3), (10, 8, 0.6), GLASS))
    glow = [part("glow%d" % i, "box", (x, y, -d / 2 - 0.75), (9, 7, 0.3), WINDOW_GLOW)
            for i, (x, y) in enumerate(windows) if i % 2 == 0]
    kids.append(group("lit_windows", glow, tag="night_only"))
    kids.append(point_light("porch_light", (-w * 0.15, 22, -d / 2 - 8), [1.0, 0.8, 0.5], 1.2, 45))
    return {"name": name, "children": kids}


def flat_house(name, wall, trim):
    w, d, h = 84.0, 58.0, 46.0
    kids = [
        part("walls", "box", (0, h / 2, 0), (w, h, d), wall),
        part("roof", "box", (0, h + 1.5, 0), (w + 4, 3, d + 4), trim),
        part("garage", "box", (w / 2 + 18, 13, 4), (36, 26, d - 8), wall),
        part("garage_roof", "box", (w / 2 + 18, 27, 4), (38, 2, d - 4), trim),
        part("garage_door", "box", (w / 2 + 18, 10, -d / 2 + 3.7), (28, 20, 0.8), mat([0.8, 0.8, 0.78])),
        part("door", "box", (-w * 0.3, 10, -d / 2 - 0.3), (9, 20, 0.8), mat([0.2, 0.22, 0.25])),
    ]
    windows = [(-w * 0.05, 12, 22), (w * 0.3, 12, 14), (-w * 0.3, 33, 16), (w * 0.1, 33, 30)]
    for i, (x, y, ww) in enumerate(windows):
        kids.append(part("window%d" % i, "box", (x, y, -d / 2 - 0.3), (ww, 9, 0.6), GLASS))
    glow = [part("glow%d" % i, "box", (x, y, -d / 2 - 0.75), (ww - 1, 8, 0.3), WINDOW_GLOW)
            for i, (x, y, ww) in enumerate(windows) if i != 1]
    kids.append(group("lit_windows", glow, tag="night_only"))
    return {"name": name, "children": kids}


def round_tree(name, leaves, size=1.0):
    s = size
    return {"name": name, "children": [
        part("trunk", "cylinder", (0, 12 * s, 0), (4 * s, 24 * s, 4 * s), BARK, segments=7),
        part("crown", "sphere", (0, 36 * s, 0), (34 * s, 30 * s, 34 * s), leaves, segments=10),
        part("crown_top", "sphere", (3 * s, 50 * s, -2 * s), (22 * s, 20 * s, 22 * s), leaves, segments=8),
    ]}


def tall_tree(name, leaves, size=1.0):
    s = size
    return {"name": name, "children": [
        part("trunk", "cylinder", (0, 10 * s, 0), (3.4 * s, 20 * s, 3.4 * s), BARK, segments=6),
        part("crown_low", "sphere", (0, 28 * s, 0), (26 * s, 24 * s, 26 * s), leaves, segments=9),
        part("crown_mid", "sphere", (0, 44 * s, 0), (19 * s, 22 * s, 19 * s), leaves, segments=8),
        part("crown_top", "sphere", (0, 58 * s, 0), (10 * s, 16 * s, 10 * s), leaves, segments=7),
    ]}


def picket_fence(name, length=100.0):
    """Runs along z, centred; pickets every 5 units."""
    kids = [part("rail_low", "box", (0, 3.5, 0), (0.8, 1.2, length), WHITE_PAINT),
            part("rail_high", "box", (0, 7.5, 0), (0.8, 1.2, length), WHITE_PAINT)]
    n = int(length / 5)
    for i in range(n):
        z = -length / 2 + 2.5 + i * 5
        kids.append(part("picket%d" % i, "box", (0.6, 5, z), (0.5, 10, 2.2), WHITE_PAINT))
    return {"name": name, "children": kids}


def lamp_post(name):
    """Stands on the right of the road; the arm reaches towards -x (over the road)."""
    return {"name": name, "children": [
        part("base", "cylinder", (0, 2, 0), (3, 4, 3), DARK_METAL, segments=8),
        part("pole", "cylinder", (0, 32, 0), (1.6, 62, 1.6), DARK_METAL, segments=8),
        part("arm", "box", (-8, 62, 0), (16, 1.2, 1.2), DARK_METAL),
        part("head", "box", (-15.5, 61, 0), (7, 1.8, 3.2), LAMP_HEAD),
        point_light("lamp_light", (-16, 56, 0), [1.0, 0.82, 0.55], 2.2, 95),
    ]}


def mailbox(name):
    return {"name": name, "children": [
        part("post", "box", (0, 4, 0), (0.8, 8, 0.8), mat([0.4, 0.3, 0.2])),
        part("box", "box", (0, 8.5, 0), (2.4, 2.4, 4), mat([0.2, 0.25, 0.5])),
    ]}


def hedge(name, length):
    return {"name": name, "children": [
        part("leaves", "box", (0, 5, 0), (7, 10, length), mat([0.8, 0.9, 0.8], "foliage", [length / 20, 1]))]}


def bench(name):
    wood = mat([0.55, 0.38, 0.22])
    return {"name": name, "children": [
        part("seat", "box", (0, 3.2, 0), (4, 0.6, 12), wood),
        part("back", "box", (1.8, 5.5, 0), (0.6, 4, 12), wood),
        part("leg_a", "box", (0, 1.5, -5), (3.5, 3, 0.6), DARK_METAL),
        part("leg_b", "box", (0, 1.5, 5), (3.5, 3, 0.6), DARK_METAL),
    ]}


def shop(name, wall, sign_color, awning):
    w, d, h = 120.0, 70.0, 36.0
    sign = mat(sign_color, lit=False, emission=[c * 0.9 for c in sign_color])
    kids = [
        part("walls", "box", (0, h / 2, 0), (w, h, d), wall),
        part("parapet", "box", (0, h + 2, 0), (w + 2, 4, d + 2), mat([0.5, 0.5, 0.52])),
        part("shop_window", "box", (-15, 11, -d / 2 - 0.3), (70, 16, 0.6), GLASS),
        part("door", "box", (36, 10, -d / 2 - 0.3), (12, 20, 0.8), GLASS),
        part("awning", "wedge", (-15, 22, -d / 2 - 4), (74, 3, 8), awning),
        part("sign", "box", (0, 30, -d / 2 - 0.6), (64, 7, 1), sign),
        group("lit_windows", [part("glow", "box", (-15, 11, -d / 2 - 0.75), (68, 14, 0.3), WINDOW_GLOW)],
              tag="night_only"),
    ]
    return {"name": name, "children": kids}


def gas_station(name):
    roof = mat([0.9, 0.9, 0.92])
    stripe = mat([0.85, 0.15, 0.12], lit=False, emission=[0.6, 0.08, 0.05])
    kids = [part("canopy", "box", (0, 34, 0), (90, 4, 60), roof),
            part("canopy_band", "box", (0, 34, -30.3), (90, 3, 0.6), stripe)]
    for i, (x, z) in enumerate([(-35, -22), (35, -22), (-35, 22), (35, 22)]):
        kids.append(part("pillar%d" % i, "box", (x, 16, z), (3, 32, 3), roof))
    for i, x in enumerate((-15, 15)):
        kids.append(part("pump%d" % i, "box", (x, 5, 0), (5, 10, 8), mat([0.2, 0.45, 0.75])))
    kids.append(part("kiosk", "box", (0, 14, 60), (70, 28, 40), mat([0.85, 0.85, 0.82])))
    kids.append(group("canopy_lights", [part("glow", "box", (0, 31.8, 0), (80, 0.4, 50), LAMP_HEAD),
                                        point_light("light", (0, 28, 0), [1, 0.95, 0.9], 2.0, 90)], tag="night_only"))
    return {"name": name, "children": kids}


def parked_car(name, body):
    """Front faces local +z. Headlights and tail lights shine at night."""
    kids = [
        part("body", "box", (0, 4.5, 0), (12, 5, 26), body),
        part("cabin", "box", (0, 9, -1.5), (10.5, 4.5, 13), mat([0.12, 0.14, 0.18])),
        part("roof", "box", (0, 11.4, -1.5), (10.6, 0.6, 12), body),
    ]
    for i, (x, z) in enumerate([(-5.6, 8.5), (5.6, 8.5), (-5.6, -8.5), (5.6, -8.5)]):
        kids.append(part("wheel%d" % i, "cylinder", (x, 2.4, z), (4.8, 1.6, 4.8), TYRE, rot=(0, 0, 90), segments=10))
    lights = [part("head_l", "box", (-4, 5, 13.1), (2.6, 1.4, 0.4), HEADLIGHT),
              part("head_r", "box", (4, 5, 13.1), (2.6, 1.4, 0.4), HEADLIGHT),
              part("tail_l", "box", (-4.3, 5.2, -13.1), (2.2, 1.2, 0.4), TAILLIGHT),
              part("tail_r", "box", (4.3, 5.2, -13.1), (2.2, 1.2, 0.4), TAILLIGHT)]
    kids += lights
    kids.append({"name": "beam", "position": [0, 5, 16], "components": [
        {"type": "Light", "lightType": "spot", "color": [1, 0.95, 0.85], "intensity": 2.0, "range": 90,
         "spotAngle": 50}]})
    return {"name": name, "children": kids}


# ---------------------------------------------------------------- desert models

def saguaro(name, size=1.0):
    s = size
    skin = mat([1, 1, 1], "cactus", [2, 2])
    kids = [part("trunk", "cylinder", (0, 22 * s, 0), (5 * s, 44 * s, 5 * s), skin, segments=9),
            part("top", "sphere", (0, 44 * s, 0), (5 * s, 5 * s, 5 * s), skin, segments=8)]
    for i, (side, y, up) in enumerate([(-1, 18, 14), (1, 26, 11)]):
        x = side * 6 * s
        kids.append(part("arm%d_out" % i, "cylinder", (x * 0.6, y * s, 0), (3.6 * s, 7 * s, 3.6 * s), skin,
                         rot=(0, 0, 90), segments=8))
        kids.append(part("arm%d_up" % i, "cylinder", (x, (y + up / 2) * s, 0), (3.6 * s, up * s, 3.6 * s), skin,
                         segments=8))
        kids.append(part("arm%d_top" % i, "sphere", (x, (y + up) * s, 0), (3.6 * s, 3.6 * s, 3.6 * s), skin,
                         segments=7))
    return {"name": name, "children": kids}


def barrel_cactus(name):
    skin = mat([1, 1, 1], "cactus", [2, 1])
    return {"name": name, "children": [
        part("body", "sphere", (0, 3.5, 0), (7, 8, 7), skin, segments=9),
        part("flower", "sphere", (0, 7.6, 0), (2.2, 1.2, 2.2), mat([0.95, 0.35, 0.45]), segments=6)]}


def rock_pile(name, seed, scale=1.0):
    rnd = random.Random(seed)
    stone = mat([1, 1, 1], "rock", [1, 1])
    kids = []
    for i in range(rnd.randint(2, 4)):
        s = rnd.uniform(6, 16) * scale
        kids.append(part("stone%d" % i, "sphere", (rnd.uniform(-10, 10) * scale, s * 0.25, rnd.uniform(-10, 10) * scale),
                         (s * rnd.uniform(1, 1.6), s * rnd.uniform(0.6, 1.0), s * rnd.uniform(0.9, 1.4)), stone,
                         rot=(rnd.uniform(-10, 10), rnd.uniform(0, 360), rnd.uniform(-10, 10)), segments=7))
    return {"name": name, "children": kids}


def guard_rail(name, length=100.0):
    """Along z, centred; a post every 20 units."""
    kids = [part("beam", "box", (0, 5, 0), (0.8, 2.4, length), METAL)]
    for i in range(int(length / 20)):
        kids.append(part("post%d" % i, "box", (0.9, 3, -length / 2 + 10 + i * 20), (1.0, 6, 1.0), DARK_METAL))
    return {"name": name, "children": kids}


def telegraph_pole(name):
    wood = mat([0.42, 0.32, 0.22])
    return {"name": name, "children": [
        part("pole", "cylinder", (0, 35, 0), (1.8, 70, 1.8), wood, segments=6),
        part("crossbar", "box", (0, 64, 0), (22, 1.2, 1.2), wood),
        part("insulator_a", "cylinder", (-9, 65.5, 0), (0.8, 1.8, 0.8), WHITE_PAINT, segments=5),
        part("insulator_b", "cylinder", (9, 65.5, 0), (0.8, 1.8, 0.8), WHITE_PAINT, segments=5),
    ]}


def billboard(name, color):
    face = mat(color)
    return {"name": name, "children": [
        part("leg_a", "box", (-18, 14, 0), (1.6, 28, 1.6), DARK_METAL),
        part("leg_b", "box", (18, 14, 0), (1.6, 28, 1.6), DARK_METAL),
        part("board", "box", (0, 34, 0), (54, 22, 1.2), face),
        part("stripe", "box", (0, 30, -0.7), (46, 4, 0.2), WHITE_PAINT),
        group("lamps", [part("lamp", "box", (0, 46, -2), (40, 1, 1), LAMP_HEAD),
                        point_light("light", (0, 46, -10), [1, 0.95, 0.85], 1.6, 50)], tag="night_only"),
    ]}


def dead_tree(name):
    wood = mat([0.45, 0.38, 0.3])
    return {"name": name, "children": [
        part("trunk", "cylinder", (0, 10, 0), (2.4, 20, 2.4), wood, segments=6),
        part("branch_a", "cylinder", (-4, 22, 0), (1.4, 12, 1.4), wood, rot=(0, 0, 35), segments=5),
        part("branch_b", "cylinder", (3.5, 25, 1), (1.2, 10, 1.2), wood, rot=(10, 0, -30), segments=5),
    ]}


def adobe_hut(name):
    wall = mat([0.85, 0.65, 0.45])
    return {"name": name, "children": [
        part("walls", "box", (0, 14, 0), (46, 28, 40), wall),
        part("roof", "box", (0, 29, 0), (50, 2.4, 44), mat([0.6, 0.45, 0.32])),
        part("door", "box", (0, 9, -20.3), (8, 18, 0.6), mat([0.3, 0.2, 0.14])),
        part("window", "box", (13, 16, -20.3), (8, 7, 0.6), GLASS),
        group("lit_windows", [part("glow", "box", (13, 16, -20.8), (7, 6, 0.3), WINDOW_GLOW)], tag="night_only"),
        part("beam_a", "cylinder", (-14, 26, -21), (1.2, 8, 1.2), mat([0.4, 0.28, 0.18]), rot=(90, 0, 0), segments=5),
        part("beam_b", "cylinder", (0, 26, -21), (1.2, 8, 1.2), mat([0.4, 0.28, 0.18]), rot=(90, 0, 0), segments=5),
    ]}


# ---------------------------------------------------------------- road pieces

def road_surface(tex):
    return part("road", "plane", (0, 0, 0), (ROAD_HALF * 2, 1, PIECE_LENGTH), mat([1, 1, 1], tex, [1, PIECE_LENGTH / 100]))


NEAR_GROUND = 400.0  # textured ground reaches this far from the road centre; plain colour beyond


def ground(tex, mean_color, uv_per_100=1.0):
    """The land on both sides of the road: textured near the road, where the eye sees its grain,
    one plain colour (the texture's average) out to the horizon, where fog and distance hide it."""
    kids = []
    near_w = NEAR_GROUND - ROAD_HALF
    far_w = GROUND_HALF - NEAR_GROUND
    for sx in (-1, 1):
        n = "l" if sx < 0 else "r"
        kids.append(part("ground_" + n, "plane", (sx * (ROAD_HALF + near_w / 2), -0.4, 0), (near_w, 1, PIECE_LENGTH),
                         mat([1, 1, 1], tex, [near_w / 100 * uv_per_100, PIECE_LENGTH / 100 * uv_per_100])))
        kids.append(part("ground_far_" + n, "plane", (sx * (NEAR_GROUND + far_w / 2), -0.4, 0), (far_w, 1, PIECE_LENGTH),
                         mat(mean_color)))
    return kids


def place(template, name, x, z, yaw=0.0, scale=None, overrides=None, y=0.0):
    return use(template, name, (x, y, z), rot=(0, yaw, 0) if yaw else None, scale=scale, overrides=overrides)


def facing_road(x):
    """Yaw that turns a model whose front is local -z towards the road from side x."""
    return -90.0 if x < 0 else 90.0


def wall_override(color, tex="siding", uv=(3, 1.5)):
    return {"walls/MeshRenderer.materials": [mat(color, tex, uv)]}


SUBURB_WALLS = [[0.95, 0.9, 0.78], [0.78, 0.86, 0.92], [0.94, 0.94, 0.92], [0.92, 0.82, 0.66], [0.8, 0.88, 0.78],
                [0.9, 0.75, 0.72]]
SUBURB_ROOFS = [[0.45, 0.2, 0.16], [0.3, 0.32, 0.36], [0.36, 0.26, 0.2], [0.25, 0.3, 0.25]]


def suburb_edges():
    kids = []
    for sx in (-1, 1):
        n = "l" if sx < 0 else "r"
        kids.append(part("curb_" + n, "box", (sx * 51.2, 0.5, 0), (2.4, 1.2, PIECE_LENGTH), mat([0.75, 0.75, 0.72])))
        kids.append(part("sidewalk_" + n, "box", (sx * 61, 0.35, 0), (17.5, 0.9, PIECE_LENGTH), CONCRETE))
        kids.append(part("verge_" + n, "plane", (sx * 85, 0.05, 0), (30, 1, PIECE_LENGTH), mat([0.85, 1, 0.85], "grass", [0.5, 3])))
    return kids


def suburb_piece(kind, seed):
    rnd = random.Random(seed)
    kids = [road_surface("road_suburb")] + ground("grass", [0.31, 0.46, 0.18], 0.6) + suburb_edges()
    # street lamps on both sides, staggered
    for i, (sx, z) in enumerate([(1, -75), (-1, 75)]):
        kids.append(place("world/suburb/lamp_post", "lamp%d" % i, sx * 56, z, yaw=0 if sx > 0 else 180))
    if kind == "houses":
        for sx in (-1, 1):
            n = "l" if sx < 0 else "r"
            zs = [-100, 0, 100]
            rnd.shuffle(zs)
            for k, z in enumerate(zs):
                x = sx * rnd.uniform(150, 175)
                if rnd.random() < 0.6:
                    tpl = "world/suburb/house_gable"
                    ov = wall_override(rnd.choice(SUBURB_WALLS))
                    roof = mat(rnd.choice(SUBURB_ROOFS), "shingles", [2, 2])
                    ov["roof_l/MeshRenderer.materials"] = [roof]
                    ov["roof_r/MeshRenderer.materials"] = [roof]
                else:
                    tpl = "world/suburb/house_flat"
                    ov = wall_override(rnd.choice(SUBURB_WALLS), "brick" if rnd.random() < 0.4 else "siding", (3, 2))
                kids.append(place(tpl, "house_%s%d" % (n, k), x, z + rnd.uniform(-10, 10), yaw=facing_road(x), overrides=ov))
                # driveway and mailbox
                kids.append(part("drive_%s%d" % (n, k), "plane", (sx * 100, 0.12, z + 22), (60, 1, 16), CONCRETE))
                kids.append(place("world/suburb/mailbox", "mail_%s%d" % (n, k), sx * 74, z + 34))
            kids.append(place("world/suburb/picket_fence", "fence_%s" % n, sx * 112, -115, scale=None))
            kids.append(place("world/suburb/hedge_60", "hedge_%s" % n, sx * 112, 60))
            for t in range(4):
                z = -140 + t * 85 + rnd.uniform(-15, 15)
                tpl = "world/suburb/tree_round" if rnd.random() < 0.6 else "world/suburb/tree_tall"
                kids.append(place(tpl, "tree_%s%d" % (n, t), sx * rnd.uniform(85, 100), z, yaw=rnd.uniform(0, 360)))
            for t in range(3):
                kids.append(place("world/suburb/tree_round", "back_tree_%s%d" % (n, t), sx * rnd.uniform(230, 320),
                                  -120 + t * 110 + rnd.uniform(-20, 20), yaw=rnd.uniform(0, 360), scale=[1.4, 1.4, 1.4]))
    elif kind == "park":
        for sx in (-1, 1):
            n = "l" if sx < 0 else "r"
            for t in range(9):
                z = -140 + t * 35 + rnd.uniform(-8, 8)
                x = sx * rnd.uniform(90, 300)
                tpl = "world/suburb/tree_round" if rnd.random() < 0.5 else "world/suburb/tree_tall"
                s = rnd.uniform(0.9, 1.5)
                kids.append(place(tpl, "tree_%s%d" % (n, t), x, z, yaw=rnd.uniform(0, 360), scale=[s, s, s]))
            kids.append(place("world/suburb/bench", "bench_%s" % n, sx * 78, rnd.uniform(-60, 60), yaw=0 if sx > 0 else 180))
            kids.append(part("path_%s" % n, "plane", (sx * 140, 0.1, 0), (10, 1, PIECE_LENGTH), mat([0.75, 0.68, 0.55], "gravel", [0.2, 6])))
        # Hills, dunes and the pond stand with their middle under the ground: domes, whose
        # hidden lower half is never drawn.
        kids.append(part("pond", "dome", (-210, -1.2, rnd.uniform(-50, 50)), (150, 2.6, 110), mat([1, 1, 1], "water", [2, 2]), segments=16))
    elif kind == "shops":
        for sx in (-1, 1):
            n = "l" if sx < 0 else "r"
            kids.append(part("lot_%s" % n, "plane", (sx * 120, 0.1, 0), (70, 1, PIECE_LENGTH), mat([0.55, 0.55, 0.56], "road_suburb", [0.7, 3])))
            if rnd.random() < 0.35:
                kids.append(place("world/suburb/gas_station", "station_%s" % n, sx * 150, rnd.uniform(-40, 0), yaw=facing_road(sx)))
            else:
                for k, z in enumerate((-80, 70)):
                    wall = rnd.choice([[0.85, 0.82, 0.76], [0.7, 0.72, 0.75], [0.8, 0.7, 0.6]])
                    sign = rnd.choice([[0.95, 0.3, 0.2], [0.2, 0.6, 0.95], [0.95, 0.8, 0.2], [0.3, 0.85, 0.4]])
                    ov = {"walls/MeshRenderer.materials": [mat(wall, "brick" if k else "concrete", [4, 2])],
                          "sign/MeshRenderer.materials": [mat(sign, lit=False, emission=[c * 0.8 for c in sign])]}
                    kids.append(place("world/suburb/shop", "shop_%s%d" % (n, k), sx * 200, z, yaw=facing_road(sx), overrides=ov))
            for t in range(2):
                kids.append(place("world/suburb/tree_tall", "tree_%s%d" % (n, t), sx * 80, -110 + t * 220, yaw=rnd.uniform(0, 360)))
    return {"name": "piece_" + kind, "children": kids}


def desert_edges():
    kids = []
    for sx in (-1, 1):
        n = "l" if sx < 0 else "r"
        kids.append(part("shoulder_" + n, "plane", (sx * 57, 0.04, 0), (14, 1, PIECE_LENGTH), mat([1, 1, 1], "gravel", [0.3, 6])))
        for k in range(3):
            kids.append(place("world/desert/guard_rail", "rail_%s%d" % (n, k), sx * 53, -100 + k * 100, yaw=0 if sx > 0 else 180))
    return kids


def desert_piece(kind, seed):
    rnd = random.Random(seed)
    kids = [road_surface("road_desert")] + ground("sand", [0.84, 0.7, 0.5], 0.5) + desert_edges()
    if kind == "dunes":
        for sx in (-1, 1):
            n = "l" if sx < 0 else "r"
            for k in range(3):
                kids.append(part("dune_%s%d" % (n, k), "dome", (sx * rnd.uniform(200, 700), -18, -120 + k * 120 + rnd.uniform(-30, 30)),
                                 (rnd.uniform(260, 420), rnd.uniform(45, 80), rnd.uniform(180, 260)), mat([0.98, 0.92, 0.85], "sand", [3, 2]),
                                 rot=(0, rnd.uniform(0, 180), 0), segments=16))
            for k in range(4):
                kids.append(place("world/desert/saguaro", "cactus_%s%d" % (n, k), sx * rnd.uniform(75, 180), rnd.uniform(-145, 145),
                                  yaw=rnd.uniform(0, 360), scale=[s := rnd.uniform(0.8, 1.5)] * 3))
            for k in range(3):
                kids.append(place("world/desert/barrel_cactus", "barrel_%s%d" % (n, k), sx * rnd.uniform(66, 120), rnd.uniform(-145, 145)))
            kids.append(place("world/desert/rocks_%d" % rnd.randint(0, 2), "rocks_%s" % n, sx * rnd.uniform(90, 160), rnd.uniform(-120, 120),
                              yaw=rnd.uniform(0, 360)))
    elif kind == "canyon":
        for sx in (-1, 1):
            n = "l" if sx < 0 else "r"
            for k in range(3):
                h = rnd.uniform(90, 170)
                kids.append(part("cliff_%s%d" % (n, k), "cylinder", (sx * rnd.uniform(240, 330), h / 2 - 2, -100 + k * 100 + rnd.uniform(-20, 20)),
                                 (rnd.uniform(150, 220), h, rnd.uniform(130, 170)), mat([1, 1, 1], "strata", [2, 1.5]),
                                 rot=(0, rnd.uniform(0, 60), 0), segments=7))
            for k in range(3):
                kids.append(place("world/desert/rocks_%d" % rnd.randint(0, 2), "boulders_%s%d" % (n, k), sx * rnd.uniform(80, 170),
                                  -120 + k * 110, yaw=rnd.uniform(0, 360), scale=[s := rnd.uniform(1.0, 2.2)] * 3))
            kids.append(place("world/desert/dead_tree", "dead_%s" % n, sx * rnd.uniform(70, 110), rnd.uniform(-100, 100), yaw=rnd.uniform(0, 360)))
    elif kind == "roadside":
        for sx in (-1, 1):
            n = "l" if sx < 0 else "r"
            kids.append(place("world/desert/telegraph_pole", "pole_%s0" % n, sx * 72, -100))
            kids.append(place("world/desert/telegraph_pole", "pole_%s1" % n, sx * 72, 50))
            for k in range(5):
                kids.append(place("world/desert/saguaro" if k % 2 else "world/desert/barrel_cactus", "cactus_%s%d" % (n, k),
                                  sx * rnd.uniform(85, 260), rnd.uniform(-145, 145), yaw=rnd.uniform(0, 360)))
            if rnd.random() < 0.5:
                kids.append(place("world/desert/billboard", "billboard_%s" % n, sx * 110, rnd.uniform(-60, 60), yaw=facing_road(sx),
                                  overrides={"board/MeshRenderer.materials": [mat(rnd.choice([[0.9, 0.3, 0.15], [0.15, 0.45, 0.8], [0.95, 0.75, 0.2]]))]}))
            else:
                kids.append(place("world/desert/adobe_hut", "hut_%s" % n, sx * rnd.uniform(150, 200), rnd.uniform(-60, 60), yaw=facing_road(sx)))
            kids.append(part("mesa_%s" % n, "cylinder", (sx * rnd.uniform(500, 800), 50, rnd.uniform(-100, 100)),
                             (rnd.uniform(260, 380), 110, rnd.uniform(200, 280)), mat([1, 1, 1], "strata", [3, 1]),
                             rot=(0, rnd.uniform(0, 60), 0), segments=8))
    return {"name": "piece_" + kind, "children": kids}


# ---------------------------------------------------------------- far scenery (follows the camera)

def far_suburb():
    rnd = random.Random(500)
    kids = []
    hills = mat([0.6, 0.75, 0.55], "foliage", [6, 2])
    for i in range(10):
        sx = -1 if i % 2 == 0 else 1
        kids.append(part("hill%d" % i, "dome", (sx * rnd.uniform(500, 1300), -30, rnd.uniform(-300, 300)),
                         (rnd.uniform(500, 900), rnd.uniform(140, 260), rnd.uniform(300, 500)), hills, segments=16))
    # a town on the horizon: tall blocks with lit windows at night
    for i in range(8):
        x = rnd.uniform(-900, 900)
        if abs(x) < 150:
            x = 150 if x > 0 else -150
        h = rnd.uniform(120, 320)
        z = rnd.uniform(200, 400)
        kids.append(part("tower%d" % i, "box", (x, h / 2, z), (rnd.uniform(60, 110), h, 70),
                         mat([0.62, 0.65, 0.7], "concrete", [2, 6])))
        kids.append(part("tower_glow%d" % i, "box", (x, h * 0.55, z - 35.6), (40, h * 0.7, 1),
                         mat([1, 0.85, 0.55], lit=False, emission=[0.5, 0.4, 0.25]), tag="night_only"))
    return {"name": "far_scenery", "components": [{"type": "HorizonFollower", "distanceAhead": 1150}], "children": kids}


def far_desert():
    rnd = random.Random(600)
    kids = []
    rock = mat([1, 1, 1], "strata", [4, 1])
    for i in range(12):
        sx = -1 if i % 2 == 0 else 1
        h = rnd.uniform(120, 260)
        kids.append(part("mesa%d" % i, "cylinder", (sx * rnd.uniform(350, 1400), h / 2 - 5, rnd.uniform(-250, 350)),
                         (rnd.uniform(250, 600), h, rnd.uniform(200, 400)), rock, rot=(0, rnd.uniform(0, 90), 0), segments=7))
    for i in range(6):
        kids.append(part("butte%d" % i, "cylinder", (rnd.uniform(-700, 700), 70, rnd.uniform(300, 450)),
                         (rnd.uniform(60, 120), rnd.uniform(120, 200), rnd.uniform(60, 110)), rock, segments=6))
    return {"name": "far_scenery", "components": [{"type": "HorizonFollower", "distanceAhead": 1150}], "children": kids}


# ---------------------------------------------------------------- the location's road, as it goes into a scene

SETS = {
    "suburb": [("houses", 2), ("park", 1), ("shops", 1)],
    "desert": [("dunes", 2), ("canyon", 1), ("roadside", 1)],
}
PIECES_PER_SET = 7


def write_location(loc, piece_fn):
    variants = 3
    for kind, _ in SETS[loc]:
        for v in range(variants):
            write("world/%s/pieces/%s_%d" % (loc, kind, v), piece_fn(kind, sum(map(ord, loc + kind)) * 10 + v))


def main():
    S, D = "world/suburb/", "world/desert/"
    write(S + "house_gable", gable_house("house_gable", mat([0.95, 0.9, 0.78], "siding", [3, 1.5]), mat(SUBURB_ROOFS[0], "shingles", [2, 2])))
    write(S + "house_flat", flat_house("house_flat", mat([0.94, 0.94, 0.92], "siding", [3, 2]), mat([0.35, 0.36, 0.38])))
    write(S + "tree_round", round_tree("tree_round", mat([1, 1, 1], "foliage", [2, 2])))
    write(S + "tree_tall", tall_tree("tree_tall", mat([0.85, 0.95, 0.85], "foliage", [2, 2])))
    write(S + "picket_fence", picket_fence("picket_fence", 100))
    write(S + "hedge_60", hedge("hedge", 60))
    write(S + "lamp_post", lamp_post("lamp_post"))
    write(S + "mailbox", mailbox("mailbox"))
    write(S + "bench", bench("bench"))
    write(S + "shop", shop("shop", mat([0.85, 0.82, 0.76], "concrete", [4, 2]), [0.95, 0.3, 0.2], mat([0.75, 0.15, 0.12])))
    write(S + "gas_station", gas_station("gas_station"))
    write(S + "far_scenery", far_suburb())
    write(D + "saguaro", saguaro("saguaro"))
    write(D + "barrel_cactus", barrel_cactus("barrel_cactus"))
    for i in range(3):
        write(D + "rocks_%d" % i, rock_pile("rocks", 700 + i))
    write(D + "guard_rail", guard_rail("guard_rail", 100))
    write(D + "telegraph_pole", telegraph_pole("telegraph_pole"))
    write(D + "billboard", billboard("billboard", [0.9, 0.3, 0.15]))
    write(D + "dead_tree", dead_tree("dead_tree"))
    write(D + "adobe_hut", adobe_hut("adobe_hut"))
    write(D + "far_scenery", far_desert())
    night_colors = [[0.7, 0.1, 0.1], [0.15, 0.25, 0.55], [0.85, 0.85, 0.82], [0.2, 0.2, 0.22]]
    for i, c in enumerate(night_colors):
        write("world/common/parked_car_%d" % i, parked_car("parked_car", mat(c)))
    write_location("suburb", suburb_piece)
    write_location("desert", desert_piece)


if __name__ == "__main__":
    main()


# ---------------------------------------------------------------- the run scenes' world part

LOOKS = {
    "suburb": [
        dict(variantName="day", ambientColor=[0.46, 0.48, 0.53], skyTopColor=[0.22, 0.44, 0.82], skyHorizonColor=[0.74, 0.83, 0.92],
             skyBottomColor=[0.42, 0.46, 0.38], sunColor=[1, 0.96, 0.82], sunSize=3.0, sunRotation=[38, -40, 0],
             sunLightColor=[1, 0.95, 0.86], sunIntensity=1.1, fogColor=[0.74, 0.83, 0.92], fogStart=250, fogEnd=1450, farClip=1500),
        dict(variantName="day_rain", rainOn=True, ambientColor=[0.42, 0.44, 0.48], skyTopColor=[0.36, 0.39, 0.44],
             skyHorizonColor=[0.56, 0.59, 0.63], skyBottomColor=[0.3, 0.32, 0.33], sunColor=[0.6, 0.62, 0.66], sunSize=0.1,
             sunRotation=[55, -30, 0], sunLightColor=[0.75, 0.78, 0.85], sunIntensity=0.55, fogColor=[0.56, 0.59, 0.63],
             fogStart=60, fogEnd=1000, farClip=1100),
        dict(variantName="night_rain", rainOn=True, isNight=True, ambientColor=[0.13, 0.14, 0.2], skyTopColor=[0.02, 0.03, 0.06],
             skyHorizonColor=[0.11, 0.12, 0.17], skyBottomColor=[0.04, 0.04, 0.05], sunColor=[0.6, 0.65, 0.8], sunSize=0.1,
             sunRotation=[50, 20, 0], sunLightColor=[0.45, 0.5, 0.7], sunIntensity=0.18, fogColor=[0.11, 0.12, 0.17],
             fogStart=40, fogEnd=950, farClip=1000),
        dict(variantName="night", isNight=True, ambientColor=[0.12, 0.13, 0.2], skyTopColor=[0.01, 0.02, 0.07],
             skyHorizonColor=[0.09, 0.11, 0.2], skyBottomColor=[0.03, 0.03, 0.05], sunColor=[0.85, 0.88, 0.95], sunSize=1.6,
             sunRotation=[35, 150, 0], sunLightColor=[0.5, 0.55, 0.75], sunIntensity=0.22, fogColor=[0.09, 0.11, 0.2],
             fogStart=120, fogEnd=1200, farClip=1250),
        dict(variantName="snow", snowOn=True, ambientColor=[0.58, 0.6, 0.66], skyTopColor=[0.52, 0.57, 0.66],
             skyHorizonColor=[0.8, 0.83, 0.88], skyBottomColor=[0.7, 0.7, 0.72], sunColor=[0.9, 0.92, 0.95], sunSize=0.1,
             sunRotation=[40, -30, 0], sunLightColor=[0.85, 0.88, 0.95], sunIntensity=0.65, fogColor=[0.8, 0.83, 0.88],
             fogStart=50, fogEnd=850, farClip=950),
    ],
    "desert": [
        dict(variantName="day", ambientColor=[0.55, 0.5, 0.46], skyTopColor=[0.18, 0.42, 0.85], skyHorizonColor=[0.88, 0.82, 0.72],
             skyBottomColor=[0.75, 0.62, 0.45], sunColor=[1, 0.97, 0.86], sunSize=3.4, sunRotation=[55, -20, 0],
             sunLightColor=[1, 0.93, 0.8], sunIntensity=1.25, fogColor=[0.88, 0.82, 0.72], fogStart=300, fogEnd=1450, farClip=1500),
        dict(variantName="snow", snowOn=True, ambientColor=[0.6, 0.62, 0.68], skyTopColor=[0.55, 0.6, 0.68],
             skyHorizonColor=[0.82, 0.84, 0.88], skyBottomColor=[0.7, 0.7, 0.72], sunColor=[0.9, 0.92, 0.95], sunSize=0.1,
             sunRotation=[45, -30, 0], sunLightColor=[0.85, 0.88, 0.95], sunIntensity=0.7, fogColor=[0.82, 0.84, 0.88],
             fogStart=50, fogEnd=900, farClip=1000),
        dict(variantName="night_rain", rainOn=True, isNight=True, ambientColor=[0.12, 0.11, 0.16], skyTopColor=[0.02, 0.02, 0.05],
             skyHorizonColor=[0.14, 0.12, 0.16], skyBottomColor=[0.06, 0.05, 0.05], sunColor=[0.6, 0.6, 0.75], sunSize=0.1,
             sunRotation=[50, 60, 0], sunLightColor=[0.45, 0.45, 0.65], sunIntensity=0.2, fogColor=[0.14, 0.12, 0.16],
             fogStart=40, fogEnd=950, farClip=1000),
        dict(variantName="night", isNight=True, ambientColor=[0.11, 0.12, 0.19], skyTopColor=[0.01, 0.02, 0.08],
             skyHorizonColor=[0.12, 0.12, 0.22], skyBottomColor=[0.05, 0.04, 0.05], sunColor=[0.9, 0.9, 0.95], sunSize=1.8,
             sunRotation=[30, 120, 0], sunLightColor=[0.45, 0.5, 0.72], sunIntensity=0.25, fogColor=[0.12, 0.12, 0.22],
             fogStart=150, fogEnd=1300, farClip=1350),
    ],
}
# What the snow looks paint over: the clear-weather surfaces on the left, their snowy stand-ins on
# the right (one texture or colour for another, so snow costs no extra draws). The colours and
# textures on the left must be those the models and pieces above are made of; the game warns
# about a swap that finds nothing to paint.
def swap(from_m, to_m):
    return {"from": from_m, "to": to_m}


SNOW = [0.9, 0.92, 0.96]        # plain snow, far off where the texture's grain is lost
SNOW_BANK = [0.93, 0.94, 0.98]  # snow pushed up against the kerb

SNOW_SWAPS = {
    "suburb": [
        swap(mat([1, 1, 1], "road_suburb"), mat([1, 1, 1], "road_suburb_snow")),
        swap(mat([1, 1, 1], "grass"), mat([1, 1, 1], "grass_snow")),
        swap(mat([0.85, 1, 0.85], "grass"), mat([1, 1, 1], "grass_snow")),
        swap(mat([0.31, 0.46, 0.18]), mat(SNOW)),
        swap(mat([0.75, 0.75, 0.72]), mat(SNOW_BANK)),
        swap(mat([1, 1, 1], "concrete"), mat([1, 1, 1], "concrete_snow")),
        swap(mat([0.55, 0.55, 0.56], "road_suburb"), mat([0.95, 0.95, 0.97], "concrete_snow")),
        swap(mat([0.75, 0.68, 0.55], "gravel"), mat([1, 1, 1], "gravel_snow")),
        swap(mat([1, 1, 1], "water"), mat([0.78, 0.85, 0.92], "concrete_snow")),
        swap(mat([0.35, 0.36, 0.38]), mat(SNOW)),
    ] + [swap(mat(c, "shingles"), mat([1, 1, 1], "shingles_snow")) for c in SUBURB_ROOFS]
      + [swap(mat(c, "foliage"), mat(c, "foliage_snow")) for c in ([1, 1, 1], [0.85, 0.95, 0.85], [0.8, 0.9, 0.8])]
      + [swap(mat([0.6, 0.75, 0.55], "foliage"), mat([0.95, 0.96, 1.0], "grass_snow"))],
    "desert": [
        swap(mat([1, 1, 1], "road_desert"), mat([1, 1, 1], "road_desert_snow")),
        swap(mat([1, 1, 1], "sand"), mat([1, 1, 1], "sand_snow")),
        swap(mat([0.98, 0.92, 0.85], "sand"), mat([1, 1, 1], "sand_snow")),
        swap(mat([0.84, 0.7, 0.5]), mat([0.88, 0.86, 0.85])),
        swap(mat([1, 1, 1], "gravel"), mat([1, 1, 1], "gravel_snow")),
        swap(mat([1, 1, 1], "strata"), mat([1, 1, 1], "strata_snow")),
        swap(mat([1, 1, 1], "rock"), mat([1, 1, 1], "rock_snow")),
    ],
}
for loc, looks in LOOKS.items():
    for look in looks:
        if look["variantName"] == "snow":
            look["materialSwaps"] = SNOW_SWAPS[loc]

# Between the two, the defaults show every switch: a clear day in the suburb, a thunderstorm
# at night in the desert; the other looks are picked with LocationLook.variant / forcedVariant.
DEFAULT_LOOK = {"suburb": "day", "desert": "night_rain"}
PARKED_Z = -4000.0  # sets not yet laid out wait this far behind the start, out of sight
# The road behind the eye: a piece goes to the front once the eye is this far past its end, so
# the mirrors (whose view ends short of it) always look back over laid road and roadside. What
# it takes from the road ahead still leaves more than the eye's far clip plane there.
ROAD_BEHIND = 270.0
# The first set starts this many pieces behind the start, so the mirrors show a street at the
# count-in too.
PIECES_BEHIND_START = 1


def world_objects(loc):
    """The location's look, sky, sun, road manager with its sets and pieces, night cars and far
    scenery. The car's, the sound's and the run's own objects are added by the scene."""
    objs = []
    objs.append({"name": "LocationLook", "components": [
        {"type": "LocationLook", "variant": DEFAULT_LOOK[loc], "road": "Road", "settings": "RenderSettings",
         "camera": "Main Camera", "sun": "Sun"}],
        "children": [{"name": "look_" + l["variantName"], "components": [dict(type="LookVariant", **l)]} for l in LOOKS[loc]]})
    objs.append({"name": "RenderSettings", "components": [{"type": "RenderSettings"}]})
    objs.append({"name": "Sun", "rotation": [40, -35, 0], "components": [{"type": "Light", "lightType": "directional"}]})
    set_names = []
    for s, (kind, _) in enumerate(SETS[loc]):
        pieces = []
        for k in range(PIECES_PER_SET):
            z = (k - PIECES_BEHIND_START) * PIECE_LENGTH if s == 0 else PARKED_Z * s - k * PIECE_LENGTH
            # A plain object around the template copy, so the set can name it (scene references
            # reach the scene's own objects, not the roots of template copies).
            p = group("%s_%d" % (kind, k), [use("world/%s/pieces/%s_%d" % (loc, kind, k % 3), "model", (0, 0, 0))], pos=(0, 0, z))
            pieces.append(p)
        set_names.append("set_" + kind)
        objs.append({"name": "set_" + kind, "components": [{"type": "YolSet", "yolParcalari": [p["name"] for p in pieces]}]})
        if s == 0:
            # the night cars wait under the first piece of the first set: chosen anew just after it is passed
            lefts = [group("night_left_%d" % i, [use("world/common/parked_car_%d" % i, "model", (0, 0, 0))],
                           pos=(0, 0, -10000), rot=(0, 90, 0)) for i in range(3)]
            rights = [group("night_right_%d" % i, [use("world/common/parked_car_%d" % (i + 1), "model", (0, 0, 0))],
                            pos=(0, 0, -10000), rot=(0, -90, 0)) for i in range(3)]
            pieces[0]["children"] += lefts + rights
        objs += pieces
    objs.append({"name": "Road", "components": [{
        "type": "YolManager2", "yolSetleri": set_names, "yolRepeats": [r for _, r in SETS[loc]],
        "yolFarkToPass": PIECE_LENGTH / 2 + ROAD_BEHIND, "yollarArasiFark": PIECE_LENGTH,
        "leftCars": ["night_left_%d" % i for i in range(3)], "rightCars": ["night_right_%d" % i for i in range(3)],
        "leftCarPosition": [-92, 0, 60] if loc == "suburb" else [-80, 0, 40],
        "rightCarPosition": [92, 0, -40] if loc == "suburb" else [80, 0, -60]}]})
    objs.append(use("world/%s/far_scenery" % loc, "far_scenery", (0, 0, 1150)))
    return objs


# Upright, a narrower view than a wide screen's, from a little higher and further forward and
# looking a little further down: the road fills the windscreen from the horizon, a third of the
# way down the screen, to the bonnet past the middle, the dials stand large under it, and the
# controls have the bottom of the screen below the dials.
UPRIGHT_VIEW = {"portraitFieldOfView": 70, "portraitPitch": 7, "portraitOffset": [0, 1.0, 0.5]}


def main_camera(loc):
    return {"name": "Main Camera", "tag": "MainCamera", "position": [-3.8, 11, -1], "rotation": [9.5, 0, 0],
            "components": [dict({"type": "Camera", "fieldOfView": 62, "nearClip": 0.25, "farClip": 1500,
                                 "fogEnabled": True}, **UPRIGHT_VIEW),
                           {"type": "CameraShakerMover"}, {"type": "CameraShakerMoverAll"}]}


# Objects of a run scene that this script writes; everything else in the scene file (the run's
# set-up, HUD, controls, sound, traffic) is kept as it is, in its order.
def world_owned(o):
    n = o.get("name", "")
    return (n in ("RenderSettings", "Sun", "Main Camera", "YolManager", "Road", "LocationLook", "far_scenery", "AudioRain")
            or n.startswith("yol_") or n.startswith("set_") or n.split("_")[0] in [k for k, _ in SETS["suburb"] + SETS["desert"]])


def write_run_scene(loc, name):
    path = os.path.join(ASSETS, "scenes", name + ".json")
    with open(path) as f:
        old = json.load(f)["objects"]
    kept = []
    for o in old:
        if world_owned(o):
            continue
        if o.get("template") == "prefabs/sound_manager":
            # The rain loop: the look decides whether it plays.
            o = dict(o)
            o["overrides"] = dict(o.get("overrides", {}), **{"SoundManager.audioRain": "AudioRain"})
        kept.append(o)
    rain = {"name": "AudioRain", "components": [{"type": "AudioSource", "clip": "sounds/rain", "loop": True,
                                                  "playOnAwake": False}]}
    objs = world_objects(loc) + [main_camera(loc), rain] + kept
    path = os.path.join(OUT, "scenes", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dump({"objects": objs}) + "\n")
    print("wrote", os.path.relpath(path, OUT))


# ---------------------------------------------------------------- the menu's garage

def garage():
    """A small workshop around a turntable; the car stands on it facing +z, the eye at its front left."""
    floor = mat([0.85, 0.85, 0.86], "concrete", [4, 4])
    wall = mat([0.72, 0.7, 0.68], "brick", [6, 2])
    panel = mat([0.3, 0.32, 0.36])
    kids = [
        part("floor", "plane", (0, 0, 0), (260, 1, 260), floor),
        part("back_wall", "box", (0, 40, -90), (260, 80, 2), wall),
        part("left_wall", "box", (-110, 40, 0), (2, 80, 260), wall),
        part("right_wall", "box", (110, 40, 0), (2, 80, 260), wall),
        part("ceiling", "box", (0, 80, 0), (260, 2, 260), panel),
        part("door", "box", (0, 30, -88.5), (120, 56, 1), mat([0.55, 0.58, 0.62], "siding", [1, 6])),
        part("turntable", "cylinder", (0, 0.6, 0), (64, 1.2, 64), mat([0.18, 0.19, 0.21]), segments=48),
        part("turntable_ring", "cylinder", (0, 0.4, 0), (66, 0.8, 66), mat([0.9, 0.55, 0.1], lit=False,
                                                                            emission=[0.6, 0.35, 0.05]), segments=48),
        part("stripe_l", "plane", (-40, 0.05, 0), (2, 1, 200), mat([0.95, 0.8, 0.1])),
        part("stripe_r", "plane", (40, 0.05, 0), (2, 1, 200), mat([0.95, 0.8, 0.1])),
        part("neon", "box", (0, 66, -88.6), (160, 1.6, 0.6), mat([0.3, 0.8, 1.0], lit=False, emission=[0.2, 0.7, 1.0])),
    ]
    # shelves with boxes and tyres along the side walls
    rnd = random.Random(900)
    for sx in (-1, 1):
        n = "l" if sx < 0 else "r"
        for k in range(3):
            z = -60 + k * 40
            kids.append(part("shelf_%s%d" % (n, k), "box", (sx * 100, 22, z), (14, 2, 30), mat([0.4, 0.42, 0.45])))
            kids.append(part("shelf_top_%s%d" % (n, k), "box", (sx * 100, 42, z), (14, 2, 30), mat([0.4, 0.42, 0.45])))
            for j in range(3):
                c = rnd.choice([[0.7, 0.2, 0.15], [0.2, 0.4, 0.7], [0.85, 0.7, 0.2], [0.3, 0.3, 0.3]])
                kids.append(part("crate_%s%d%d" % (n, k, j), "box", (sx * 100, 27, z - 10 + j * 10), (10, 8, 8), mat(c)))
        for k in range(4):
            kids.append(part("tyre_%s%d" % (n, k), "cylinder", (sx * 80, 2.5 + k * 5, 60), (16, 4.6, 16), TYRE, segments=20))
    for k, (x, z) in enumerate([(-45, -40), (45, -40), (-45, 40), (45, 40)]):
        kids.append(part("lamp_%d" % k, "box", (x, 78.5, z), (24, 1, 4), LAMP_HEAD))
        kids.append({"name": "lamp_light_%d" % k, "position": [x, 70, z], "components": [
            {"type": "Light", "lightType": "point", "color": [1, 0.96, 0.9], "intensity": 1.4, "range": 140}]})
    kids.append({"name": "car_spot", "position": [30, 75, 45], "rotation": [55, -145, 0], "components": [
        {"type": "Light", "lightType": "spot", "color": [1, 0.97, 0.9], "intensity": 2.2, "range": 200, "spotAngle": 50}]})
    return kids


# Objects of the menu scene that this script writes: the garage with its light and camera, and
# the menu's own objects from menu_ui.py.
def write_menu_scene():
    sys.path.insert(0, HERE)
    sys.dont_write_bytecode = True
    import menu_ui
    garage_objs = [
        {"name": "RenderSettings", "components": [{"type": "RenderSettings", "skyEnabled": False,
                                                    "ambientColor": [0.32, 0.33, 0.36]}]},
        {"name": "Sun", "rotation": [60, -30, 0], "components": [
            {"type": "Light", "lightType": "directional", "color": [1, 0.97, 0.92], "intensity": 0.35}]},
        group("garage", garage()),
        # Upright, the car stands large in the middle of the screen, between the buttons over and
        # under it (menu_ui.py), seen from a little higher, further back and further left.
        {"name": "Main Camera", "tag": "MainCamera", "position": [27, 15, 38], "rotation": [12, -144, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "nearClip": 0.5, "farClip": 600,
                         "clearColor": [0.1, 0.1, 0.12], "portraitFieldOfView": 66, "portraitPitch": 7,
                         "portraitOffset": [-4, 7, -8]}]},
        {"template": "prefabs/sound_manager"},
        # Picks the player's language before the menu's labels are first drawn.
        {"name": "LocalizeAtlas", "components": [{"type": "LocalizeAtlas"}]},
    ]
    # The garage shows the car under the pointer or the picked one (the menu's showroom puts it
    # on the turntable); "carselect_new" is the same menu opening on the car panel.
    for name, on_cars in (("menu", False), ("carselect_new", True)):
        objs = garage_objs + menu_ui.menu_objects(open_on_cars=on_cars)
        path = os.path.join(OUT, "scenes", name + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(dump({"objects": objs}) + "\n")
        print("wrote", os.path.relpath(path, OUT))
    menu_ui.write_promo_pictures(OUT)


def preview_scene(loc, out_dir):
    """A run scene without the car: a still camera at the driver's eye, for looking at the world."""
    objs = world_objects(loc)
    objs.append({"name": "Main Camera", "tag": "MainCamera", "position": [-3.8, 12.2, -8], "rotation": [9.5, 0, 0],
                 "components": [{"type": "Camera", "fieldOfView": 60, "nearClip": 0.5, "farClip": 1500, "fogEnabled": True}]})
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "preview_%s.json" % loc), "w") as f:
        f.write(dump({"objects": objs}) + "\n")


if __name__ == "__main__":
    write_run_scene("suburb", "lvl_son2_truck")
    write_run_scene("desert", "lvl_son4")
    write_menu_scene()

if __name__ == "__main__" and os.environ.get("DRAVIO_PREVIEW"):
    preview_scene("suburb", os.environ["DRAVIO_PREVIEW"])
    preview_scene("desert", os.environ["DRAVIO_PREVIEW"])
