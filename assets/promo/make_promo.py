#!/usr/bin/env python3
"""The promotion list that ships with the game and its pictures: three made-up games of ours,
one for the menu's popup and two for the quit dialog's tiles. The game reads the list as its
default remote configuration (file:promo/remote_config.json), so a machine without a network
still shows promotions; their pictures ship here and are never downloaded.

    make_promo.py [ASSETS_DIR]   writes ASSETS_DIR/promo/ (default: the assets folder)
"""
import json
import math
import os
import sys

from PIL import Image, ImageDraw

W, H = 512, 256

GAMES = [
    # adId, name, location, colours (sky, ground, accent)
    ("marti_kacisi", "Marti Kacisi", "main", ((86, 170, 230), (235, 214, 160), (250, 250, 250))),
    ("kum_kalesi", "Kum Kalesi", "exit", ((250, 196, 120), (222, 180, 110), (160, 90, 40))),
    ("gece_feneri", "Gece Feneri", "exit", ((20, 30, 70), (30, 50, 60), (255, 230, 120))),
]


def gradient(draw, top, bottom, y0, y1):
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0 - 1)
        c = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
        draw.line([(0, y), (W, y)], fill=c)


def seagull(draw, cx, cy, s, colour):
    draw.arc([cx - 2 * s, cy - s, cx, cy + s], 200, 340, fill=colour, width=max(2, s // 4))
    draw.arc([cx, cy - s, cx + 2 * s, cy + s], 200, 340, fill=colour, width=max(2, s // 4))


def picture(ad_id, sky, ground, accent):
    img = Image.new("RGB", (W, H))
    d = ImageDraw.Draw(img)
    gradient(d, sky, tuple(min(255, c + 40) for c in sky), 0, int(H * 0.62))
    gradient(d, ground, tuple(max(0, c - 50) for c in ground), int(H * 0.62), H)
    if ad_id == "marti_kacisi":
        d.ellipse([380, 30, 450, 100], fill=(255, 236, 150))
        for i, (x, y, s) in enumerate([(120, 70, 22), (200, 110, 14), (300, 60, 18), (260, 140, 10)]):
            seagull(d, x, y, s, accent)
        for k in range(6):
            y = int(H * 0.62) + 8 + k * 14
            d.line([(0, y), (W, y + 6)], fill=(70, 140, 200), width=3)
    elif ad_id == "kum_kalesi":
        base = int(H * 0.62) + 20
        d.rectangle([170, base - 90, 340, base], fill=accent)
        for x in range(170, 341, 34):
            d.rectangle([x, base - 110, x + 17, base - 90], fill=accent)
        d.rectangle([230, base - 150, 280, base - 90], fill=tuple(min(255, c + 30) for c in accent))
        d.polygon([(225, base - 150), (285, base - 150), (255, base - 190)], fill=(200, 60, 50))
        d.rectangle([245, base - 40, 265, base], fill=(60, 30, 10))
    else:
        for i in range(40):
            x = (i * 97) % W
            y = (i * 53) % int(H * 0.55)
            d.point([(x, y), (x + 1, y)], fill=(230, 230, 255))
        d.rectangle([330, 60, 370, int(H * 0.62) + 10], fill=(230, 230, 230))
        for k in range(4):
            d.rectangle([330, 80 + k * 30, 370, 92 + k * 30], fill=(200, 50, 50))
        d.rectangle([324, 44, 376, 62], fill=(90, 90, 90))
        for a in (-18, 18):
            r = math.radians(a)
            x1 = 350 - 330 * math.cos(r)
            y1 = 53 + 330 * math.sin(r)
            d.polygon([(350, 50), (350, 56), (x1, y1)], fill=accent)
    # A frame, so the tile reads as a button.
    d.rectangle([0, 0, W - 1, H - 1], outline=(255, 255, 255), width=6)
    return img


def remote_document():
    ads = []
    for ad_id, name, location, _ in GAMES:
        ads.append({
            "enabledAndroid": True,
            "enabledIOS": True,
            "location": location,
            "sourceMediaAndroid": "https://promo.dravio.invalid/%s.png" % ad_id,
            "sourceMediaIOS": "https://promo.dravio.invalid/%s.png" % ad_id,
            "localFile": "%s.png" % ad_id,
            "linkAndroid": "market://details?id=com.dravio.%s" % ad_id.replace("_", ""),
            "linkIOS": "https://promo.dravio.invalid/%s" % ad_id,
            "adDelay": 60,
            "adDisplayCount": 3,
            "adRepeatEachDay": True,
            "adId": ad_id,
            "adType": "image",
            "appName": name,
            "appBundleIdAndroid": "com.dravio.%s" % ad_id.replace("_", ""),
            "appBundleIdIOS": "com.dravio.%s" % ad_id.replace("_", ""),
        })
    return {"ads": {"ads": ads}}


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(assets, "promo")
    os.makedirs(out, exist_ok=True)
    for ad_id, _, _, (sky, ground, accent) in GAMES:
        picture(ad_id, sky, ground, accent).save(os.path.join(out, ad_id + ".png"), optimize=False)
    with open(os.path.join(out, "remote_config.json"), "w") as f:
        json.dump(remote_document(), f, indent=2, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
