#!/usr/bin/env python3
"""Writes the five player cars (cars/car0 .. car4) and their dial faces. The run scenes that
carry them are written by assets/world/make_world.py.

Run: /usr/bin/python3 assets/cars/make_cars.py (the dial faces need python3-pil). Units: the road
is 100 wide (x -50..50); a car about 12 wide and 30 long; the car's origin sits on the ground,
`frontLength` behind its front bumper. The driver sits on the left, at the car's `cameraX`.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)

# Where the files go: the assets folder itself, or the assets folder given on the command line
# (the check that the committed files are what this script writes uses a temporary one).
OUT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ASSETS

sys.path.insert(0, os.path.join(ASSETS, "common"))
import bodywork as bw  # noqa: E402

# ---------------------------------------------------------------- the five cars
# Each car: proportions, the driver's eye, the paint and the cabin's colours, the dials'
# look and scale, and the driving settings that make it feel its own.
CARS = [
    dict(  # car0: the free compact hatch, upright and friendly
        key="car0", kind="compact", carSpeed=95.0, powerConstant=1.0, hasBlowOff=False,
        halfW=5.8, front=14.6, rear=12.0, eyeY=11.2, zMin=0.6, zMax=1.8, pitch=0.0,
        cowlZ=7.0, cowlY=8.2, hoodFrontY=7.3, roofY=15.0, fender=0.1,
        paint=(0.10, 0.55, 0.78), paint2=None, trim=(0.16, 0.17, 0.19), dash=(0.20, 0.21, 0.23),
        dial=dict(face=(0.07, 0.07, 0.08), tick=(0.95, 0.95, 0.95), num=(0.95, 0.95, 0.95),
                  red=(0.95, 0.25, 0.15), needle=(1.0, 0.45, 0.05), bezel=(0.55, 0.57, 0.60)),
        speedMax=200, rpmMax=8, extraPitch=0.05, engineVolume=0.45, hornPitch=1.12,
        oneArkaya=3.4, yana=2.2),
    dict(  # car1: a clean silver coupe with a long bonnet
        key="car1", kind="coupe", carSpeed=135.0, powerConstant=1.05, hasBlowOff=False,
        halfW=6.2, front=17.2, rear=12.4, eyeY=10.6, zMin=0.8, zMax=2.2, pitch=0.0,
        cowlZ=8.0, cowlY=7.8, hoodFrontY=6.7, roofY=13.8, fender=0.2,
        paint=(0.78, 0.80, 0.83), paint2=None, trim=(0.10, 0.10, 0.11), dash=(0.13, 0.13, 0.14),
        dial=dict(face=(0.88, 0.88, 0.86), tick=(0.08, 0.08, 0.08), num=(0.08, 0.08, 0.08),
                  red=(0.85, 0.10, 0.08), needle=(0.92, 0.08, 0.05), bezel=(0.75, 0.76, 0.78)),
        speedMax=260, rpmMax=8, extraPitch=0.0, engineVolume=0.5, hornPitch=1.0,
        oneArkaya=3.15, yana=2.0),
    dict(  # car2: the muscle car, wide, with a hood scoop and racing stripes
        key="car2", kind="muscle", carSpeed=115.0, powerConstant=0.95, hasBlowOff=False,
        halfW=6.6, front=19.5, rear=13.0, eyeY=10.8, zMin=0.8, zMax=2.0, pitch=0.0,
        cowlZ=8.6, cowlY=7.9, hoodFrontY=7.2, roofY=13.6, fender=0.35,
        paint=(0.62, 0.05, 0.06), paint2=(0.95, 0.95, 0.92), trim=(0.12, 0.09, 0.07), dash=(0.30, 0.18, 0.10),
        dial=dict(face=(0.93, 0.89, 0.76), tick=(0.10, 0.08, 0.06), num=(0.10, 0.08, 0.06),
                  red=(0.80, 0.10, 0.05), needle=(0.85, 0.10, 0.05), bezel=(0.80, 0.80, 0.82)),
        speedMax=240, rpmMax=8, extraPitch=-0.12, engineVolume=0.6, hornPitch=0.85,
        oneArkaya=4.2, yana=2.6),
    dict(  # car3: a yellow sports car, low, with fender humps and a carbon cabin
        key="car3", kind="sports", carSpeed=150.0, powerConstant=1.08, hasBlowOff=True,
        halfW=6.4, front=17.0, rear=12.6, eyeY=9.8, zMin=1.0, zMax=2.6, pitch=0.0,
        cowlZ=7.6, cowlY=7.0, hoodFrontY=5.6, roofY=12.6, fender=0.9,
        paint=(0.96, 0.74, 0.05), paint2=(0.08, 0.08, 0.08), trim=(0.07, 0.07, 0.08), dash=(0.09, 0.09, 0.10),
        dial=dict(face=(0.05, 0.05, 0.06), tick=(1.0, 0.80, 0.10), num=(1.0, 0.85, 0.25),
                  red=(1.0, 0.20, 0.10), needle=(1.0, 0.25, 0.05), bezel=(0.30, 0.30, 0.32)),
        speedMax=280, rpmMax=9, extraPitch=0.08, engineVolume=0.55, hornPitch=1.05,
        oneArkaya=2.6, yana=1.6),
    dict(  # car4: the orange supercar, lowest of all, wide and short in front
        key="car4", kind="supercar", carSpeed=158.0, powerConstant=1.12, hasBlowOff=True,
        halfW=6.8, front=16.2, rear=13.6, eyeY=9.2, zMin=1.2, zMax=3.0, pitch=0.0,
        cowlZ=7.2, cowlY=6.4, hoodFrontY=4.6, roofY=11.8, fender=1.3,
        paint=(0.98, 0.36, 0.04), paint2=(0.06, 0.06, 0.07), trim=(0.06, 0.06, 0.07), dash=(0.07, 0.07, 0.08),
        dial=dict(face=(0.04, 0.04, 0.05), tick=(0.92, 0.92, 0.95), num=(0.92, 0.92, 0.95),
                  red=(1.0, 0.12, 0.08), needle=(1.0, 0.10, 0.05), bezel=(0.85, 0.30, 0.04)),
        speedMax=300, rpmMax=10, extraPitch=0.15, engineVolume=0.6, hornPitch=0.95,
        oneArkaya=2.2, yana=1.4),
]

# The picture the rear-view camera draws and the mirrors show.
REAR_VIEW = "rt/rear_view"

# The low beams: the cone's tilt below the road ahead (degrees), and the pool of light they lay
# on the road, its width and length (world units) and its picture.
LOW_BEAM_PITCH = 7.0
LOW_BEAM_POOL = (46.0, 120.0)
LOW_BEAM_POOL_TEXTURE = "cars/low_beam_pool"


def draw_low_beam_pool():
    """The pool's picture: white, its alpha the light's strength on the road. Bright a little
    ahead of the bumper, widening as the two cones meet, and fading out down the road."""
    from PIL import Image
    w, h = 64, 256
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for j in range(h):
        t = (j + 0.5) / h                      # 0 at the bumper's end of the pool, 1 at the far end
        along = min(1.0, t / 0.12) * (1.0 - t) ** 1.6
        half = 0.28 + 0.22 * min(1.0, t / 0.5)  # half the lit width, as a share of the picture
        for i in range(w):
            u = abs((i + 0.5) / w - 0.5)
            across = max(0.0, min(1.0, (half - u) / 0.12))
            a = along * across * across * (3 - 2 * across)
            px[i, h - 1 - j] = (255, 255, 255, int(round(255 * max(0.0, min(1.0, a)))))
    full = os.path.join(OUT, LOW_BEAM_POOL_TEXTURE + ".png")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    img.save(full, optimize=True)


def eye_x(car):
    """The driver sits left of the car's centre line, 2.6 units in from the side."""
    return -(car["halfW"] - 2.6)

# ---------------------------------------------------------------- object helpers

def mat(color, lit=True, emission=None, transparent=False, texture=None, alpha=1.0):
    m = {"color": [round(c, 3) for c in color] + [alpha]}
    if not lit:
        m["lit"] = False
    if emission:
        m["emission"] = [round(c, 3) for c in emission]
    if transparent:
        m["transparent"] = True
    if texture:
        m["texture"] = texture
    return m


def obj(name, pos=(0, 0, 0), rot=None, scale=None, comps=None, children=None, tag=None, active=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    o["position"] = [round(v, 4) for v in pos]
    if rot:
        o["rotation"] = [round(v, 4) for v in rot]
    if scale:
        o["scale"] = [round(v, 4) for v in scale]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def renderer(mesh, *materials, segments=None):
    r = {"type": "MeshRenderer", "mesh": mesh, "materials": list(materials)}
    if segments:
        r["segments"] = segments
    return r


def shape(name, mesh, pos, size, m, rot=None, segments=None, children=None, active=True):
    return obj(name, pos, rot, size, [renderer(mesh, m, segments=segments)], children, active=active)


def box(name, pos, size, m, rot=None):
    return shape(name, "box", pos, size, m, rot)


def beam(name, a, b, w, d, m, roll=0.0):
    """A box from point a to point b (its local y along the beam), w wide and d deep."""
    ax, ay, az = a
    bx, by, bz = b
    dx, dy, dz = bx - ax, by - ay, bz - az
    length = math.sqrt(dx * dx + dy * dy + dz * dz)
    # Tip the box's y axis forward about x, then lean it sideways about z.
    pitch = math.degrees(math.atan2(dz, dy))
    lean = -math.degrees(math.asin(max(-1.0, min(1.0, dx / length))))
    return box(name, ((ax + bx) / 2, (ay + by) / 2, (az + bz) / 2), (w, length, d), m, (pitch, 0, lean + roll))


def scaled(c, k):
    return tuple(min(1.0, v * k) for v in c)


# ---------------------------------------------------------------- dial faces

# The dial faces' layout: numbers end inside this share of the face's radius, where the
# longest ticks begin (0.80), and stand this share of the picture apart from each other.
TICK_CLEAR = 0.74
GAP = 0.02


def draw_dials(car):
    """Writes the speed and engine-speed faces of one car; returns their asset paths."""
    from PIL import Image, ImageDraw, ImageFont

    d = car["dial"]
    font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
    size = 512
    out = {}

    def col(c, a=255):
        return tuple(int(round(v * 255)) for v in c) + (a,)

    def face(kind, max_value, major, minor, label, red_from=None, fmt=str):
        img = Image.new("RGBA", (size, size), col(scaled(car["dash"], 0.6)))
        g = ImageDraw.Draw(img)
        cx = cy = size / 2
        r = size * 0.49
        g.ellipse([cx - r, cy - r, cx + r, cy + r], fill=col(d["face"]))
        # The needle sweeps 270 degrees clockwise from the lower left.
        def at(value, radius):
            theta = math.radians(135 - 270 * value / max_value)
            return cx - math.sin(theta) * radius, cy - math.cos(theta) * radius
        if red_from is not None:
            steps = 40
            pts_out = [at(red_from + (max_value - red_from) * i / steps, r * 0.93) for i in range(steps + 1)]
            pts_in = [at(red_from + (max_value - red_from) * i / steps, r * 0.80) for i in range(steps, -1, -1)]
            g.polygon(pts_out + pts_in, fill=col(d["red"]))
        v = 0.0
        while v <= max_value + 1e-6:
            is_major = abs(v / major - round(v / major)) < 1e-6
            inner = r * (0.80 if is_major else 0.86)
            width = 8 if is_major else 4
            tick = d["red"] if red_from is not None and v >= red_from else d["tick"]
            g.line([at(v, inner), at(v, r * 0.93)], fill=col(tick), width=width)
            v += minor
        # The numbers: as large as they can be while every box stays clear of the ticks (inside
        # TICK_CLEAR of the radius) and of its neighbours (GAP apart), on one circle.
        values = []
        v = 0.0
        while v <= max_value + 1e-6:
            values.append(v)
            v += major
        texts = [fmt(v) for v in values]

        def layout(fs):
            font = ImageFont.truetype(font_path, fs)
            boxes = [g.textbbox((0, 0), t, font=font, anchor="mm") for t in texts]
            half_diag = max(math.hypot(b[2] - b[0], b[3] - b[1]) for b in boxes) / 2
            rho = r * TICK_CLEAR - half_diag
            placed = []
            for val, b in zip(values, boxes):
                x, y = at(val, rho)
                placed.append((x + b[0], y + b[1], x + b[2], y + b[3]))
            return font, rho, placed

        def apart(a, b, gap):
            return a[2] + gap <= b[0] or b[2] + gap <= a[0] or a[3] + gap <= b[1] or b[3] + gap <= a[1]

        fs = int(size * 0.095)
        while True:
            font, rho, placed = layout(fs)
            if fs <= 12 or (rho >= r * 0.45 and all(apart(a, b, size * GAP) for a, b in zip(placed, placed[1:]))):
                break
            fs -= 1
        for val, t in zip(values, texts):
            x, y = at(val, rho)
            g.text((x, y), t, fill=col(d["num"]), font=font, anchor="mm")
        # The unit, under the hub between the first and the last number, or higher up (over
        # the hub, where the needle only passes) when those stand too close.
        small = ImageFont.truetype(font_path, int(size * 0.055))
        for up in (0.24, 0.14, -0.36):
            b = g.textbbox((cx, cy + r * up), label, font=small, anchor="mm")
            if all(apart(b, p_, size * 2 * GAP) for p_ in placed):
                break
        g.text((cx, cy + r * up), label, fill=col(d["num"]), font=small, anchor="mm")
        path = "cars/dials/%s_%s" % (car["key"], kind)
        full = os.path.join(OUT, path + ".png")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        img.save(full, optimize=True)
        out[kind] = path

    sm = car["speedMax"]
    face("speed", sm, 20 if sm <= 200 else 40, 10, "km/h", fmt=lambda v: "%d" % v)
    rm = car["rpmMax"]
    face("rpm", rm, 1, 0.5, "x1000 rpm", red_from=rm - 1.5, fmt=lambda v: "%d" % v)
    return out


# ---------------------------------------------------------------- one car

def make_car(car, dials):
    hw, front, rear = car["halfW"], car["front"], car["rear"]
    eye = (eye_x(car), car["eyeY"], -car["zMin"])
    ex, ey, ez = eye
    cowlZ, cowlY, hoodFrontY = car["cowlZ"], car["cowlY"], car["hoodFrontY"]
    paint = mat(car["paint"])
    paint_dark = mat(scaled(car["paint"], 0.55))
    trim = mat(car["trim"])
    dash = mat(car["dash"])
    dash_top = mat(scaled(car["dash"], 0.7))
    black = mat((0.03, 0.03, 0.035))
    rubber = mat((0.05, 0.05, 0.05))
    chrome = mat((0.80, 0.82, 0.85))
    glass = mat((0.10, 0.14, 0.18), alpha=0.55, transparent=True)
    outside_glass = mat((0.07, 0.10, 0.13), alpha=0.7, transparent=True)  # the panes only the outside sees
    # The mirrors show the rear-view camera's picture, turned round as a mirror does: the inside
    # mirror all of it, each door mirror its own side.
    def mirror_glass(u_scale, u_offset):
        return {"color": [0.92, 0.94, 0.96, 1.0], "lit": False, "texture": REAR_VIEW, "uvScale": [u_scale, 1.0]}, [u_offset, 0.0]
    d = car["dial"]

    full_body = []
    lamp_y = min(5.3, hoodFrontY - 0.9)  # headlamps sit under the bonnet's front edge
    roofY = car["roofY"]
    axle_f = front - 4.6
    axle_r = -rear + 4.4
    wheel_radius = 2.5
    axles = (axle_r, axle_f)
    clear = 1.4
    fender = car["fender"]
    # The outside, lofted (the garage shows it from every side; the shadow follows it). The
    # cabin stays open between the nose and the tail: two door panels close its sides.
    def low(z):
        return bw.arch(z, clear, axles, wheel_radius)
    nose_round = bw.rounded_end(front, front - 3.0, depth_in=1.1, drop=1.6)
    hood_end = front - 0.9

    def nose_top(z):
        if z <= hood_end:
            return cowlY + (hoodFrontY - cowlY) * (z - cowlZ) / (hood_end - cowlZ)
        return hoodFrontY - nose_round(z)[1]
    full_body.append(bw.body("nose", paint, cowlZ - 1.0, front, lambda z: hw - nose_round(z)[0], nose_top, low,
                             rt=lambda z: 1.3, top_w=lambda z: hw - 0.35 - nose_round(z)[0],
                             fender=lambda z: fender * min(1.0, max(0.0, (front - 0.5 - z) / 2.0)),
                             extra=bw.arch_stations([axle_f], wheel_radius) + [front - 0.3, front - 0.1]))
    tail_round = bw.rounded_end(-rear, -rear + 2.5, depth_in=0.9, drop=1.2)
    deck = cowlY + 0.05
    full_body.append(bw.body("tail", paint, -rear, -8.0, lambda z: hw - tail_round(z)[0],
                             lambda z: deck - tail_round(z)[1], low, rt=lambda z: 1.0,
                             top_w=lambda z: hw - 0.3 - tail_round(z)[0],
                             extra=bw.arch_stations([axle_r], wheel_radius) + [-rear + 0.1, -rear + 0.3]))
    door_top = cowlY - 0.4
    for side in (-1, 1):
        n = "left" if side < 0 else "right"
        secs = []
        for z in bw.stations(-8.5, cowlZ - 0.5, 1.2, bw.arch_stations([axle_r, axle_f], wheel_radius)):
            ring = bw.band(hw, min(low(z), door_top - 0.5), door_top, thick=0.35, top_w=hw - 0.3)
            secs.append((z, ring if side > 0 else bw.mirror_x(ring)))
        full_body.append(bw.loft("door_" + n, secs, paint))
    full_body.append(box("floor", (0, 1.6, (cowlZ - 9.0) / 2), (2 * hw - 1.0, 0.4, cowlZ + 8.0), trim))
    for nm, z0, z1, y0, y1 in (("front_bumper", front - 1.0, front + 0.2, 1.5, 3.9),
                               ("rear_bumper", -rear - 0.2, -rear + 1.0, 1.6, 4.0)):
        full_body.append(bw.body(nm, paint_dark, z0, z1, lambda z: hw - 0.5, lambda z, y1=y1: y1, lambda z, y0=y0: y0,
                                 rt=lambda z: 0.6, rb=0.4, step=0.6))
    full_body.append(box("grille", (0, 4.6, front - 0.05), (2 * hw - 4.5, 1.4, 0.3), black))
    for side in (-1, 1):
        full_body.append(shape("headlamp_" + ("left" if side < 0 else "right"), "box",
                               (side * (hw - 2.0), lamp_y, front - 0.35), (2.4, 0.9, 0.5),
                               mat((0.95, 0.95, 0.9), lit=False, emission=(0.6, 0.6, 0.55))))
        full_body.append(shape("tail_lamp_" + ("left" if side < 0 else "right"), "box",
                               (side * (hw - 1.9), 5.6, -rear + 0.2), (2.2, 0.8, 0.5),
                               mat((0.75, 0.05, 0.04), lit=False, emission=(0.35, 0.0, 0.0))))
    top_z = ez + 4.6  # the windscreen's top edge, ahead of the driver's head
    # The roof: a rounded lid over the cabin, lined inside so the driver sees a ceiling.
    roof_f, roof_b = ez + 4.4, -7.6
    roof_round = bw.rounded_end(roof_f, roof_f - 1.2, depth_in=0.5, drop=0.2)
    full_body.append(bw.body("roof", paint, roof_b, roof_f, lambda z: hw - 1.1 - roof_round(z)[0],
                             lambda z: roofY + 0.2 - roof_round(z)[1], lambda z: roofY - 0.35, rt=lambda z: 0.55,
                             rb=0.1, step=1.5))
    full_body.append(box("headliner", (0, roofY - 0.42, (roof_f + roof_b) / 2), (2 * hw - 2.6, 0.1, roof_f - roof_b - 0.6),
                         mat(scaled(car["trim"], 1.6))))
    full_body.append(beam("rear_pillar_left", (-hw + 0.7, cowlY, -rear + 5.5), (-hw + 1.3, roofY, -7.4), 0.9, 1.6, paint))
    full_body.append(beam("rear_pillar_right", (hw - 0.7, cowlY, -rear + 5.5), (hw - 1.3, roofY, -7.4), 0.9, 1.6, paint))
    full_body.append(beam("rear_window", (0, cowlY + 0.2, -rear + 5.8), (0, roofY - 0.1, -7.2), 2 * hw - 3.0, 0.2, glass))
    # Rear side windows behind the driver, leaning in with the cabin; the front ones are wound
    # down, so nothing tints the driver's view.
    lean = math.degrees(math.atan2(0.8, roofY - cowlY))
    win_f = ez - 1.0
    quarter = 2.4  # the rear quarter panel ahead of the rear pillar, closing the cabin's back corner
    for side in (-1, 1):
        n = "left" if side < 0 else "right"
        win_b = roof_b + quarter
        full_body.append(box("side_window_" + n, (side * (hw - 0.75), (cowlY + roofY) / 2 - 0.1, (win_b + win_f) / 2),
                             (0.08, roofY - cowlY - 0.5, win_f - win_b), glass, (0, 0, side * lean)))
        # The cabin's frame as seen from the side: the pillar between the doors and the rear
        # side window (behind the driver's shoulder, out of the view ahead), the rear quarter
        # and the door frames' top rail under the roof's edge. They lean in with the glass.
        low_pt, high_pt = side * (hw - 0.3), side * (hw - 1.15)
        full_body.append(beam("b_pillar_" + n, (low_pt, cowlY - 0.1, win_f - 0.2), (high_pt, roofY, win_f - 0.2),
                              0.45, 1.0, paint))
        full_body.append(beam("rear_quarter_" + n, (low_pt, cowlY - 0.1, roof_b + quarter / 2 - 0.1),
                              (high_pt, roofY, roof_b + quarter / 2 - 0.1), 0.4, quarter, paint))
        full_body.append(box("door_frame_" + n, (side * (hw - 1.15), roofY - 0.3, (roof_b + top_z) / 2),
                             (0.35, 0.45, top_z - roof_b), trim))

    # The bonnet, sloping down to the front, with the fenders a little proud of it at the sides.
    hood_len = front - 0.9 - cowlZ
    slope = math.degrees(math.atan2(cowlY - hoodFrontY, hood_len))
    hood_mid_y = (cowlY + hoodFrontY) / 2 - 0.25
    hood_mid_z = cowlZ + hood_len / 2
    kind = car["kind"]
    if kind == "muscle":
        # Two racing stripes and a scoop whose mouth faces the wind.
        for side in (-1, 1):
            full_body.append(box("stripe_" + ("left" if side < 0 else "right"), (side * 1.3, hood_mid_y + 0.27, hood_mid_z),
                                 (1.3, 0.02, hood_len + 0.42), mat(car["paint2"]), (slope, 0, 0)))
        scoop_z = cowlZ + hood_len * 0.45
        scoop_y = cowlY - (scoop_z - cowlZ) * math.tan(math.radians(slope))
        full_body.append(shape("hood_scoop", "wedge", (0, scoop_y + 0.35, scoop_z), (3.4, 0.9, 4.2), mat(car["paint2"]),
                               (slope, 180, 0)))
        full_body.append(box("hood_scoop_mouth", (0, scoop_y + 0.45, scoop_z + 2.0), (2.8, 0.55, 0.1), black, (slope, 0, 0)))
    elif kind == "sports":
        full_body.append(box("hood_vent", (0, hood_mid_y + 0.26, hood_mid_z + 1.0), (3.0, 0.04, 2.4), black, (slope, 0, 0)))
        full_body.append(box("hood_stripe", (0, hood_mid_y + 0.27, hood_mid_z), (0.6, 0.02, hood_len + 0.42),
                             mat(car["paint2"]), (slope, 0, 0)))
    elif kind == "supercar":
        for side in (-1, 1):
            full_body.append(box("hood_vent_" + ("left" if side < 0 else "right"),
                                 (side * 2.0, hood_mid_y + 0.26, hood_mid_z - 0.5), (2.4, 0.04, 3.2), mat(car["paint2"]),
                                 (slope, 0, 0)))
    elif kind == "coupe":
        full_body.append(box("hood_dome", (0, hood_mid_y + 0.18, hood_mid_z - 0.5), (3.6, 0.3, hood_len * 0.7), paint,
                             (slope, 0, 0)))

    # The windscreen's frame: the cowl with its wipers, and the A-pillars up to the roof.
    full_body.append(box("cowl", (0, cowlY - 0.3, cowlZ + 0.35), (2 * hw - 1.2, 0.5, 0.9), black))
    for i, x in enumerate((-3.4, 1.4)):
        full_body.append(box("wiper_%d" % i, (x, cowlY + 0.02, cowlZ + 0.45), (4.6, 0.1, 0.16), black, (0, -8, 0)))
    for side in (-1, 1):
        n = "left" if side < 0 else "right"
        a = (side * (hw - 0.25), cowlY + 0.1, cowlZ + 0.3)
        b = (side * (hw - 0.9), roofY, top_z)
        full_body.append(beam("a_pillar_" + n, a, b, 0.6, 0.55, paint))
        inner = (a[0] - side * 0.18, a[1], a[2] - 0.12)
        inner_b = (b[0] - side * 0.18, b[1], b[2] - 0.12)
        full_body.append(beam("a_pillar_trim_" + n, inner, inner_b, 0.5, 0.45, trim))
        # Door tops and side mirrors.
        full_body.append(box("door_top_" + n, (side * (hw - 0.35), cowlY - 0.15, (cowlZ - 9.0) / 2),
                             (0.7, 0.6, cowlZ + 9.0), trim))
        full_body.append(box("door_panel_" + n, (side * (hw - 0.6), cowlY - 2.5, (cowlZ - 9.0) / 2 - 1.0),
                             (0.3, 4.0, cowlZ + 7.0), dash))
        mz = cowlZ - 0.9
        full_body.append(box("mirror_arm_" + n, (side * (hw + 0.3), cowlY + 0.35, mz), (1.1, 0.3, 0.4), black))
        full_body.append(box("mirror_" + n, (side * (hw + 1.3), cowlY + 0.75, mz), (1.5, 0.95, 0.6), paint))
        glass_m, glass_off = mirror_glass(-0.4, 1.0 if side < 0 else 0.4)
        g = shape("mirror_glass_" + n, "quad", (side * (hw + 1.3), cowlY + 0.75, mz - 0.32), (1.3, 0.78, 1), glass_m)
        g["components"][0]["mainTextureOffset"] = glass_off
        full_body.append(g)
    full_body.append(box("windscreen_header", (0, roofY - 0.3, top_z - 0.3), (2 * hw - 2.6, 0.7, 1.2), trim))
    # The glass, seen from outside only: the windscreen between the A-pillars and the front side
    # windows up to the roof and the pillars. From the driver's seat they are not there, so
    # nothing tints the view ahead or to the sides.
    foot = (cowlY + 0.1, cowlZ + 0.3)      # the A-pillars' feet, on the cowl (y, z)
    head = (roofY, top_z)                  # and their heads, under the roof

    def pillar_at(t):
        """Half width, height and z along the A-pillar's centre line, 0 at its foot, 1 at its head."""
        return (hw - 0.25 - 0.65 * t, foot[0] + (head[0] - foot[0]) * t, foot[1] + (head[1] - foot[1]) * t)
    screen = []
    for i in range(7):
        x, y, z = pillar_at(1.0 - i / 6.0)  # top edge first: the pane faces forward and up
        screen.append((z, [[x - 0.1, y], [-(x - 0.1), y]]))
    full_body.append(bw.sheet("windscreen", screen, outside_glass))
    sill_y = cowlY + 0.15                  # the door tops
    glass_top = roofY - 0.35               # under the roof's edge and the door frames
    lean_in = 0.65                         # the cabin's sides lean in this much up to the roof
    z_back = win_f - 0.2                   # the pillar between the doors
    z_foot = pillar_at((sill_y - foot[0]) / (head[0] - foot[0]))[2]  # where the A-pillar meets the door top
    side = []
    steps = 8
    for i in range(steps + 1):
        z = z_back + (z_foot - z_back) * i / steps
        if z <= head[1]:
            top = glass_top
        else:  # under the A-pillar, which falls to the cowl
            t = (z - foot[1]) / (head[1] - foot[1])
            top = max(sill_y, min(glass_top, foot[0] + (head[0] - foot[0]) * t - 0.2))
        k = (top - sill_y) / (glass_top - sill_y)
        side.append((z, [[hw - 0.45, sill_y], [hw - 0.45 - lean_in * k, top]]))  # upwards: faces out to +x
    full_body.append(bw.sheet("side_glass_right", side, outside_glass))
    full_body.append(bw.sheet("side_glass_left", [(z, bw.mirror_x(pts)) for z, pts in side], outside_glass))
    mirror_y = ey + 1.0
    mirror_z = ez + 5.2
    full_body.append(box("rear_view_stem", (-1.3, (mirror_y + roofY) / 2, mirror_z + 0.3), (0.25, roofY - mirror_y, 0.25), black))
    full_body.append(box("rear_view_mirror", (-1.3, mirror_y, mirror_z), (2.3, 0.75, 0.3), black))
    glass_m, glass_off = mirror_glass(-1.0, 0.0)
    g = shape("rear_view_glass", "quad", (-1.3, mirror_y, mirror_z - 0.16), (2.1, 0.58, 1), glass_m)
    g["components"][0]["mainTextureOffset"] = glass_off
    full_body.append(g)
    # The rear view: a small, wide camera on the roof's back edge looking down the road behind.
    rear_cam = obj("rear_view_camera", (0, roofY + 0.8, -rear - 0.5), (4, 180, 0), comps=[{
        "type": "Camera", "fieldOfView": 26, "nearClip": 1.0, "farClip": 900,
        "clearColor": [0.62, 0.72, 0.82, 1], "fogEnabled": True, "fogColor": [0.62, 0.72, 0.82, 1],
        "fogStart": 250, "fogEnd": 900, "targetTexture": REAR_VIEW, "targetWidth": 320, "targetHeight": 96,
        "lowQualityEvery": 3}])
    # The weather stays outside the glass: one box for the cabin from the rear window to the
    # windscreen's top edge, and a slab leaning with the windscreen whose face is the glass,
    # for the room between the glass and the dashboard.
    screen_b = (cowlY + 0.1, cowlZ + 0.3)  # (y, z) of the windscreen's foot, as the A-pillars
    screen_t = (roofY, top_z)              # and of its top edge
    lean_back = math.atan2(screen_b[1] - screen_t[1], screen_t[0] - screen_b[0])
    inward = (-math.sin(lean_back), -math.cos(lean_back))  # (y, z) away from the glass, into the car
    slab = (screen_b[1] - top_z + 1.0) * math.cos(lean_back)
    glass_len = math.hypot(screen_t[0] - screen_b[0], screen_b[1] - screen_t[1])
    cabin_back = max(-rear + 5.8, -7.2)  # the rear window's foot or top, whichever is nearer
    shelters = [
        obj("cabin_shelter", (0, (1.6 + roofY) / 2, (cabin_back + top_z) / 2), comps=[
            {"type": "ParticleShelter", "size": [2 * hw - 1.0, roofY - 1.6, top_z - cabin_back]}]),
        obj("windscreen_shelter",
            (0, (screen_b[0] + screen_t[0]) / 2 + inward[0] * slab / 2, (screen_b[1] + screen_t[1]) / 2 + inward[1] * slab / 2),
            (-math.degrees(lean_back), 0, 0), comps=[
            {"type": "ParticleShelter", "size": [2 * hw - 1.0, glass_len, slab]}]),
    ]

    # ---- the cockpit, laid out from the driver's eye ----
    interior = []
    # The dashboard fills the cabin below the windscreen; its top is the line under the bonnet.
    cluster_z = ez + 6.2
    dash_rear = cluster_z + 0.25
    interior.append(box("dashboard", (0, cowlY - 2.2, (dash_rear + cowlZ) / 2), (2 * hw - 0.9, 3.6, cowlZ - dash_rear), dash))
    interior.append(box("dashboard_top", (0, cowlY - 0.35, (dash_rear + cowlZ) / 2 + 0.2),
                        (2 * hw - 1.0, 0.3, cowlZ - dash_rear - 0.2), dash_top))
    interior.append(box("dash_trim", (1.8, cowlY - 1.2, dash_rear - 0.02), (2 * hw - 5.0, 0.35, 0.1),
                        mat(scaled(car["paint"], 0.8) if kind != "compact" else (0.55, 0.57, 0.60))))
    interior.append(box("center_display", (1.6, cowlY - 0.9, dash_rear + 0.3), (2.6, 1.2, 0.2),
                        mat((0.05, 0.12, 0.16), lit=False, emission=(0.05, 0.25, 0.35))))

    # The instrument cluster in front of the driver, tilted towards the eye, under its hood.
    cluster_y = ey - 3.55
    to_eye = math.degrees(math.atan2(ey - cluster_y, cluster_z - ez))
    dial_r = 0.95
    spread = 1.22
    cluster_children = [
        box("cluster_back", (0, 0, 0.22), (2 * spread + 2 * dial_r + 0.6, 2 * dial_r + 0.5, 0.2),
            mat(scaled(car["dash"], 0.6))),
    ]
    for i, (kind_, x) in enumerate((("speed", -spread), ("rpm", spread))):
        tex = dials[kind_]
        face_ = shape("dial_%s_face" % kind_, "quad", (0, 0, 0), (2 * dial_r, 2 * dial_r, 1),
                      mat((1, 1, 1), lit=False, texture=tex))
        bezel = shape("dial_%s_bezel" % kind_, "cylinder", (0, 0, 0.08), (2 * dial_r + 0.22, 0.12, 2 * dial_r + 0.22),
                      mat(d["bezel"]), rot=(90, 0, 0), segments=32)
        needle_bar = box("needle_bar", (0, dial_r * 0.32, 0), (0.075, dial_r * 0.98, 0.02),
                         mat(d["needle"], lit=False, emission=scaled(d["needle"], 0.5)))
        cap = shape("needle_cap", "cylinder", (0, 0, -0.02), (0.22, 0.05, 0.22), mat((0.08, 0.08, 0.08)), rot=(90, 0, 0))
        needle = obj("needle_" + kind_, (0, 0, -0.04), children=[needle_bar, cap])
        cluster_children.append(obj("dial_" + kind_, (x, 0, 0), children=[face_, bezel, needle]))
    interior.append(obj("cluster", (ex + 0.15, cluster_y, cluster_z), (to_eye - 6, 0, 0), children=cluster_children))
    # A thin visor over the dials keeps the sun off them.
    visor_y = cluster_y + (dial_r + 0.35) * math.cos(math.radians(to_eye - 6))
    visor_z = cluster_z + (dial_r + 0.35) * math.sin(math.radians(to_eye - 6)) - 0.35
    interior.append(box("cluster_visor", (ex + 0.15, visor_y, visor_z), (2 * spread + 2 * dial_r + 0.8, 0.22, 1.1),
                        mat(scaled(car["dash"], 0.8)), (to_eye - 20, 0, 0)))

    # The steering wheel: rim, three spokes and the hub, on its column. Its local y axis points
    # up at the driver, so a turn about it reads clockwise when steering right.
    wheel_r = 2.3 if kind != "supercar" else 2.1
    rim_t = 0.34
    wheel_children = []
    segs = 24
    for i in range(segs):
        a = 360.0 * i / segs
        ar = math.radians(a)
        wheel_children.append(box("rim_%02d" % i, (wheel_r * math.cos(ar), 0, wheel_r * math.sin(ar)),
                                  (2 * math.pi * wheel_r / segs * 1.12, rim_t, rim_t), mat(car["trim"]), (0, -a - 90, 0)))
    wheel_children.append(box("rim_marker", (0, 0.01, wheel_r), (0.5, rim_t + 0.04, rim_t + 0.04), mat(car["paint"])))
    for name_, a, b in (("spoke_left", (-0.7, 0, 0), (-wheel_r, 0, -0.2)), ("spoke_right", (0.7, 0, 0), (wheel_r, 0, -0.2)),
                        ("spoke_low", (0, 0, -0.7), (0, 0, -wheel_r))):
        mx, mz = (a[0] + b[0]) / 2, (a[2] + b[2]) / 2
        length = math.hypot(b[0] - a[0], b[2] - a[2])
        yaw = -math.degrees(math.atan2(b[2] - a[2], b[0] - a[0]))
        wheel_children.append(box(name_, (mx, -0.05, mz), (length, 0.22, 0.55), mat(scaled(car["trim"], 1.4)), (0, yaw, 0)))
    wheel_children.append(shape("hub", "cylinder", (0, -0.1, 0), (1.5, 0.5, 1.5), mat(scaled(car["trim"], 1.3)), segments=20))
    wheel_children.append(box("column", (0, -1.8, 0), (0.6, 3.0, 0.6), black))
    wheel_z = ez + 3.6
    wheel_y = ey - 5.6
    steer_wheel = obj("steering_wheel", (ex, wheel_y, wheel_z), (-62, 0, 0), children=wheel_children)
    interior.append(steer_wheel)

    # ---- the markers and effects the car's other parts animate ----
    axle_f = front - 4.6
    axle_r = -rear + 4.4
    wheel_radius = 2.5
    track = hw - 1.3
    markers = []
    for n, x, z in (("front_left", -track, axle_f), ("front_right", track, axle_f),
                    ("rear_left", -track, axle_r), ("rear_right", track, axle_r)):
        markers.append(obj(n + "_dummy", (x, wheel_radius, z)))
    markers.append(obj("shadow_dummy", (0, 0.05, (front - rear) / 2)))
    markers.append(obj("light_ground_dummy", (0, 0.12, front + 55)))
    markers.append(obj("low_beam_ground_dummy", (0, 0.1, front + LOW_BEAM_POOL[1] / 2 + 4)))
    markers.append(obj("muzzle_flash_dummy", (-hw + 2.2, 1.8, -rear - 0.9)))
    if kind != "compact":
        markers.append(obj("muzzle_flash_dummy_second", (hw - 2.2, 1.8, -rear - 0.9)))
    for side in (-1, 1):
        x = side * (hw - 2.2)
        markers.append(shape("exhaust_" + ("left" if side < 0 else "right"), "cylinder", (x, 1.8, -rear - 0.2),
                             (0.8, 1.0, 0.8), chrome, rot=(90, 0, 0)) if (kind != "compact" or side < 0) else None)
    markers = [m for m in markers if m]

    lamp_y = min(5.3, hoodFrontY - 0.9)
    spot = obj("Spotlight", (0, lamp_y, front + 0.5), (8, 0, 0),
               comps=[{"type": "Light", "lightType": "spot", "color": [1.0, 0.96, 0.85, 1], "intensity": 2.2,
                       "range": 420, "spotAngle": 38}])
    # The low beams, on all night long (the look of a night switches the objects tagged
    # night_only on): a shorter, wider cone than the far lights', tipped further down, with a
    # soft pool of light on the road ahead that follows the car like the far lights' pool.
    low_beams = obj("low_beams", (0, lamp_y, front + 0.5), (LOW_BEAM_PITCH, 0, 0), tag="night_only", active=False,
                    comps=[{"type": "Light", "lightType": "spot", "color": [1.0, 0.93, 0.78, 1], "intensity": 1.6,
                            "range": 260, "spotAngle": 64}])
    far_lights = shape("far_lights", "box", (0, lamp_y, front + 0.2), (2 * hw - 1.6, 1.0, 0.1),
                       mat((1.0, 1.0, 0.92), lit=False, emission=(1.0, 1.0, 0.9), alpha=0.85, transparent=True))
    # A mark object is turned so that its local x runs back down the road from the rear tyre;
    # SkidManager stretches that x scale, and the mesh child covers 0.4 units per unit of it.
    skids = []
    for n, x in (("skid_left", -track), ("skid_right", track)):
        skids.append(obj(n, (x, 0.06, axle_r), rot=(0, 90, 0), active=False, children=[
            shape(n + "_mark", "plane", (0.2, 0, 0), (0.4, 1, 1.6),
                  mat((0.03, 0.03, 0.03), alpha=0.7, transparent=True))]))
    smokes = []
    for n, x in (("particle_skid_smoke_left", -track), ("particle_skid_smoke_right", track)):
        smokes.append(obj(n, (x, 0.8, axle_r), comps=[{
            "type": "ParticleSystem", "playOnAwake": False, "looping": True, "rate": 30, "lifetime": 1.2,
            "speed": 4, "direction": [0, 0.6, -1], "spread": 25, "size": 3, "sizeEnd": 9,
            "startColor": [0.85, 0.85, 0.85, 0.55], "endColor": [0.9, 0.9, 0.9, 0.0], "gravity": -2,
            "shapeSize": [1.5, 0.2, 1.5], "maxParticles": 120}]))

    pc = car["powerConstant"]
    mover = {
        "type": "CarMover", "enabled": False,
        "powerConstant": pc, "hasBlowOff": car["hasBlowOff"], "carWidth": hw, "frontLength": front,
        "defaultOneEgiklik": car["pitch"], "oneArkayaYatmaAcisi": car["oneArkaya"],
        "yanaYatmaKatsayisiNew": car["yana"],
        "engineSound": "sounds/engine_" + car["key"][-1], "engineVolume": car["engineVolume"],
        "extraPitch": car["extraPitch"], "hornSound": "sounds/horn_" + car["key"][-1], "hornPitch": car["hornPitch"],
        "cameraX": round(eye_x(car), 3), "cameraY": car["eyeY"], "cameraZMin": car["zMin"], "cameraZMax": car["zMax"],
        "extraCameraDistance": 0,
        "needleAxle": "Z", "needleAxleDir": 1,
        "analogSpeedIndicatorAngleAtZero": 135, "analogSpeedIndicatorAngleAtMax": -135,
        "maxAnalogSpeedIndicatorValue": car["speedMax"],
        "analogRpmIndicatorAngleAtZero": 135, "analogRpmIndicatorAngleAtMax": -135,
        "maxAnalogRpmIndicatorValue": car["rpmMax"] * 1000,
        "steerWheel": "steering_wheel", "lightGround": "light_ground",
        "wheelFL": "wheel_FL", "wheelFR": "wheel_FR", "wheelRL": "wheel_RL", "wheelRR": "wheel_RR",
    }
    length = front + rear
    collider = {"type": "BoxCollider", "center": [0, 5.0, (front - rear) / 2], "size": [2 * hw, 10.0, length],
                "isTrigger": True}
    # The collision code's parts wait, switched off, for the run's set-up (and for a crash).
    collisions = [{"type": "CarCollisionDetector", "enabled": False}, {"type": "CarCrashedMover", "enabled": False},
                  {"type": "CrashEffects"}]
    body = obj("body", tag="body", comps=[mover, collider] + collisions, children=[
        obj("full_body", tag="full_body", children=full_body),
        obj("interior", children=interior),
        spot, low_beams, far_lights, rear_cam] + shelters + markers + skids + smokes)

    # Wheels and shadow live beside the body: they follow its markers without leaning.
    holders = []
    for n, short, x, z in (("front_left", "FL", -track, axle_f), ("front_right", "FR", track, axle_f),
                           ("rear_left", "RL", -track, axle_r), ("rear_right", "RR", track, axle_r)):
        side = -1 if x < 0 else 1
        tyre = shape("wheel_" + short, "cylinder", (0, 0, 0), (2 * wheel_radius, 1.9, 2 * wheel_radius), rubber,
                     rot=(0, 0, 90), segments=20,
                     children=[shape("rim", "cylinder", (0, side * 0.06, 0), (0.62, 1.0, 0.62), chrome, segments=16)])
        holders.append(obj(n, (x, wheel_radius, z), children=[tyre]))
    shadow = shape("shadow_car", "plane", (0, 0.04, (front - rear) / 2), (2 * hw + 1.5, 1, length + 2.0),
                   mat((0, 0, 0), lit=False, alpha=0.45, transparent=True))
    light_ground = obj("light_ground", (0, 0.12, front + 55), comps=[
        renderer("plane", mat((1.0, 0.97, 0.85), lit=False, emission=(0.25, 0.24, 0.2), alpha=0.16, transparent=True)),
        {"type": "ShadowMover", "dummyToFollow": "light_ground_dummy"}], scale=(34, 1, 90))

    low_beam_ground = obj("low_beam_ground", (0, 0.1, front + LOW_BEAM_POOL[1] / 2 + 4), tag="night_only", active=False,
                          comps=[renderer("plane", mat((1.0, 0.93, 0.78), lit=False, alpha=0.42, transparent=True,
                                                       texture=LOW_BEAM_POOL_TEXTURE)),
                                 {"type": "ShadowMover", "dummyToFollow": "low_beam_ground_dummy"}],
                          scale=(LOW_BEAM_POOL[0], 1, LOW_BEAM_POOL[1]))

    root = obj(car["key"], comps=[{"type": "WheelMover"}, {"type": "SkidManager"}],
               children=[body] + holders + [shadow, light_ground, low_beam_ground])
    return root


def dump(v, indent=0):
    """JSON with one object per line inside lists of objects, so the files read as parts lists."""
    pad = "  " * indent
    if isinstance(v, dict) and ("children" in v or "objects" in v):
        items = []
        for k, val in v.items():
            if k in ("children", "objects"):
                inner = ",\n".join(dump(c, indent + 2) for c in val)
                items.append('%s  "%s": [\n%s\n%s  ]' % (pad, k, inner, pad))
            else:
                items.append('%s  "%s": %s' % (pad, k, json.dumps(val, separators=(", ", ": "))))
        return "%s{\n%s\n%s}" % (pad, ",\n".join(items), pad)
    return pad + json.dumps(v, separators=(", ", ": "))


def main():
    draw_low_beam_pool()
    for car in CARS:
        dials = draw_dials(car)
        path = os.path.join(OUT, "cars", car["key"] + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(dump(make_car(car, dials)))
            f.write("\n")
        print("wrote", os.path.relpath(path, OUT))


if __name__ == "__main__":
    main()
