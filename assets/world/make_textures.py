#!/usr/bin/env python3
"""Draws the game's generated textures (road, ground, walls, sprite sheets) into PNG files.

Run from anywhere: python3 assets/world/make_textures.py. Only the standard library is used,
so the pictures can be re-made on any machine; the output is deterministic.
"""
import math
import os
import sys
import random

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)

sys.path.insert(0, os.path.join(ASSETS, "common"))
import png_writer  # noqa: E402

# Where the files go: the assets folder itself, or the assets folder given on the command line
# (the check that the committed files are what this script writes uses a temporary one).
OUT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ASSETS


def write_png(path, w, h, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) floats 0..1."""
    rows = [bytes(clamp8(c) for px in row for c in px) for row in pixels]
    png_writer.write_png(path, w, h, rows)
    print("wrote", os.path.relpath(path, OUT), w, "x", h)


def clamp8(v):
    return max(0, min(255, int(round(v * 255))))


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    return tuple(lerp(a, b, t) for a, b in zip(c1, c2))


def smooth(t):
    return t * t * (3 - 2 * t)


class Noise:
    """Tileable value noise on a square lattice of `period` cells."""

    def __init__(self, seed, period):
        rnd = random.Random(seed)
        self.p = period
        self.v = [[rnd.random() for _ in range(period)] for _ in range(period)]

    def at(self, x, y):
        p = self.p
        xi, yi = int(math.floor(x)), int(math.floor(y))
        fx, fy = smooth(x - xi), smooth(y - yi)
        x0, y0, x1, y1 = xi % p, yi % p, (xi + 1) % p, (yi + 1) % p
        a = lerp(self.v[y0][x0], self.v[y0][x1], fx)
        b = lerp(self.v[y1][x0], self.v[y1][x1], fx)
        return lerp(a, b, fy)


def fbm(noises, u, v):
    """Layered noise: each Noise object is one octave of a different lattice size."""
    total, amp, norm = 0.0, 1.0, 0.0
    for n in noises:
        total += amp * n.at(u * n.p, v * n.p)
        norm += amp
        amp *= 0.55
    return total / norm


def octaves(seed, sizes):
    return [Noise(seed + i, s) for i, s in enumerate(sizes)]


# ---------------------------------------------------------------- sprite sheets

def flame(u, v, t, rnd_rays):
    """One flash frame: u, v in -1..1 (flash points along -v .. +v), t 0..1 through the flash."""
    r = math.hypot(u * 1.6, v)
    ang = math.atan2(v, u)
    ray = 0.0
    for a0, width, length in rnd_rays:
        d = abs((ang - a0 + math.pi) % (2 * math.pi) - math.pi)
        ray = max(ray, max(0.0, 1 - d / width) * length)
    size = (0.35 + 0.65 * math.sin(min(1.0, t * 1.6) * math.pi / 2)) * (1 - 0.5 * t)
    reach = size * (0.45 + 0.55 * ray)
    if r > reach:
        return (0, 0, 0, 0)
    k = 1 - r / reach
    core = k ** 0.6
    col = mix((0.95, 0.25, 0.02), (1.0, 0.85, 0.35), core)
    col = mix(col, (1, 1, 0.92), max(0.0, core - 0.6) / 0.4)
    alpha = min(1.0, k * 2.2) * (1 - t * 0.6)
    return col + (alpha,)


def muzzle_flash_sheet():
    rows, cols, cell = 2, 4, 64
    w, h = cols * cell, rows * cell
    rnd = random.Random(11)
    frames = []
    for i in range(rows * cols):
        rays = [(rnd.uniform(-math.pi, math.pi), rnd.uniform(0.15, 0.4), rnd.uniform(0.5, 1.0)) for _ in range(7)]
        rays.append((math.pi / 2, 0.5, 1.0))  # the main tongue of flame, up the sheet
        rays.append((-math.pi / 2, 0.5, 0.8))
        frames.append(rays)
    px = [[(0, 0, 0, 0)] * w for _ in range(h)]
    for fy in range(rows):
        for fx in range(cols):
            i = fy * cols + fx  # frame order: left to right, top row first
            t = i / (rows * cols - 1)
            for y in range(cell):
                for x in range(cell):
                    u = (x + 0.5) / cell * 2 - 1
                    v = 1 - (y + 0.5) / cell * 2
                    px[fy * cell + y][fx * cell + x] = flame(u, v, t, frames[i])
    write_png(os.path.join(OUT, "sprites", "muzzle_flash_sheet.png"), w, h, px)


def explosion_sheet():
    rows, cols, cell = 4, 4, 96
    w, h = cols * cell, rows * cell
    n = octaves(21, [4, 8, 16])
    px = [[(0, 0, 0, 0)] * w for _ in range(h)]
    count = rows * cols
    for fy in range(rows):
        for fx in range(cols):
            t = (fy * cols + fx) / (count - 1)
            radius = 0.25 + 0.7 * (1 - (1 - t) ** 2.2)
            heat = max(0.0, 1 - t * 1.5)
            for y in range(cell):
                for x in range(cell):
                    u = (x + 0.5) / cell * 2 - 1
                    v = 1 - (y + 0.5) / cell * 2
                    r = math.hypot(u, v) / radius
                    turb = fbm(n, (u + 1) * 0.5 + t * 0.3, (v + 1) * 0.5 - t * 0.5)
                    edge = 1 - r + (turb - 0.5) * 0.7
                    if edge <= 0:
                        continue
                    k = min(1.0, edge * 3)
                    smoke = mix((0.32, 0.3, 0.28), (0.08, 0.08, 0.08), turb)
                    fire = mix((1.0, 0.35, 0.03), (1.0, 0.97, 0.78), min(1.0, edge * 2.6 * (0.6 + turb)))
                    c = mix(smoke, fire, min(1.0, heat * 1.7 * (0.45 + edge)))
                    a = k * (1 - t ** 3)
                    px[fy * cell + y][fx * cell + x] = c + (a,)
    write_png(os.path.join(OUT, "sprites", "explosion_sheet.png"), w, h, px)


# ---------------------------------------------------------------- road and ground

def tex(name, size, fn):
    px = [[fn(x / size, y / size) for x in range(size)] for y in range(size)]
    write_png(os.path.join(OUT, "world", "textures", name + ".png"), size, size, px)


SNOW_SHADE = (0.8, 0.84, 0.91)   # snow in its own shadow, blue-grey
SNOW_LIT = (0.96, 0.97, 1.0)


def road(name, base, grain, dash_col, edge_col, seed, snowy=False):
    """Covers the whole road, x -50..50 across the width, 100 units along it (the piece repeats it).
    Lane dividers at x -22, 0, 22 are dashed (30 on, 20 off); the edge lines at x +-46 solid.
    A snowy road is wet and dark where the tyres run, with grey slush between the wheel tracks
    and snow banked beyond the edge lines, so the lanes still read at a glance."""
    n = octaves(seed, [8, 32, 128])
    cracks = octaves(seed + 10, [16, 64])
    drift = octaves(seed + 20, [8, 32])

    def px(u, v):
        x = u * 100 - 50
        z = v * 100
        g = fbm(n, u, v)
        c = tuple(b * (1 - grain + 2 * grain * g) for b in base)
        # darker tyre tracks in the middle of each lane
        for lane in (-33, -11, 11, 33):
            for side in (-4.5, 4.5):
                d = abs(x - lane - side)
                if d < 2.2:
                    c = tuple(ch * (0.9 + 0.1 * d / 2.2) for ch in c)
        k = fbm(cracks, u, v)
        if abs(k - 0.5) < 0.004:
            c = tuple(ch * 0.85 for ch in c)
        line = None
        for lx in (-22, 0, 22):
            if abs(x - lx) < 0.55 and (z % 50) < 30:
                line = dash_col
        for lx in (-46, 46):
            if abs(x - lx) < 0.7:
                line = edge_col
        if line:
            wear = 0.8 + 0.2 * fbm(n, u * 3 % 1, v * 3 % 1)
            c = mix(c, line, wear * (0.85 if snowy else 1.0))
        if snowy:
            d = fbm(drift, u, v)
            # slush where no wheel runs: between a lane's two tracks and over the dividers
            lane_off = min(abs(x - lane) for lane in (-33, -11, 11, 33))
            if lane_off < 1.6 or lane_off > 8.5:
                c = mix(c, (0.62, 0.64, 0.68), 0.22 * smooth(max(0.0, min(1.0, d * 1.6 - 0.3))))
            # snow pushed to the sides, thickest at the kerb, ragged where it meets the asphalt
            edge = abs(x) - (47.0 + 2.2 * (d - 0.5))
            if edge > 0:
                c = mix(c, mix(SNOW_SHADE, SNOW_LIT, d), smooth(min(1.0, edge / 1.6)))
        return c + (1,)
    tex(name, 512, px)


def snow_over(dark, light, cover, edge=0.08):
    """`extra` for noise_tex: snow lies where the cover noise (0..1) is above its threshold, soft
    at the rim; the ground's own colour shows through elsewhere."""
    def fn(u, v, c):
        k, threshold = cover(u, v)
        t = smooth(max(0.0, min(1.0, (k - threshold) / edge + 0.5)))
        return mix(c, mix(dark, light, k), t)
    return fn


def noise_tex(name, seed, sizes, dark, light, size=256, extra=None):
    n = octaves(seed, sizes)

    def px(u, v):
        g = fbm(n, u, v)
        c = mix(dark, light, g)
        if extra:
            c = extra(u, v, c)
        return c + (1,)
    tex(name, size, px)


STRATA_BANDS = [(0.72, 0.38, 0.22), (0.85, 0.55, 0.33), (0.66, 0.32, 0.2), (0.92, 0.72, 0.5), (0.76, 0.45, 0.27),
                (0.6, 0.3, 0.19), (0.88, 0.62, 0.4)]


def world_textures():
    road("road_suburb", (0.24, 0.24, 0.25), 0.22, (0.93, 0.93, 0.9), (0.93, 0.93, 0.9), 101)
    road("road_desert", (0.36, 0.34, 0.32), 0.18, (0.95, 0.95, 0.92), (0.95, 0.78, 0.2), 102)
    noise_tex("grass", 111, [8, 32, 64], (0.22, 0.36, 0.13), (0.42, 0.58, 0.24))
    ripples = Noise(121, 16)
    noise_tex("sand", 122, [4, 16, 64], (0.78, 0.62, 0.42), (0.93, 0.8, 0.6),
              extra=lambda u, v, c: tuple(ch * (0.94 + 0.06 * math.sin((v * 9 + ripples.at(u * 16, v * 16) * 1.5) * 2 * math.pi)) for ch in c))
    noise_tex("gravel", 131, [32, 128], (0.45, 0.41, 0.37), (0.7, 0.65, 0.58))

    def joints(u, v, c):
        if (v * 4) % 1 < 0.02 or (u * 1) % 1 < 0.01:
            return tuple(ch * 0.78 for ch in c)
        return c
    noise_tex("concrete", 141, [16, 64], (0.66, 0.66, 0.64), (0.82, 0.82, 0.8), extra=joints)

    def boards(u, v, c):
        f = (v * 16) % 1
        return tuple(ch * (0.8 if f < 0.12 else 1.0 - 0.08 * f) for ch in c)
    noise_tex("siding", 151, [4, 64], (0.86, 0.86, 0.86), (1.0, 1.0, 1.0), extra=boards)

    def shingles(u, v, c):
        row = int(v * 12)
        f = (v * 12) % 1
        col = (u * 10 + 0.5 * (row % 2)) % 1
        k = 0.72 if f < 0.14 or col < 0.05 else 1.0
        return tuple(ch * k for ch in c)
    noise_tex("shingles", 161, [16, 64], (0.55, 0.55, 0.55), (0.85, 0.85, 0.85), extra=shingles)

    def bricks(u, v, c):
        row = int(v * 16)
        f = (v * 16) % 1
        col = (u * 8 + 0.5 * (row % 2)) % 1
        if f < 0.1 or col < 0.05:
            return (0.75, 0.72, 0.68)
        return c
    noise_tex("brick", 171, [16, 64], (0.55, 0.25, 0.18), (0.72, 0.36, 0.26), extra=bricks)
    noise_tex("foliage", 181, [8, 16, 64], (0.12, 0.27, 0.09), (0.33, 0.52, 0.18))
    cr = octaves(191, [8, 32])

    def rock_cracks(u, v, c):
        k = fbm(cr, u, v)
        return tuple(ch * (0.75 if abs(k - 0.5) < 0.015 else 1.0) for ch in c)
    noise_tex("rock", 192, [4, 16, 64], (0.42, 0.27, 0.18), (0.68, 0.47, 0.32), extra=rock_cracks)
    bands = STRATA_BANDS
    wob = octaves(201, [4, 16])

    def strata(u, v, c):
        t = (v + 0.04 * fbm(wob, u, v)) * len(bands)
        b = bands[int(t) % len(bands)]
        return tuple(bc * (0.85 + 0.3 * (ch - 0.5)) for bc, ch in zip(b, c))
    noise_tex("strata", 202, [8, 32, 128], (0.35, 0.35, 0.35), (0.65, 0.65, 0.65), extra=strata)
    noise_tex("water", 211, [4, 16], (0.12, 0.22, 0.3), (0.25, 0.4, 0.5))
    noise_tex("cactus", 221, [4, 64], (0.2, 0.36, 0.18), (0.3, 0.48, 0.25),
              extra=lambda u, v, c: tuple(ch * (0.82 if (u * 12) % 1 < 0.25 else 1.0) for ch in c))
    noise_tex("bark", 231, [8, 64], (0.25, 0.18, 0.12), (0.42, 0.31, 0.21),
              extra=lambda u, v, c: tuple(ch * (0.85 if (u * 9 + 0.1 * math.sin(v * 20)) % 1 < 0.2 else 1.0) for ch in c))
    snow_textures(ripples)


def snow_textures(ripples):
    """The snow looks' ground, roofs and trees: each one a stand-in for a clear-weather texture,
    tiling the same way, so a snowy look draws exactly what the others draw."""
    road("road_suburb_snow", (0.17, 0.175, 0.19), 0.2, (0.9, 0.9, 0.88), (0.9, 0.9, 0.88), 101, snowy=True)
    road("road_desert_snow", (0.22, 0.215, 0.22), 0.18, (0.92, 0.92, 0.9), (0.92, 0.76, 0.22), 102, snowy=True)
    tufts = octaves(301, [16, 64])
    # Snow over the lawns and verges: a few tufts of grass poke through.
    noise_tex("grass_snow", 302, [4, 16, 64], SNOW_SHADE, SNOW_LIT,
              extra=lambda u, v, c: mix(c, (0.36, 0.43, 0.3), 0.7 * smooth(max(0.0, min(1.0, (fbm(tufts, u, v) - 0.68) / 0.08)))))
    # Sand dusted: snow in the troughs of the ripples and in drifts, the crests still sandy.
    cover = octaves(311, [4, 16])
    noise_tex("sand_snow", 122, [4, 16, 64], (0.78, 0.62, 0.42), (0.93, 0.8, 0.6),
              extra=snow_over(SNOW_SHADE, SNOW_LIT, lambda u, v: (
                  0.55 * fbm(cover, u, v) + 0.45 * (0.5 - 0.5 * math.sin((v * 9 + ripples.at(u * 16, v * 16) * 1.5) * 2 * math.pi)),
                  0.42)))
    grit = octaves(321, [32, 128])
    noise_tex("gravel_snow", 131, [32, 128], (0.45, 0.41, 0.37), (0.7, 0.65, 0.58),
              extra=snow_over(SNOW_SHADE, SNOW_LIT, lambda u, v: (fbm(grit, u, v), 0.4)))

    def packed(u, v, c):
        # trodden snow on the pavement, the slabs' joints showing as faint lines
        if (v * 4) % 1 < 0.02 or (u * 1) % 1 < 0.01:
            return tuple(ch * 0.9 for ch in c)
        return c
    noise_tex("concrete_snow", 331, [16, 64], (0.78, 0.81, 0.87), (0.93, 0.94, 0.97), extra=packed)
    clumps = octaves(341, [8, 32])
    noise_tex("foliage_snow", 181, [8, 16, 64], (0.12, 0.27, 0.09), (0.33, 0.52, 0.18),
              extra=snow_over(SNOW_SHADE, SNOW_LIT, lambda u, v: (fbm(clumps, u, v), 0.52)))

    def snowy_shingles(u, v, c):
        row = int(v * 12)
        f = (v * 12) % 1
        col = (u * 10 + 0.5 * (row % 2)) % 1
        # the rows' lower edges stand out of the snow as thin dark lines
        return tuple(ch * (0.8 if f < 0.07 or col < 0.02 else 1.0) for ch in c)
    noise_tex("shingles_snow", 351, [16, 64], (0.82, 0.85, 0.91), (0.97, 0.98, 1.0), extra=snowy_shingles)
    # Boulders with snow settled in their hollows, the cracks still dark.
    cr = octaves(191, [8, 32])
    caps = octaves(371, [4, 16])
    snowy_rock = snow_over(SNOW_SHADE, SNOW_LIT, lambda u, v: (fbm(caps, u, v), 0.5))
    noise_tex("rock_snow", 192, [4, 16, 64], (0.42, 0.27, 0.18), (0.68, 0.47, 0.32),
              extra=lambda u, v, c: snowy_rock(u, v, tuple(ch * (0.75 if abs(fbm(cr, u, v) - 0.5) < 0.015 else 1.0) for ch in c)))
    bands = 7
    wob = octaves(201, [4, 16])
    dust = octaves(361, [16, 64])

    def strata(u, v, c):
        # the same bands as the dry cliffs, snow lying on every ledge and dusting the faces
        t = (v + 0.04 * fbm(wob, u, v)) * bands
        b = STRATA_BANDS[int(t) % bands]
        rock = tuple(bc * (0.85 + 0.3 * (ch - 0.5)) for bc, ch in zip(b, c))
        ledge = (t % 1) > 0.8
        k = fbm(dust, u, v)
        snow = 0.9 if ledge and k > 0.35 else (0.55 if k > 0.62 else 0.0)
        return mix(rock, mix(SNOW_SHADE, SNOW_LIT, k), snow)
    noise_tex("strata_snow", 202, [8, 32, 128], (0.35, 0.35, 0.35), (0.65, 0.65, 0.65), extra=strata)


if __name__ == "__main__":
    muzzle_flash_sheet()
    explosion_sheet()
    world_textures()
