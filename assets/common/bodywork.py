"""Car bodies lofted from cross-sections: the shared shape rules of the player cars
(assets/cars/make_cars.py) and the traffic (assets/traffic/models.py).

A body is a list of stations along the car's z axis, rear to front. Each station is a ring of
points in x-y: a rounded section whose width, bottom and top follow the car's side and plan
views, so the roof, the bonnet and the boot come out rounded and the wheel arches are cut out
of the sills. The engine skins the rings (MeshRenderer mesh "loft") with smooth normals.
"""
import math

# Points per quarter of a ring: top corner and bottom corner.
TOP_PTS = 5
BOT_PTS = 3


def _r(v):
    return round(v, 3)


def ring(w, y0, y1, rt=1.0, rb=0.4, top_w=None, fender=0.0):
    """A section `w` half wide at the bottom, narrowing to `top_w` at the top, from y0 to y1;
    top corners rounded by rt, bottom ones by rb; `fender` raises the top corners above the
    centre line (humps over the wheels, or the flat of a boot lid at the sides)."""
    h = max(y1 - y0, 0.02)
    top_w = w if top_w is None else top_w
    rt = max(0.01, min(rt, h * 0.7, top_w * 0.9))
    rb = max(0.01, min(rb, h * 0.3, w * 0.9))
    right = []
    cx, cy = w - rb, y0 + rb
    for i in range(BOT_PTS):
        a = -math.pi / 2 + (math.pi / 2) * i / (BOT_PTS - 1)
        right.append((cx + rb * math.cos(a), cy + rb * math.sin(a)))
    cx, cy = top_w - rt, y1 + fender - rt
    for i in range(TOP_PTS):
        a = (math.pi / 2) * i / (TOP_PTS - 1)
        right.append((cx + rt * math.cos(a), cy + rt * math.sin(a)))
    pts = [(0.0, y0)] + right + [(0.0, y1)] + [(-x, y) for x, y in reversed(right)]
    return [[_r(x), _r(y)] for x, y in pts]


def band(w, y0, y1, thick=0.5, rb=0.4, top_w=None):
    """The right side of a ring from its sill to its top corner, as a panel `thick` deep: doors."""
    top_w = w if top_w is None else top_w
    outer = []
    n = 7
    for i in range(n):
        t = i / (n - 1)
        y = y0 + (y1 - y0) * t
        x = w + (top_w - w) * t - (rb * (1 - math.sin(math.pi / 2 * min(1.0, t * 4))) if t < 0.25 else 0.0)
        outer.append((x, y))
    inner = [(x - thick, y) for x, y in reversed(outer)]
    return [[_r(x), _r(y)] for x, y in outer + inner]


def mirror_x(points):
    """The same ring on the other side of the car (x turned round, order kept a ring)."""
    return [[-x, y] for x, y in reversed(points)]


def loft(name, sections, material, pos=(0, 0, 0), children=None, active=True):
    """A scene object with a lofted mesh; `sections` are (z, points) or (z, points, sharp)."""
    secs = []
    for s in sections:
        d = {"z": _r(s[0]), "points": s[1]}
        if len(s) > 2 and s[2]:
            d["sharp"] = True
        secs.append(d)
    o = {"name": name, "position": [_r(v) for v in pos],
         "components": [{"type": "MeshRenderer", "mesh": "loft", "loft": {"sections": secs}, "materials": [material]}]}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def sheet(name, sections, material):
    """A one-sided pane over (z, points) sections, each a run of points that is not closed into a
    ring: seen only from the side (next point - point) x (+z) points to. Glass the outside sees
    and the driver inside looks through."""
    o = loft(name, sections, material)
    o["components"][0]["loft"]["open"] = True
    return o


def interp(table, z):
    """Piecewise-linear value of a [(z, value), ...] table sorted by z, held flat past its ends."""
    if z <= table[0][0]:
        return table[0][1]
    for (za, va), (zb, vb) in zip(table, table[1:]):
        if z <= zb:
            t = (z - za) / (zb - za) if zb != za else 1.0
            return va + (vb - va) * t
    return table[-1][1]


def arch(z, clearance, axles, radius, gap=0.35):
    """The body's lowest point at z: the sill height, lifted into a round arch over each wheel
    (down to the wheel's centre at its two ends)."""
    y = clearance
    R = radius + gap
    for az in axles:
        d = abs(z - az)
        if d <= R:
            y = max(y, radius + math.sqrt(max(R * R - d * d, 0.0)))
    return y


def arch_stations(axles, radius, gap=0.35):
    """Stations that draw the arches round: along each arch and just outside its two feet."""
    R = radius + gap
    out = []
    for az in axles:
        for k in range(-4, 5):
            out.append(az + R * math.sin(math.pi / 2 * k / 4))
        out += [az - R - 0.05, az + R + 0.05]
    return out


def stations(z0, z1, step, extra=()):
    """Station positions from z0 to z1 about `step` apart, plus the given ones (sorted, unique)."""
    n = max(1, int(math.ceil((z1 - z0) / step)))
    zs = {round(z0 + (z1 - z0) * i / n, 3) for i in range(n + 1)}
    zs.update(round(z, 3) for z in extra if z0 <= z <= z1)
    return sorted(zs)


def body(name, material, z0, z1, width, top, bottom, rt, rb=0.45, top_w=None, fender=None, step=1.2, extra=()):
    """A lofted body from z0 to z1. width, top, bottom, rt (and top_w, fender) are functions of z."""
    secs = []
    for z in stations(z0, z1, step, extra):
        w = width(z)
        y1 = top(z)
        y0 = min(bottom(z), y1 - 0.3)
        tw = top_w(z) if top_w else w
        secs.append((z, ring(w, y0, y1, rt(z), rb, tw, fender(z) if fender else 0.0)))
    return loft(name, secs, material)


def rounded_end(z_end, z_full, depth_in=0.6, drop=0.0):
    """Plan and height shrink towards a bumper: (width loss, top drop) at z between the full
    section (z_full) and the end (z_end), rounded like a quarter ellipse."""
    span = abs(z_full - z_end)

    def f(z):
        if span <= 0:
            return 0.0, 0.0
        t = min(1.0, max(0.0, abs(z - z_full) / span))
        k = 1.0 - math.sqrt(max(0.0, 1.0 - t * t))
        return depth_in * k, drop * k
    return f


def greenhouse_sections(z_back_base, z_back_top, z_front_top, z_front_base, y_base, y_roof, w_base, w_roof, rt,
                        step=1.0):
    """The glass: from the rear window's foot up over the roof and down the windscreen."""
    def top(z):
        if z <= z_back_top:
            t = (z - z_back_base) / max(z_back_top - z_back_base, 1e-3)
            return y_base + (y_roof - y_base) * math.sin(math.pi / 2 * t) ** 0.8
        if z >= z_front_top:
            t = (z_front_base - z) / max(z_front_base - z_front_top, 1e-3)
            return y_base + (y_roof - y_base) * math.sin(math.pi / 2 * t) ** 0.8
        return y_roof
    secs = []
    for z in stations(z_back_base, z_front_base, step, (z_back_top, z_front_top)):
        y1 = max(top(z), y_base + 0.05)
        t = (y1 - y_base) / max(y_roof - y_base, 1e-3)
        tw = w_base + (w_roof - w_base) * t
        secs.append((z, ring(w_base, y_base, y1, rt * max(t, 0.05), 0.05, tw)))
    return secs, top
