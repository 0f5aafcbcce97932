#!/usr/bin/env python3
"""Draws the game's icon: a car seen from behind on a four-lane road running into a sunset,
on a rounded square. Writes icon/dravio_<size>.png for the window and the desktop's icon
theme (256, 128, 64, 32 pixels).

Run from anywhere: python3 assets/icon/make_icon.py [ASSETS_DIR]. Only the standard library
is used and the output is deterministic.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)
OUT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ASSETS

# The PNG writer of the other generated pictures.
sys.path.insert(0, os.path.join(ASSETS, "world"))
import make_textures as textures  # noqa: E402

SIZE = 256          # the largest picture; the smaller ones are halvings of it
SUB = 3             # samples per pixel along each axis
HORIZON = 0.47      # where the road meets the sky, from the top
CORNER = 0.19       # corner radius of the rounded square


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def inside_rounded(u, v, x0, y0, x1, y1, r):
    if u < x0 or u > x1 or v < y0 or v > y1:
        return False
    cx = min(max(u, x0 + r), x1 - r)
    cy = min(max(v, y0 + r), y1 - r)
    return (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def road_half_width(v):
    """Half the road's width at height v: a point at the horizon, wider than the icon below."""
    return 0.02 + (v - HORIZON) / (1.0 - HORIZON) * 0.62


def sample(u, v):
    """Colour (r, g, b, a) at u, v in 0..1, v down."""
    if not inside_rounded(u, v, 0.0, 0.0, 1.0, 1.0, CORNER):
        return (0.0, 0.0, 0.0, 0.0)
    # Sky: night blue at the top to a warm glow at the horizon, with the sun half set.
    if v < HORIZON:
        t = v / HORIZON
        col = mix((0.05, 0.06, 0.20), (0.55, 0.18, 0.38), t ** 1.3)
        col = mix(col, (1.0, 0.55, 0.25), max(0.0, t - 0.7) / 0.3 * 0.8)
        d = math.hypot(u - 0.5, (v - HORIZON) * 1.0)
        if d < 0.2:
            # The sun's lower stripes, cut as the heat above the road makes them.
            stripe = v > HORIZON - 0.09 and int((HORIZON - v) * 60) % 2 == 1
            if not stripe:
                col = mix((1.0, 0.85, 0.35), (1.0, 0.45, 0.30), max(0.0, (v - (HORIZON - 0.2)) / 0.2))
        return col + (1.0,)
    # Ground and road.
    hw = road_half_width(v)
    x = u - 0.5
    if abs(x) > hw:
        return (0.07, 0.06, 0.12, 1.0)
    col = (0.20, 0.20, 0.26)
    depth = 1.0 / max(v - HORIZON, 1e-3)  # grows towards the horizon
    rel = x / hw                           # -1 .. 1 across the road
    line_w = 0.045
    if abs(abs(rel) - 0.96) < line_w * 0.8:
        col = (0.92, 0.92, 0.88)           # the road's edges
    for k in (-0.5, 0.0, 0.5):
        if abs(rel - k) < line_w * 0.6 and (depth * 0.9) % 1.0 < 0.5:
            col = (0.95, 0.95, 0.90)       # the dashed lane lines
    # The car, seen from behind, in the middle of the road.
    col = car(u, v, col)
    return col + (1.0,)


def car(u, v, col):
    cx, w = 0.5, 0.30
    x0, x1 = cx - w / 2, cx + w / 2
    # tyres
    if 0.86 <= v <= 0.93 and (x0 + 0.01 <= u <= x0 + 0.07 or x1 - 0.07 <= u <= x1 - 0.01):
        return (0.04, 0.04, 0.05)
    # roof and rear window
    if inside_rounded(u, v, x0 + 0.045, 0.63, x1 - 0.045, 0.75, 0.035):
        if inside_rounded(u, v, x0 + 0.065, 0.648, x1 - 0.065, 0.735, 0.02):
            return mix((0.35, 0.45, 0.65), (0.12, 0.16, 0.28), (v - 0.648) / 0.09)
        return (0.62, 0.07, 0.10)
    # body
    if inside_rounded(u, v, x0, 0.72, x1, 0.885, 0.04):
        if 0.765 <= v <= 0.80 and (x0 + 0.018 <= u <= x0 + 0.075 or x1 - 0.075 <= u <= x1 - 0.018):
            return (1.0, 0.30, 0.18)       # tail lights
        if 0.82 <= v <= 0.845 and abs(u - cx) < 0.04:
            return (0.92, 0.92, 0.85)      # number plate
        return mix((0.86, 0.12, 0.14), (0.55, 0.05, 0.08), (v - 0.72) / 0.165)
    # its shadow on the road
    if 0.885 < v <= 0.905 and x0 - 0.01 <= u <= x1 + 0.01:
        return mix(col, (0.0, 0.0, 0.0), 0.5)
    return col


def render(size):
    rows = []
    n = SUB * SUB
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUB):
                for sx in range(SUB):
                    r, g, b, a = sample((x + (sx + 0.5) / SUB) / size, (y + (sy + 0.5) / SUB) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / n
            if a > 0:
                row.append((acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], a))
            else:
                row.append((0.0, 0.0, 0.0, 0.0))
        rows.append(row)
    return rows


def halve(rows):
    """Box filter to half the size, weighting colour by coverage."""
    out = []
    for y in range(0, len(rows), 2):
        row = []
        for x in range(0, len(rows[0]), 2):
            px = [rows[y][x], rows[y][x + 1], rows[y + 1][x], rows[y + 1][x + 1]]
            a = sum(p[3] for p in px)
            if a > 0:
                row.append(tuple(sum(p[i] * p[3] for p in px) / a for i in range(3)) + (a / 4,))
            else:
                row.append((0.0, 0.0, 0.0, 0.0))
        out.append(row)
    return out


def write_png(path, rows):
    textures.write_png(path, len(rows[0]), len(rows), rows)


def main():
    rows = render(SIZE)
    size = SIZE
    while size >= 32:
        write_png(os.path.join(OUT, "icon", "dravio_%d.png" % size), rows)
        rows = halve(rows)
        size //= 2


if __name__ == "__main__":
    main()
