#!/usr/bin/env python3
"""Builds the traffic car templates (assets/traffic/*.json) from a few shape rules.

Every car's body is lofted from cross-sections (assets/common/bodywork.py) with the details in
the renderer's primitives; it stands with its origin on the road, centred, nose along +z. The player mostly sees the cars from behind, so the rear gets the detail: tail
light clusters, stop lamps, indicators, rear window, number plate, bumper and exhaust.
Run it from anywhere: python3 assets/traffic/models.py
"""
import json
import os
import sys

OUT = os.path.dirname(os.path.abspath(__file__))
# The templates go into this folder, or into the traffic/ folder of the assets folder given on the
# command line (the check that the committed files are what this script writes uses a temporary one).
if len(sys.argv) > 1:
    OUT = os.path.join(os.path.abspath(sys.argv[1]), "traffic")

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "common"))
import bodywork as bw  # noqa: E402


def mat(color, lit=True, emission=None, transparent=False, alpha=1.0):
    m = {"color": [color[0], color[1], color[2], alpha]}
    if not lit:
        m["lit"] = False
    if emission:
        m["emission"] = emission
    if transparent:
        m["transparent"] = True
    return m


GLASS = mat([0.07, 0.09, 0.13])
RUBBER = mat([0.06, 0.06, 0.06])
RIM = mat([0.55, 0.56, 0.58])
TRIM = mat([0.12, 0.12, 0.13])
CHROME = mat([0.7, 0.72, 0.75])
PLATE = mat([0.93, 0.93, 0.88])
PLATE_TEXT = mat([0.1, 0.1, 0.12])
TAIL = mat([0.55, 0.02, 0.02], lit=False)
STOP = mat([1.0, 0.12, 0.06], lit=False, emission=[1.0, 0.1, 0.05])
SIGNAL = mat([1.0, 0.62, 0.08], lit=False, emission=[1.0, 0.55, 0.05])
REVERSE = mat([0.85, 0.85, 0.8], lit=False)
FLARE = mat([1.0, 0.3, 0.2], lit=False, transparent=True, alpha=0.5)
SHADOW = mat([0.0, 0.0, 0.0], lit=False, transparent=True, alpha=0.45)
CONE = mat([1.0, 0.95, 0.75], lit=False, transparent=True, alpha=0.25)


def part(name, mesh, pos, size, material, rot=None, children=None, active=True, enabled=True, extra=None):
    comp = {"type": "MeshRenderer", "mesh": mesh, "materials": [material]}
    if not enabled:
        comp["enabled"] = False
    o = {"name": name, "position": [round(v, 3) for v in pos], "scale": [round(v, 3) for v in size],
         "components": [comp] + (extra or [])}
    if rot:
        o["rotation"] = rot
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def group(name, children, pos=(0, 0, 0)):
    return {"name": name, "position": list(pos), "children": children}


def trigger(name, center, size):
    return {"name": name, "tag": name,
            "components": [{"type": "BoxCollider", "center": center, "size": size, "isTrigger": True}]}


def wheels(hw, front, back, r, width=1.6, inset=0.1, front_off=None, back_off=None):
    fz = front - (front_off if front_off is not None else r * 2.0)
    bz = -back + (back_off if back_off is not None else r * 2.0)
    out = []
    for side, sx in (("L", -1), ("R", 1)):
        x = sx * (hw - width / 2 - inset)
        for end, z in (("F", fz), ("B", bz)):
            out.append(part(f"wheel_{end}{side}", "cylinder", (x, r, z), (2 * r, width, 2 * r), RUBBER,
                            rot=[0, 0, 90], extra=None,
                            children=[part(f"rim_{end}{side}", "cylinder", (0, sx * 0.52, 0), (0.6, 0.05, 0.6), RIM)]))
    return out


def rear_lights(hw, back, y, lamp_w=2.6, lamp_h=1.0, round_lamps=False, x_in=1.4):
    """Tail clusters, stop lamps with their (hidden) reflections, indicators and flares."""
    z = -back - 0.12
    kids = []
    for side, sx in (("left", -1), ("right", 1)):
        x = sx * (hw - x_in)
        if round_lamps:
            for k, dx in enumerate((0.0, -sx * 2.0)):
                kids.append(part(f"tail_{side}_{k}", "cylinder", (x + dx, y, z), (1.5, 0.25, 1.5), TAIL, rot=[90, 0, 0]))
            stop_mesh, stop_size, stop_rot = "cylinder", (1.2, 0.2, 1.2), [90, 0, 0]
        else:
            kids.append(part(f"tail_{side}", "box", (x, y, z), (lamp_w, lamp_h, 0.3), TAIL))
            stop_mesh, stop_size, stop_rot = "box", (lamp_w * 0.7, lamp_h * 0.7, 0.2), None
        mirror = part(f"{side}_flare_mirror", "quad", (0, -y + 0.05, 0), (3.0, 0.6, 1.0), FLARE,
                      rot=[90, 0, 0], active=False)
        kids.append(part(f"stop_{side}", stop_mesh, (x, y, z - 0.12), stop_size, STOP, rot=stop_rot,
                         children=[mirror], active=False))
        blinker = [{"type": "SignalBlinker"}]
        kids.append(part(f"signal_{side}", "box", (sx * (hw - 0.35), y, z - 0.05), (0.7, lamp_h * 0.9, 0.25), SIGNAL,
                         enabled=False, extra=blinker))
        kids.append(part(f"{side}_flare", "quad", (x, y, z - 0.4), (2.4, 2.4, 1), FLARE, active=False))
    return kids


def plate(back, y, z_extra=0.0):
    z = -back - 0.15 - z_extra
    return [part("plate", "box", (0, y, z), (3.4, 1.0, 0.1), PLATE),
            part("plate_text", "box", (0, y, z - 0.06), (2.6, 0.42, 0.04), PLATE_TEXT)]


def common(hw, front, back, height):
    """Shadow, the ground light cone and the three contact volumes."""
    length = front + back
    return [
        part("shadow", "plane", (0, 0.06, (front - back) / 2), (2 * hw + 1.2, 1, length + 1.5), SHADOW),
        part("tr_light_ground", "plane", (0, 0.09, front + 18), (2 * hw + 6, 1, 34), CONE, enabled=False),
        trigger("left_trigger", [-hw + 0.8, height / 2, (front - back) / 2], [1.6, height, length - 1.0]),
        trigger("right_trigger", [hw - 0.8, height / 2, (front - back) / 2], [1.6, height, length - 1.0]),
        trigger("back_trigger", [0, height / 2, -back + 0.8], [2 * hw - 1.0, height, 1.6]),
    ]


def mover(hw, front, back, horn, big=False, speedy=False, ambulance=False):
    m = {"type": "TrafficMover", "halfWidth": hw, "frontLength": front, "backLength": back, "hornType": horn}
    if big:
        m["isBig"] = True
    if speedy:
        m["isSpeedy"] = True
    if ambulance:
        m["isAmbulance"] = True
    return m


def car_root(name, comps, children):
    return {"name": name, "components": comps + [{"type": "TrafficCrashedMover", "enabled": False}],
            "children": children}


# ---------------------------------------------------------------------------------------------
# Passenger cars: a lower body, a glasshouse on top with sloped or upright ends.

def passenger(name, paint, hw, front, back, body_h, cabin_h, cab_back, cab_front, clearance=1.3, rear="sloped",
              wheel_r=1.7, inset=0.9, horn=1, speedy=False, extras=None, tail_round=False, spoiler=False,
              nose_drop=0.7, deck_drop=0.0):
    top = clearance + body_h
    axles = (-back + wheel_r * 2.0, front - wheel_r * 2.0)
    nose = bw.rounded_end(front, front - 3.2, depth_in=0.8, drop=1.4)
    tail = bw.rounded_end(-back, -back + 2.4, depth_in=0.6, drop=0.9)
    hood_from = cab_front + 4.4

    def width(z):
        return hw - (nose(z)[0] if z > 0 else tail(z)[0])

    def belt(z):
        y = top
        if z > hood_from:  # the bonnet falls away to the nose
            y -= nose_drop * (z - hood_from) / max(front - hood_from, 1e-3)
        if z < cab_back - 4.0 and rear == "sloped":
            y -= deck_drop
        return y - (nose(z)[1] if z > 0 else tail(z)[1])

    kids = [
        bw.body("paint_body", paint, -back, front, width, belt, lambda z: bw.arch(z, clearance, axles, wheel_r),
                rt=lambda z: 1.1, top_w=lambda z: width(z) - 0.35, step=1.6,
                extra=bw.arch_stations(axles, wheel_r) + [front - 0.2, -back + 0.2, hood_from]),
        part("sill", "box", (0, clearance + 0.25, (axles[0] + axles[1]) / 2),
             (2 * hw - 0.3, 0.5, axles[1] - axles[0] - 2 * (wheel_r + 0.5)), TRIM),
        part("bumper_rear", "box", (0, clearance + 0.55, -back - 0.05), (2 * hw - 0.6, 1.1, 0.6), TRIM),
        part("bumper_front", "box", (0, clearance + 0.55, front + 0.05), (2 * hw - 0.8, 1.1, 0.6), TRIM),
    ]
    cw = hw - inset
    roof_y = top + cabin_h
    if rear == "sloped":  # saloon: a raked rear window onto the boot lid
        back_base, back_top = cab_back - 4.0, cab_back
    else:  # hatch or estate: a near-upright tailgate window
        back_base, back_top = cab_back - 0.7, cab_back + 0.4
    front_top, front_base = cab_front, cab_front + 4.4
    secs, glass_top = bw.greenhouse_sections(back_base, back_top, front_top, front_base, top - 0.1, roof_y - 0.35,
                                             hw - 0.45, cw, 0.9)
    kids.append(bw.loft("glass_cabin", secs, GLASS))
    # The roof: a painted lid over the glass, rounded at its edges.
    rr = bw.rounded_end(cab_front + 0.6, cab_front - 0.6, depth_in=0.3, drop=0.15)
    kids.append(bw.body("paint_roof", paint, back_top - 0.3, cab_front + 0.6, lambda z: cw + 0.12 - rr(z)[0],
                        lambda z: roof_y - rr(z)[1], lambda z: roof_y - 0.6, rt=lambda z: 0.5, rb=0.1, step=1.5))
    # Pillars in the paint: the B pillar at the middle of the side glass, the C pillars at the back.
    side_y = (top + roof_y) / 2 - 0.2
    kids.append(part("paint_pillar_b", "box", (0, side_y, (cab_front + cab_back) / 2 - 0.5),
                     (2 * ((hw - 0.45 + cw) / 2) + 0.15, roof_y - top - 0.4, 0.9), paint))
    for sx in (-1, 1):
        kids.append(part(f"paint_pillar_c_{sx}", "box", (sx * ((hw - 0.45 + cw) / 2 - 0.05), side_y, back_top - 0.6),
                         (0.5, roof_y - top - 0.4, 1.6), paint, rot=[0, 0, -sx * 9]))
    if rear == "sloped":
        kids.append(part("boot_lip", "box", (0, belt(-back + 0.8) + 0.02, -back + 0.8), (2 * hw - 1.6, 0.25, 0.9), paint))
    else:
        kids.append(part("paint_tailgate", "box", (0, roof_y - 0.55, back_base - 0.05), (2 * cw, 0.6, 0.3), paint))
    if spoiler:
        kids.append(part("spoiler_wing", "box", (0, top + 1.6, -back + 1.2), (2 * hw - 0.6, 0.25, 2.0), TRIM))
        for sx in (-1, 1):
            kids.append(part(f"spoiler_post_{sx}", "box", (sx * (hw - 2.0), top + 0.8, -back + 1.2), (0.3, 1.6, 0.8), TRIM))
        kids.append(part("diffuser", "box", (0, clearance - 0.1, -back + 0.2), (2 * hw - 2, 0.4, 1.0), TRIM))
    # Head lamps under the bonnet's edge, so the car reads from the front as well.
    for sx in (-1, 1):
        kids.append(part(f"head_lamp_{sx}", "box", (sx * (hw - 1.8), belt(front - 0.5) - 0.9, front - 0.1),
                         (2.2, 0.8, 0.4), mat([0.92, 0.92, 0.85], lit=False)))
    kids.append(part("grille", "box", (0, clearance + 1.6, front - 0.05), (2 * hw - 5.5, 1.0, 0.3), TRIM))
    lamp_y = top - 1.0 - (tail(-back)[1] * 0.5)
    kids += rear_lights(hw - 0.3, back, lamp_y, round_lamps=tail_round)
    kids += plate(back, clearance + 1.55)
    ex = [(hw - 2.6,)] if not speedy else [(-1.2,), (1.2,)]
    for i, (x,) in enumerate(ex):
        kids.append(part(f"exhaust_{i}", "cylinder", (x, clearance + 0.05, -back - 0.2), (0.55, 1.2, 0.55), CHROME,
                         rot=[90, 0, 0]))
    kids += wheels(hw, front, back, wheel_r)
    kids += extras or []
    kids += common(hw, front, back, roof_y)
    return car_root(name, [mover(hw, front, back, horn, speedy=speedy)], kids), roof_y


# ---------------------------------------------------------------------------------------------
# Boxy vehicles: vans, minibuses, the ambulance.

def boxy(name, paint, hw, front, back, box_h, cab_len, clearance=1.6, horn=2, windows=False, stripe=None,
         ambulance=False, light_bar_z=None, wheel_r=1.9):
    top = clearance + box_h
    body_len = front + back - cab_len
    # One lofted shell: the tall box behind, the windscreen raked down onto a short bonnet.
    zc = front - cab_len + 1.5          # the windscreen's top edge
    bonnet_y = clearance + box_h * 0.5
    axles = (-back + wheel_r * 2.0, front - wheel_r * 2.0)
    nose = bw.rounded_end(front, front - 2.0, depth_in=0.6, drop=0.8)
    tail = bw.rounded_end(-back, -back + 0.8, depth_in=0.25, drop=0.1)

    def shell_top(z):
        if z <= zc:
            return top - tail(z)[1]
        if z <= zc + 3.2:
            return top + (bonnet_y + 0.6 - top) * (z - zc) / 3.2
        return bonnet_y + 0.6 - 0.6 * (z - zc - 3.2) / max(front - zc - 3.2, 1e-3) - nose(z)[1]

    def shell_w(z):
        return hw - (nose(z)[0] if z > 0 else tail(z)[0])
    kids = [
        bw.body("paint_box", paint, -back, front, shell_w, shell_top,
                lambda z: bw.arch(z, clearance, axles, wheel_r), rt=lambda z: 1.4 if z < zc else 1.0,
                top_w=lambda z: shell_w(z) - 0.25, step=2.0,
                extra=bw.arch_stations(axles, wheel_r) + [zc, zc + 3.2, front - 0.2, -back + 0.2]),
        bw.body("glass_front", GLASS, zc + 0.25, zc + 3.0, lambda z: hw - 0.5, lambda z: shell_top(z) + 0.07,
                lambda z: shell_top(z) - 0.5, rt=lambda z: 0.9, rb=0.1, step=0.9),
        part("glass_cab_sides", "box", (0, top - box_h * 0.3, zc - 1.0), (2 * hw + 0.06, box_h * 0.3, 3.4), GLASS),
        part("paint_cab", "box", (0, clearance + 1.0, front - cab_len / 2), (2 * hw - 0.4, 1.6, cab_len - 1.0), TRIM),
        part("grille", "box", (0, clearance + 2.4, front - 0.05), (2 * hw - 4.0, 1.4, 0.3), TRIM),
        part("bumper_rear", "box", (0, clearance + 0.5, -back - 0.25), (2 * hw + 0.2, 1.0, 0.8), TRIM),
        part("door_split", "box", (0, clearance + box_h / 2 + 0.3, -back - 0.06), (0.18, box_h - 1.4, 0.1), TRIM),
        part("step", "box", (0, clearance - 0.2, -back - 0.6), (2 * hw * 0.6, 0.3, 1.0), TRIM),
    ]
    # rear door windows, high up
    for sx in (-1, 1):
        kids.append(part(f"glass_rear_{sx}", "box", (sx * hw * 0.45, clearance + box_h * 0.72, -back - 0.06),
                         (hw * 0.7, box_h * 0.26, 0.1), GLASS))
        kids.append(part(f"handle_{sx}", "box", (sx * 0.5, clearance + box_h * 0.45, -back - 0.1), (0.5, 0.25, 0.1), CHROME))
    if windows:  # passenger windows down both sides
        kids.append(part("glass_sides", "box", (0, clearance + box_h * 0.72, -back + body_len / 2 + 0.5),
                         (2 * hw + 0.1, box_h * 0.3, body_len - 2.5), GLASS))
    if stripe:
        kids.append(part("paint_stripe", "box", (0, clearance + box_h * 0.42, (front - back) / 2 - 0.5),
                         (2 * hw + 0.12, 0.9, front + back - 1), stripe))
        kids.append(part("rear_stripe", "box", (0, clearance + box_h * 0.42, -back - 0.07), (2 * hw, 0.9, 0.1), stripe))
    for sx in (-1, 1):
        kids.append(part(f"head_lamp_{sx}", "box", (sx * (hw - 1.7), bonnet_y - 0.5, front - 0.15), (2.0, 0.9, 0.4),
                         mat([0.92, 0.92, 0.85], lit=False)))
    kids += rear_lights(hw, back, clearance + 1.8, lamp_w=1.5, lamp_h=2.2, x_in=0.9)
    kids += plate(back, clearance + 1.2, 0.1)
    kids += wheels(hw, front, back, wheel_r, width=1.8)
    comps = [mover(hw, front, back, horn, ambulance=ambulance)]
    if ambulance:
        kids += light_bar(hw, top, light_bar_z if light_bar_z is not None else front - cab_len - 1.5, comps)
    kids += common(hw, front, back, top)
    return car_root(name, comps, kids), top


def light_bar(hw, roof_y, z, comps, colors=((1.0, 0.1, 0.1), (0.15, 0.3, 1.0))):
    """A roof bar with two lamps that the light bar controller flashes in turn, plus the siren."""
    bar_w = min(2 * hw - 1.5, 9.0)
    kids = [part("light_bar_body", "box", (0, roof_y + 0.35, z), (bar_w, 0.7, 1.6), TRIM)]
    for side, sx, col in (("left", -1, colors[0]), ("right", 1, colors[1])):
        lamp_mat = mat(list(col), lit=False, emission=list(col))
        glow = {"type": "Light", "lightType": "point", "color": [col[0], col[1], col[2], 1], "intensity": 2.5,
                "range": 40}
        kids.append(part(f"siren_lamp_{side}", "box", (sx * bar_w / 4, roof_y + 0.95, z), (bar_w / 2 - 0.4, 0.8, 1.4),
                         lamp_mat, active=False, extra=[glow]))
        kids.append(part(f"siren_cover_{side}", "box", (sx * bar_w / 4, roof_y + 0.95, z), (bar_w / 2 - 0.3, 0.82, 1.45),
                         mat([0.55, 0.55, 0.6], transparent=True, alpha=0.25)))
    # The wail: the traffic car switches the source on and plays it while the siren runs.
    kids.append({"name": "siren", "position": [0, roof_y, z],
                 "components": [{"type": "AudioSource", "enabled": False, "clip": "sounds/siren", "loop": True,
                                 "playOnAwake": False}]})
    comps.append({"type": "AmbulanceController", "leftSiren": "siren_lamp_left", "rightSiren": "siren_lamp_right",
                  "left_siren_obj": "siren_cover_left", "right_siren_obj": "siren_cover_right"})
    return kids


# ---------------------------------------------------------------------------------------------
# Pickup: a cab in the middle and an open load bed behind it.

def pickup(name, paint):
    hw, front, back, clearance = 6.1, 14.0, 13.0, 2.0
    body_h, cab_h = 4.2, 4.0
    top = clearance + body_h
    bed_len = 11.0
    kids = [
        bw.body("paint_front", paint, -2.9, front, lambda z: hw - 0.7 * max(0.0, z - (front - 2.5)) / 2.5,
                lambda z: top - 0.5 * max(0.0, z - 5.0) / (front - 5.0) - 0.6 * max(0.0, z - (front - 2.0)) / 2.0,
                lambda z: bw.arch(z, clearance, (front - 4.4,), 2.2), rt=lambda z: 1.0, step=1.4,
                extra=bw.arch_stations((front - 4.4,), 2.2) + [front - 2.5, front - 0.3]),
        bw.body("paint_cab", paint, -2.75, 3.8, lambda z: hw - 0.6, lambda z: top + cab_h - 0.2, lambda z: top - 0.3,
                rt=lambda z: 0.9, top_w=lambda z: hw - 1.2, step=1.6),
        part("glass_cab_rear", "box", (0, top + cab_h * 0.55, -2.8), (2 * hw - 2.6, cab_h * 0.45, 0.1), GLASS),
        part("glass_front", "wedge", (0, top + cab_h / 2 - 0.2, 5.2), (2 * hw - 1.2, cab_h - 0.4, 3.0), GLASS),
        part("glass_sides", "box", (0, top + cab_h * 0.55, 0.8), (2 * hw - 1.1, cab_h * 0.45, 5.0), GLASS),
        part("bed_floor", "box", (0, clearance + 1.0, -back + bed_len / 2), (2 * hw - 0.6, 0.6, bed_len), TRIM),
        part("paint_bed_left", "box", (-hw + 0.4, clearance + body_h / 2 + 0.3, -back + bed_len / 2), (0.8, body_h - 0.6, bed_len), paint),
        part("paint_bed_right", "box", (hw - 0.4, clearance + body_h / 2 + 0.3, -back + bed_len / 2), (0.8, body_h - 0.6, bed_len), paint),
        part("paint_tailgate", "box", (0, clearance + body_h / 2 + 0.3, -back + 0.4), (2 * hw, body_h - 0.6, 0.8), paint),
        part("tailgate_handle", "box", (0, top - 0.9, -back - 0.05), (1.4, 0.35, 0.1), CHROME),
        part("load_crate", "box", (1.2, clearance + 2.6, -back + 5.5), (4.5, 2.8, 3.5), mat([0.45, 0.33, 0.2])),
        part("bumper_rear", "box", (0, clearance + 0.2, -back - 0.3), (2 * hw + 0.3, 0.9, 0.8), CHROME),
        part("tow_hitch", "box", (0, clearance - 0.3, -back - 0.9), (0.6, 0.5, 1.0), TRIM),
    ]
    kids += rear_lights(hw, back, top - 1.4, lamp_w=1.2, lamp_h=2.4, x_in=0.7)
    kids += plate(back, clearance + 1.3, 0.1)
    kids += wheels(hw, front, back, 2.2, width=2.0)
    kids += common(hw, front, back, top + cab_h)
    return car_root(name, [mover(hw, front, back, 1)], kids), top + cab_h


# ---------------------------------------------------------------------------------------------
# Big vehicles for lanes 2 and 3: a city bus and a box lorry.

def bus(name, paint):
    hw, front, back, clearance, h = 7.2, 27.0, 27.0, 1.5, 13.0
    top = clearance + h
    kids = [
        bw.body("paint_body", paint, -back, front, lambda z: hw - 0.4 * max(0.0, abs(z) - (front - 1.0)),
                lambda z: top - 0.5 * max(0.0, abs(z) - (front - 1.0)),
                lambda z: bw.arch(z, clearance, (-back + 9.0, front - 6.5), 2.6), rt=lambda z: 1.6, step=3.0,
                extra=bw.arch_stations((-back + 9.0, front - 6.5), 2.6) + [front - 1.0, -back + 1.0, front - 0.3, -back + 0.3]),
        part("glass_front", "box", (0, clearance + h * 0.6, front + 0.02), (2 * hw - 1.6, h * 0.55, 0.1), GLASS),
        part("glass_band", "box", (0, clearance + h * 0.66, 1.5), (2 * hw + 0.1, h * 0.32, front + back - 6), GLASS),
        part("glass_rear", "box", (0, clearance + h * 0.7, -back - 0.06), (2 * hw - 2.0, h * 0.3, 0.1), GLASS),
        part("engine_grille", "box", (0, clearance + 3.2, -back - 0.08), (2 * hw - 5, 2.6, 0.1), TRIM),
        part("roof_unit", "box", (0, top + 0.6, -6), (2 * hw - 3, 1.2, 12), mat([0.8, 0.8, 0.8])),
        part("bumper_rear", "box", (0, clearance + 0.6, -back - 0.3), (2 * hw + 0.2, 1.2, 0.8), TRIM),
        part("route_sign", "box", (0, top - 1.3, -back - 0.08), (6.0, 1.2, 0.1), mat([1.0, 0.55, 0.1], lit=False)),
        part("paint_stripe", "box", (0, clearance + h * 0.45, 0), (2 * hw + 0.12, 0.8, front + back - 0.5),
             mat([0.95, 0.95, 0.95])),
    ]
    kids += rear_lights(hw, back, clearance + 2.2, lamp_w=1.4, lamp_h=2.6, x_in=1.0)
    kids += plate(back, clearance + 1.9, 0.1)
    kids += wheels(hw, front, back, 2.6, width=2.2, front_off=6.5, back_off=9.0)
    kids += common(hw, front, back, top)
    return car_root(name, [mover(hw, front, back, 3, big=True)], kids), top


def lorry(name, cab_paint, box_paint):
    hw, front, back, clearance = 7.4, 30.0, 30.0, 2.2
    box_h, cab_len = 15.0, 12.0
    top = clearance + box_h
    box_len = front + back - cab_len - 1.0
    kids = [
        part("paint_trailer", "box", (0, clearance + 1.5 + box_h / 2, -back + box_len / 2), (2 * hw, box_h, box_len), box_paint),
        part("chassis", "box", (0, clearance + 0.6, 0), (2 * hw - 3, 1.2, front + back - 1), TRIM),
        bw.body("paint_cab", cab_paint, front - cab_len, front, lambda z: hw - 0.5 * max(0.0, z - (front - 1.5)) / 1.5,
                lambda z: clearance + 10.3 - 0.8 * max(0.0, z - (front - 1.5)) / 1.5,
                lambda z: bw.arch(z, clearance + 0.8, (front - 5.0,), 2.5), rt=lambda z: 1.5, step=1.5,
                extra=bw.arch_stations((front - 5.0,), 2.5) + [front - 1.5, front - 0.5]),
        part("glass_front", "box", (0, clearance + 7.5, front + 0.05), (2 * hw - 1.5, 3.2, 0.1), GLASS),
        part("cab_roof_fairing", "wedge", (0, clearance + 12.3, front - cab_len / 2), (2 * hw - 0.5, 4.0, cab_len),
             cab_paint, rot=[0, 180, 0]),
        part("underride_bar", "box", (0, clearance + 0.2, -back - 0.5), (2 * hw - 1.0, 0.8, 0.6),
             mat([0.85, 0.75, 0.1])),
        part("rear_frame", "box", (0, clearance + 1.5 + box_h / 2, -back - 0.08), (2 * hw + 0.1, box_h, 0.1), CHROME),
        part("door_left", "box", (-hw / 2 - 0.05, clearance + 1.5 + box_h / 2, -back - 0.14), (hw - 0.5, box_h - 0.6, 0.1), box_paint),
        part("door_right", "box", (hw / 2 + 0.05, clearance + 1.5 + box_h / 2, -back - 0.14), (hw - 0.5, box_h - 0.6, 0.1), box_paint),
        part("marker_strip", "box", (0, clearance + 2.6, -back - 0.2), (2 * hw - 0.5, 0.35, 0.08),
             mat([0.9, 0.15, 0.1], lit=False)),
    ]
    for sx in (-1, 1):
        for k, y in enumerate((0.35, 0.65)):
            kids.append(part(f"door_bar_{sx}_{k}", "box", (sx * hw / 2, clearance + 1.5 + box_h * y, -back - 0.22),
                             (0.35, box_h * 0.25, 0.12), CHROME))
    kids += rear_lights(hw, back, clearance + 1.3, lamp_w=2.4, lamp_h=1.0, x_in=1.6)
    kids += plate(back, clearance + 1.3, 0.2)
    kids += wheels(hw, front, back, 2.5, width=2.2, front_off=5.0, back_off=6.0)
    kids += [part("wheel_MBL", "cylinder", (-(hw - 1.2), 2.5, -back + 11.5), (5.0, 2.2, 5.0), RUBBER, rot=[0, 0, 90]),
             part("wheel_MBR", "cylinder", ((hw - 1.2), 2.5, -back + 11.5), (5.0, 2.2, 5.0), RUBBER, rot=[0, 0, 90])]
    kids += common(hw, front, back, top + 1.5)
    return car_root(name, [mover(hw, front, back, 3, big=True)], kids), top


# ---------------------------------------------------------------------------------------------

def write(name, obj):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def variant(name, base, paint, parts):
    """A colour variant: the base template with its painted parts repainted."""
    ov = {f"{p}/MeshRenderer.materials": [paint] for p in parts}
    write(name, {"template": "traffic/" + base, "name": name, "overrides": ov})


def paint(r, g, b):
    return mat([r, g, b])


def main():
    models = {}
    roof = {}
    # Passenger cars
    models["saloon"], roof["saloon"] = passenger("saloon", paint(0.12, 0.22, 0.45), 5.6, 12.5, 12.0, 4.0, 3.4, -4.0, 4.5)
    models["hatchback"], _ = passenger("hatchback", paint(0.75, 0.08, 0.07), 5.3, 10.5, 9.5, 4.0, 3.6, -8.8, 3.5,
                                       rear="upright", wheel_r=1.6)
    models["compact"], _ = passenger("compact", paint(0.3, 0.62, 0.35), 4.8, 8.5, 8.0, 3.6, 3.8, -7.2, 2.6,
                                     rear="upright", wheel_r=1.5, inset=0.7)
    models["estate"], _ = passenger("estate", paint(0.35, 0.36, 0.38), 5.6, 12.5, 12.5, 4.0, 3.5, -11.8, 4.5,
                                    rear="upright", extras=[
                                        part("roof_rail_l", "box", (-4.2, 9.0, -3.5), (0.3, 0.35, 14), CHROME),
                                        part("roof_rail_r", "box", (4.2, 9.0, -3.5), (0.3, 0.35, 14), CHROME)])
    models["suv"], _ = passenger("suv", paint(0.18, 0.2, 0.17), 6.2, 12.0, 11.0, 5.2, 4.2, -10.4, 4.0, clearance=2.3,
                                 rear="upright", wheel_r=2.2, extras=[
                                     part("spare_wheel", "cylinder", (0, 5.9, -11.55), (4.0, 1.3, 4.0), RUBBER, rot=[90, 0, 0]),
                                     part("spare_cover", "cylinder", (0, 5.9, -12.25), (3.4, 0.1, 3.4), paint(0.18, 0.2, 0.17),
                                          rot=[90, 0, 0])])
    models["sports"], _ = passenger("sports", paint(0.95, 0.75, 0.05), 6.0, 12.0, 11.0, 2.9, 2.6, -4.5, 2.5,
                                    clearance=0.8, wheel_r=1.7, inset=1.3, speedy=True, tail_round=True, spoiler=True)
    models["sports"]["components"][0]["isSpeedy"] = True
    # Police: a saloon in livery with a light bar
    police, police_top = passenger("police", paint(0.95, 0.95, 0.97), 5.6, 12.5, 12.0, 4.0, 3.4, -4.0, 4.5,
                                   extras=[part("paint_livery", "box", (0, 3.2, 0.25), (11.35, 1.2, 24.2),
                                                paint(0.08, 0.12, 0.4))])
    police["components"][0]["isAmbulance"] = True
    police["children"] += light_bar(5.6 - 0.9, police_top, 0.2, police["components"],
                                    colors=((0.15, 0.3, 1.0), (1.0, 0.1, 0.1)))
    models["police"] = police
    # Vans and buses
    models["van"], _ = boxy("van", paint(0.92, 0.92, 0.9), 6.3, 13.0, 14.0, 9.0, 7.0)
    models["minibus"], _ = boxy("minibus", paint(0.82, 0.78, 0.62), 6.4, 13.0, 14.0, 8.6, 6.5, windows=True)
    models["ambulance"], _ = boxy("ambulance", paint(0.97, 0.97, 0.95), 6.5, 13.0, 15.0, 10.0, 7.0,
                                  stripe=mat([0.85, 0.1, 0.1]), ambulance=True)
    models["pickup"], _ = pickup("pickup", paint(0.55, 0.12, 0.1))
    models["bus"], _ = bus("bus", paint(0.1, 0.45, 0.7))
    models["lorry"], _ = lorry("lorry", paint(0.15, 0.35, 0.6), paint(0.86, 0.86, 0.84))
    for n, m in models.items():
        write(n, m)
    # Colour variants
    saloon_paint = ["paint_body", "paint_roof", "paint_pillar_b", "paint_pillar_c_-1", "paint_pillar_c_1", "boot_lip"]
    variant("saloon_red", "saloon", paint(0.55, 0.05, 0.06), saloon_paint)
    variant("saloon_silver", "saloon", paint(0.7, 0.72, 0.74), saloon_paint)
    variant("hatchback_yellow", "hatchback", paint(0.95, 0.8, 0.2),
            ["paint_body", "paint_roof", "paint_pillar_b", "paint_pillar_c_-1", "paint_pillar_c_1", "paint_tailgate"])
    variant("suv_white", "suv", paint(0.9, 0.9, 0.9),
            ["paint_body", "paint_roof", "paint_pillar_b", "paint_pillar_c_-1", "paint_pillar_c_1", "paint_tailgate",
             "spare_cover"])
    variant("lorry_red", "lorry", paint(0.7, 0.12, 0.08), ["paint_cab", "cab_roof_fairing"])


if __name__ == "__main__":
    main()
