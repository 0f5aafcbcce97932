#!/usr/bin/env python3
"""Writes prefabs/hud.json: the screen around a run, one template that both run scenes copy.

The HUD is laid out on the UI toolkit's screen of 768 units high, origin at its centre. The
in-run parts hold to the screen's edges and corners by anchors; the menus and dialogs sit in the
middle and shrink on narrow screens (Panel.fitScreen), so 16:9, 21:9, 4:3 and an upright phone
all show them whole. Menus rest `menuDiff` (1152) units to the side and slide in.

  make_hud.py [ASSETS_DIR]
"""
import json
import os
import sys

ASSETS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ASSETS, "common"))
sys.dont_write_bytecode = True
from text_fit import fit_texts  # noqa: E402
OUT = sys.argv[1] if len(sys.argv) > 1 else ASSETS

MENU_DIFF = 1152

# The look: deep blue-grey cards with an amber rim, white bold text, coloured buttons.
CARD = [0.07, 0.09, 0.14, 0.94]
RIM = [1.0, 0.62, 0.12, 1.0]
AMBER = [1.0, 0.7, 0.16, 1.0]
WHITE = [1, 1, 1, 1]
SOFT = [0.78, 0.82, 0.9, 1]
GREEN = [0.16, 0.7, 0.34, 1]
BLUE = [0.2, 0.46, 0.92, 1]
PURPLE = [0.5, 0.3, 0.86, 1]
STEEL = [0.22, 0.27, 0.36, 1]
RED = [0.86, 0.2, 0.18, 1]
GOLD = [1.0, 0.8, 0.2, 1]
PAD = [1, 1, 1, 0.16]


def obj(name, pos=(0, 0), comps=(), children=(), active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["position"] = [pos[0], pos[1], 0]
    if comps:
        o["components"] = list(comps)
    o.update(extra)
    if children:
        o["children"] = list(children)
    return o


def sprite(w, h, color, shape="rounded", radius=None, **kw):
    c = {"type": "Sprite", "shape": shape, "width": w, "height": h, "color": color}
    if radius is not None:
        c["cornerRadius"] = radius
    c.update(kw)
    return c


def label(key=None, size=32, color=WHITE, text=None, bold=True, **kw):
    c = {"type": "Label", "fontSize": size, "color": color, "bold": bold}
    if key:
        c["key"] = key
    if text is not None:
        c["text"] = text
    c.update(kw)
    return c


def panel(**kw):
    c = {"type": "Panel"}
    c.update(kw)
    return c


def card(name, w, h, pos=(0, 0), rim=RIM, children=(), depth=0):
    """A dialog's background: a rounded card with a thin coloured rim."""
    return obj(name, pos, [sprite(w + 6, h + 6, rim, radius=30, depth=depth)], [
        obj(name + "_Face", (0, 0), [sprite(w, h, CARD, radius=27, depth=1)]),
    ] + list(children))


def button(name, pos, w, h, color, handler, key=None, size=30, text=None, children=(), shape="rounded", active=True,
           receiver=None):
    comps = [sprite(w, h, color, shape=shape, radius=min(22, h / 2), depth=2)]
    comps.append(receiver if receiver else {"type": "Button", "onClick": handler})
    kids = []
    if key or text is not None:
        kids.append(obj(name + "_Caption", (0, 0), [label(key, size, WHITE, text, depth=3, shadow=True)]))
    return obj(name, pos, comps, kids + list(children), active=active)


def title(name, key, y, size=54, color=AMBER):
    return obj(name, (0, y), [label(key, size, color, depth=3, outline=True, effectDistance=2.5)])


def coin(name, pos, r=34):
    return obj(name, pos, [sprite(r, r, GOLD, shape="circle", depth=3)], [
        obj(name + "_Rim", (0, 0), [sprite(r * 0.66, r * 0.66, [0.85, 0.58, 0.08, 1], shape="ring", thickness=3,
                                           depth=4)])])


# ---------------------------------------------------------------- in-run HUD

def portrait(pos, anchor, scale=1.0):
    """Another placement for a phone held upright."""
    return {"type": "UiPortrait", "portraitPosition": [pos[0], pos[1], 0], "portraitAnchor": anchor,
            "portraitScale": scale}


# The rear-view mirror hangs right of the middle at the top of a wide screen, its top edge just
# under the screen's top at speed: the score and the speed stand together at the top left, clear
# of it. On a screen taller than wide the mirror is far down, and the bar goes back to the middle.
TOP_BAR_W = 538


def top_bar():
    left = -TOP_BAR_W / 2
    pause = button("Pause_Button", (left + 42, 0), 84, 84, CARD, "HUDManager.pausePressed", shape="circle", children=[
        obj("Pause_Bar_L", (-10, 0), [sprite(11, 34, WHITE, shape="rect", depth=3)]),
        obj("Pause_Bar_R", (10, 0), [sprite(11, 34, WHITE, shape="rect", depth=3)]),
    ])
    score_x = left + 84 + 12 + 125
    score = obj("Panel_HUD_Left", (score_x, 0), [panel(width=250, height=96)], [
        obj("Score_Back", (0, 0), [sprite(250, 96, [0.05, 0.07, 0.11, 0.78], radius=24)]),
        obj("Score_Rim", (0, -44), [sprite(200, 4, RIM, shape="rect", depth=1)]),
        obj("Label_Score_Caption", (0, 27), [label("label_score", 20, AMBER, depth=2)]),
        obj("Value_Score", (0, -12), [label(None, 54, WHITE, "0", depth=2, outline=True)]),
    ])
    speed = obj("Panel_HUD_Right", (score_x + 125 + 12 + 90, 0), [panel(width=180, height=96)], [
        obj("Speed_Back", (0, 0), [sprite(180, 96, [0.05, 0.07, 0.11, 0.78], radius=24)]),
        obj("Label_Speed_Caption", (0, 27), [label("label_speed", 20, SOFT, depth=2)]),
        obj("Value_Speed", (0, -12), [label(None, 48, WHITE, "", depth=2, outline=True)]),
    ])
    return obj("Panel_Top", (8 + TOP_BAR_W / 2, -66),
               [panel(anchor="topleft", width=TOP_BAR_W, height=110, fitScreen=True, fitMargin=8),
                portrait((0, -66), "top")],
               [pause, score, speed])


def wow_labels():
    return obj("Panel_Wow", (0, 60), [panel(width=10, height=10)], [
        obj("WowText_%d" % i, (5000, -30), [label(None, 58, [1, 0.78, 0, 1], "+10", depth=30, outline=True,
                                                   effectDistance=3)]) for i in range(1, 5)])


def arrow(name, pos, pointing):
    """An arrow of two bars, pointing left (-1) or right (+1)."""
    return obj(name, pos, [], [
        obj(name + "_Up", (0, 14), [sprite(48, 14, WHITE, radius=7, depth=4)], rotation=[0, 0, -40 * pointing]),
        obj(name + "_Down", (0, -14), [sprite(48, 14, WHITE, radius=7, depth=4)], rotation=[0, 0, 40 * pointing]),
    ])


def steer_pair(left_name, right_name, left_pos, right_pos, left_anchor, right_anchor, upright):
    left = obj(left_name, left_pos, [sprite(150, 150, [0.1, 0.12, 0.18, 0.72], shape="circle", depth=2,
                                            anchor=left_anchor),
                                     {"type": "LeftButton", "rightButton": right_name},
                                     portrait(upright[0], left_anchor, UPRIGHT_CONTROL)],
               [arrow(left_name + "_Arrow", (-4, 0), -1)])
    right = obj(right_name, right_pos, [sprite(150, 150, [0.1, 0.12, 0.18, 0.72], shape="circle", depth=2,
                                               anchor=right_anchor),
                                        {"type": "RightButton", "leftButton": left_name},
                                        portrait(upright[1], right_anchor, UPRIGHT_CONTROL)],
                [arrow(right_name + "_Arrow", (4, 0), 1)])
    return left, right


def pedal(name, pos, w, h, color, key, kind, anchor=None, upright=None):
    comps = [sprite(w, h, color, radius=26, depth=2, **({"anchor": anchor} if anchor else {})), {"type": kind}]
    if upright:
        comps.append(portrait(upright[0], anchor or "none", upright[1]))
    return obj(name, pos, comps, [
        obj(name + "_Grip1", (0, h * 0.18), [sprite(w * 0.6, 8, [1, 1, 1, 0.35], radius=4, depth=3)]),
        obj(name + "_Grip2", (0, 0), [sprite(w * 0.6, 8, [1, 1, 1, 0.35], radius=4, depth=3)]),
        obj(name + "_Grip3", (0, -h * 0.18), [sprite(w * 0.6, 8, [1, 1, 1, 0.35], radius=4, depth=3)]),
        obj(name + "_Caption", (0, -h / 2 - 20), [label(key, 22, WHITE, depth=3, shadow=True)]),
    ])


# Upright, the dials fill the screen under the road (the main camera's upright view), from
# some 130 UI units above the screen's bottom: every control of every scheme stays in the band
# under them, smaller than on a wide screen, the four of the touch scheme side by side.
UPRIGHT_CONTROL = 0.62
UPRIGHT_PEDAL = 0.55


def control_panels():
    # Tilt with manual gas: the pedals are the lower corners of the screen themselves; the pads
    # only show where they are (they take no touches).
    analog = obj("Panel_AnalogSteer", (0, 0), [panel(width=10, height=10)], [
        obj("Pad_Brake", (150, 96), [sprite(200, 120, PAD, radius=28, anchor="bottomleft", depth=1),
                                     portrait((72, 46), "bottomleft", UPRIGHT_CONTROL)], [
            obj("Pad_Brake_Caption", (0, 0), [label("label_brake", 30, [1, 1, 1, 0.85], depth=2, shadow=True)])]),
        obj("Pad_Gas", (-150, 96), [sprite(200, 120, PAD, radius=28, anchor="bottomright", depth=1),
                                    portrait((-72, 46), "bottomright", UPRIGHT_CONTROL)], [
            obj("Pad_Gas_Caption", (0, 0), [label("label_gas", 30, [1, 1, 1, 0.85], depth=2, shadow=True)])]),
    ])
    left, right = steer_pair("Button_Left", "Button_Right", (100, 105), (275, 105), "none", "none",
                             ((52, 58), (150, 58)))
    digital = obj("Panel_DigitalSteer", (0, 0), [panel(width=10, height=10)], [
        obj("Panel_Left_Digital_Buttons", (0, 0), [panel(anchor="bottomleft", width=10, height=10)], [left, right])])
    gas_brake = obj("Panel_DigitalGasBrake", (0, 0), [panel(width=10, height=10)], [
        obj("Panel_Right_Digital_Buttons", (0, 0), [panel(anchor="bottomright", width=10, height=10)], [
            pedal("Button_BRAKE", (-270, 100), 130, 140, [0.78, 0.2, 0.18, 0.85], "label_brake", "BrakeButton",
                  upright=((-134, 64), UPRIGHT_PEDAL)),
            pedal("Button_GAS", (-105, 125), 130, 200, [0.16, 0.66, 0.32, 0.85], "label_gas", "GasButton",
                  upright=((-52, 70), UPRIGHT_PEDAL)),
        ])])
    aleft, aright = steer_pair("Button_Left_Auto", "Button_Right_Auto", (110, 105), (-110, 105), "bottomleft",
                               "bottomright", ((50, 58), (-50, 58)))
    digital_auto = obj("Panel_DigitalSteerAutoAcc", (0, 0), [panel(width=10, height=10)], [aleft, aright])
    wheel = obj("Panel_WheelSteer", (0, 0), [panel(width=10, height=10)], [
        obj("Sprite_Wheel", (0, -230), [sprite(220, 220, [0.12, 0.13, 0.16, 0.85], shape="ring", thickness=34,
                                               pivot=[0, 0.5], depth=2)], [
            obj("Sprite_Wheel_Spoke", (110, 0), [sprite(170, 22, [0.12, 0.13, 0.16, 0.85], radius=8, depth=2)]),
            obj("Sprite_Wheel_Hub", (110, 0), [sprite(60, 60, [0.2, 0.22, 0.26, 0.95], shape="circle", depth=3)]),
            obj("Sprite_Wheel_Mark", (110, 96), [sprite(14, 24, RIM, radius=4, depth=4)]),
        ])])
    brake_analog = pedal("Button_BrakeForAutoAccAnalog", (150, 100), 190, 130, [0.78, 0.2, 0.18, 0.8],
                         "label_brake", "BrakeButton", anchor="bottomleft", upright=((70, 64), UPRIGHT_CONTROL))
    brake_digital = pedal("Button_BrakeForAutoAccDigital", (-300, 100), 130, 140, [0.78, 0.2, 0.18, 0.85],
                          "label_brake", "BrakeButton", anchor="bottomright", upright=((-138, 64), UPRIGHT_PEDAL))
    return [analog, digital, gas_brake, digital_auto, wheel, brake_analog, brake_digital]


def selektor():
    # In the top right corner, right of the rear-view mirror and above the door mirror. Upright,
    # the mirror fills the top right under the speed and the road the middle, and the lower part
    # of the screen is the pedals' (a touch there brakes or gives gas): the button stands under
    # the pause button, over the windscreen's pillar and the sky.
    return obj("Button_Selektor", (-62, -62), [sprite(104, 104, [0.1, 0.12, 0.18, 0.72], shape="circle",
                                                      anchor="topright", depth=2), {"type": "SelektorButton"},
                                              portrait((42, -150), "topleft", 0.78)], [
        obj("Selektor_Lamp", (-12, 0), [sprite(40, 48, [0.95, 0.92, 0.7, 1], radius=20, depth=3)]),
        obj("Selektor_Ray1", (22, 14), [sprite(22, 6, [0.95, 0.92, 0.7, 1], radius=3, depth=3)]),
        obj("Selektor_Ray2", (24, 0), [sprite(22, 6, [0.95, 0.92, 0.7, 1], radius=3, depth=3)]),
        obj("Selektor_Ray3", (22, -14), [sprite(22, 6, [0.95, 0.92, 0.7, 1], radius=3, depth=3)]),
    ])


def reminder(name, pos, anchor):
    return obj(name, pos, [panel(anchor=anchor, width=380, height=74)], [
        obj(name + "_Back", (0, 0), [sprite(380, 74, [0.86, 0.2, 0.18, 0.92], radius=22, depth=20)]),
        obj(name + "_Pointer", (0, -40), [sprite(24, 24, [0.86, 0.2, 0.18, 0.92], shape="rect", depth=20)],
            rotation=[0, 0, 45]),
        obj(name + "_Text", (0, 0), [label("label_dont_forget_brakes", 26, WHITE, depth=21, shadow=True)]),
    ], active=False)


# The first-run help: a card of 400 x 108 drawn at HELP_SCALE. On a screen wider than tall it
# stands in the top left corner under the score, stacked, above the horizon: beside the road
# it would cover the side lanes on a 4:3 screen, and in the middle the lanes ahead.
HELP_W, HELP_H, HELP_SCALE = 400, 108, 0.8
HELP_X = 8 + HELP_W * HELP_SCALE / 2                # from the left edge
HELP_TOP = 121 + 8 + HELP_H * HELP_SCALE / 2        # below the score bar (11 .. 121 from the top)
HELP_STEP = HELP_H * HELP_SCALE + 8


def help_panel(name, pos, anchor, key, handler, upright=None):
    comps = [sprite(HELP_W, HELP_H, [0.05, 0.07, 0.11, 0.86], radius=22, anchor=anchor, depth=20),
             {"type": "Button", "onClick": handler}]
    if upright:
        comps.append(portrait(*upright))
    return obj(name, pos, comps, [
        obj(name + "_Rim", (0, -52), [sprite(340, 4, RIM, shape="rect", depth=21)]),
        obj(name + "_Text", (0, 12), [label(key, 25, WHITE, depth=21, bold=False)]),
        obj(name + "_Ok", (0, -30), [label("label_got_it", 20, AMBER, depth=21)]),
    ], active=False, scale=[HELP_SCALE, HELP_SCALE, 1])


def panel_hud():
    return obj("PanelHUD", (0, 0), [panel(width=10, height=10)], [
        top_bar(), wow_labels()] + control_panels() + [selektor(),
        reminder("panel_dont_forget_brakes_left", (210, 195), "bottomleft"),
        reminder("panel_dont_forget_brakes_right", (-290, 195), "bottomright"),
        reminder("panel_dont_forget_brakes_middle", (0, 230), "bottom"),
        # Upright, the road is a narrow band above the dashboard: the help stands over the
        # dashboard, between the door mirrors and the pedals, the brake's above the gas's.
        help_panel("panel_help_brake", (HELP_X, -HELP_TOP), "topleft", "label_help_brake",
                   "HUDManager.brakeHelperPressed", upright=((0, 292), "bottom", 0.8)),
        help_panel("panel_help_gas", (HELP_X, -HELP_TOP - HELP_STEP), "topleft", "label_help_gas",
                   "HUDManager.gasHelperPressed", upright=((0, 202), "bottom", 0.8)),
        help_panel("panel_help_auto_acc", (HELP_X, -HELP_TOP), "topleft", "label_help_auto_acc",
                   "HUDManager.autoAccHelperPressed", upright=((0, 292), "bottom", 0.8)),
    ])


# ---------------------------------------------------------------- menus and dialogs

def menu_button(name, y, color, handler, key, w=380, h=72):
    return button(name, (0, y), w, h, color, handler, key, 30)


def pause_menu():
    return obj("Panel_Buttons", (-MENU_DIFF, 0), [panel(width=500, height=620, depth=100, fitScreen=True)], [
        card("Pause_Card", 470, 590, children=[
            title("Label_Paused", "label_paused", 236),
            obj("Pause_Rule", (0, 196), [sprite(300, 4, RIM, shape="rect", depth=2)]),
            menu_button("Button_Resume", 120, GREEN, "HUDManager.pausePressed", "label_resume", h=84),
            menu_button("Button_Restart", 20, STEEL, "HUDManager.restartPressed", "label_restart"),
            menu_button("Button_Options", -70, STEEL, "HUDManager.optionsPressed", "label_options"),
            menu_button("Button_MainMenu", -160, STEEL, "HUDManager.mainMenuPressed", "label_main_menu"),
            menu_button("Button_Garage", -250, STEEL, "HUDManager.garagePressed", "label_garage"),
        ])])


def volume_row(kind, key, y):
    cap = kind.capitalize()
    slider = obj("Slider_" + cap, (120, 0), [panel(width=270, height=54),
                                              {"type": "Slider", "fill": "Slider_%s_Foreground" % cap,
                                               "thumb": "Slider_%s_Thumb" % cap,
                                               "onChange": "OptionsSliderManager.%sSliderChanged" % (
                                                   "Sound" if kind == "sound" else "Music")}], [
        obj("Slider_%s_Track" % cap, (0, 0), [sprite(270, 14, [0.25, 0.28, 0.35, 1], radius=7, depth=2)]),
        obj("Slider_%s_Foreground" % cap, (-135, 0), [sprite(270, 14, AMBER, radius=7, depth=3, pivot=[0, 0.5])]),
        obj("Slider_%s_Thumb" % cap, (135, 0), [sprite(38, 38, WHITE, shape="circle", depth=4)]),
    ])
    on, off = ("SfxActivated", "SfxDeactivated") if kind == "sound" else ("MusicActivated", "MusicDeactivated")
    box = obj("Checkbox_" + cap, (-235, 0), [sprite(50, 50, [0.25, 0.28, 0.35, 1], radius=10, depth=2),
                                              {"type": "Checkbox", "checkmark": "Checkbox_%s_Mark" % cap,
                                               "onChecked": "OptionsSliderManager." + on,
                                               "onUnchecked": "OptionsSliderManager." + off}], [
        obj("Checkbox_%s_Mark" % cap, (0, 0), [sprite(30, 30, GREEN, radius=6, depth=3)])])
    return obj("Row_" + cap, (0, y), [], [
        box, obj("Label_%s_Caption" % cap, (-120, 0), [label(key, 28, SOFT, depth=3)]), slider])


def scheme_row(name, key, y, handler, caption_name, caption_key):
    return obj(name, (0, y), [], [
        obj(name + "_Caption", (-150, 0), [label(key, 26, SOFT, depth=3)]),
        button(name + "_Button", (130, 0), 270, 64, BLUE, handler, children=[
            obj(caption_name, (0, 0), [label(caption_key, 26, WHITE, depth=3, shadow=True)])]),
    ])


def options_menu():
    return obj("Panel_Options", (MENU_DIFF, 0), [panel(width=640, height=640, depth=100, fitScreen=True)], [
        card("Options_Card", 610, 610, children=[
            title("Label_Options_Title", "label_options", 250),
            obj("Options_Rule", (0, 210), [sprite(300, 4, RIM, shape="rect", depth=2)]),
            scheme_row("Row_Steering", "label_steering", 140, "HUDManager.steeringTypePressed", "Label_Steering_Type",
                       "label_tilt"),
            scheme_row("Row_Acceleration", "label_acceleration", 55, "HUDManager.accelerationTypePressed",
                       "Label_Acceleration_Type", "label_manual"),
            volume_row("sound", "label_sound", -40),
            volume_row("music", "label_music", -125),
            menu_button("Button_OptionsOK", -240, GREEN, "HUDManager.optionsOKPressed", "label_ok", w=300, h=76),
        ])])


def continue_offer():
    return obj("Panel_Daily_Continue", (0, 900), [panel(width=580, height=470, depth=100, fitScreen=True)], [
        card("Continue_Card", 550, 440, children=[
            title("Label_Continue_Title", "label_continue", 160, size=62),
            obj("Label_Continue_Text", (0, 85), [label("label_watch_to_continue", 28, SOFT, depth=3, bold=False,
                                                       width=480)]),
            obj("Continue_Badge", (0, 5), [sprite(96, 96, [0.12, 0.15, 0.22, 1], shape="circle", depth=2)], [
                obj("Continue_Badge_Ring", (0, 0), [sprite(96, 96, GREEN, shape="ring", thickness=8, depth=3)]),
                obj("Continue_Badge_Screen", (0, 0), [sprite(46, 34, WHITE, radius=6, depth=4)]),
                obj("Continue_Badge_Dot", (0, 0), [sprite(14, 14, GREEN, shape="circle", depth=5)]),
            ]),
            button("Button_Continue_Video", (0, -90), 420, 84, GREEN, "HUDManager.watchVideoContinuePressed",
                   "label_watch_video", 32),
            button("Button_Continue_No", (0, -180), 300, 58, STEEL, "HUDManager.dailyContinueRejected",
                   "label_no_thanks", 24),
        ])])


def game_over():
    small = dict(w=230, h=66)
    return obj("Panel_GameOver", (0, -900), [panel(width=860, height=720, depth=100, fitScreen=True)], [
        card("GameOver_Card", 830, 690, children=[
            title("Label_GameOver_Title", "label_game_over", 300, size=64),
            obj("GameOver_Rule", (0, 258), [sprite(420, 4, RIM, shape="rect", depth=2)]),
            obj("Label_Final_Caption", (0, 222), [label("label_final_score", 26, SOFT, depth=3)]),
            obj("Label_FINAL_SCORE", (0, 160), [label(None, 100, WHITE, "0", depth=3, outline=True,
                                                      effectDistance=3)]),
            obj("Cash_Row", (0, 82), [sprite(460, 62, [0.12, 0.15, 0.22, 1], radius=31, depth=2)], [
                obj("Label_Coins_Caption", (-85, 0), [label("label_coins_earned", 24, SOFT, depth=3)]),
                coin("Cash_Coin", (75, 0)),
                obj("Label_value_coins_earned", (100, 0), [label(None, 36, GOLD, "0", depth=3, alignment="left",
                                                                 pivot=[0, 0.5])]),
            ]),
            obj("Panel_Vungle", (0, -20), [panel(width=10, height=10)], [
                button("Vungle_Button_AfterGame", (-190, 0), 350, 84, BLUE, "HUDManager.watchVideoPressed", children=[
                    # In the middle of the room right of the video icon.
                    obj("Label_Vungle_Button", (24, 0), [label("label_watch_video", 28, WHITE, depth=3, shadow=True)]),
                    obj("Vungle_Icon", (-140, 0), [sprite(34, 26, WHITE, radius=5, depth=3)]),
                ]),
            ]),
            button("500_Button_AfterGame", (190, -20), 350, 84, PURPLE, "HUDManager.watchVideo500Pressed", children=[
                coin("Coin_500", (-110, 0), 40),
                obj("Label_500", (10, 8), [label(None, 38, GOLD, "+500", depth=3, outline=True)]),
                obj("Label_500_Caption", (10, -24), [label("label_watch_video", 16, WHITE, depth=3, bold=False)]),
            ]),
            button("Button_Share", (-270, -130), small["w"], small["h"], STEEL, "HUDManager.shareScreenPressed",
                   "label_share", 24),
            button("Button_Leaderboard", (0, -130), small["w"], small["h"], STEEL,
                   "HUDManager.ggsLeaderboardsPressed", "label_leaderboard", 24),
            button("Button_Achievements", (270, -130), small["w"], small["h"], STEEL,
                   "HUDManager.ggsAchievementsPressed", "label_achievements", 24),
            button("Button_GameOver_Restart", (-270, -240), 230, 84, GREEN, "HUDManager.restartPressed",
                   "label_restart", 30),
            button("Button_GameOver_MainMenu", (0, -240), 230, 84, STEEL, "HUDManager.mainMenuPressed",
                   "label_main_menu", 26),
            button("Button_GameOver_Garage", (270, -240), 230, 84, STEEL, "HUDManager.garagePressed",
                   "label_garage", 26),
            button("WatchAndShare_Button", (350, 300), 84, 84, BLUE, "HUDManager.shareScreenPressed", shape="circle",
                   active=False, children=[obj("WatchAndShare_Icon", (0, 0), [sprite(34, 26, WHITE, radius=5,
                                                                                      depth=3)])]),
        ])])


def reward_dialog():
    return obj("Panel_Vungle_Reward", (0, 0), [panel(width=580, height=360, depth=300, fitScreen=True)], [
        card("Reward_Card", 550, 330, rim=GOLD, children=[
            coin("Reward_Coin", (0, 100), 80),
            obj("Label_Vungle_Success", (0, 10), [label(None, 40, GOLD, "", depth=3, outline=True)]),
            button("Button_Reward_OK", (0, -100), 260, 76, GREEN, "HUDManager.vungleRewardBackPressed", "label_ok",
                   32),
        ])], active=False)


def hud():
    ui = obj("UiRoot_HUD", (0, 0), [{"type": "UiRoot"}], [
        panel_hud(),
        # Upright, the count's tall line would reach the mirror above the middle: a little lower.
        obj("Countdown", (0, -10), [label(None, 210, WHITE, "3", depth=60, outline=True, effectDistance=5),
                                    portrait((10, -85), "none")], active=False),
        obj("Sprite_Black_Fader", (0, 0), [sprite(8000, 2000, [0, 0, 0, 0.75], shape="rect", depth=50)]),
        pause_menu(), options_menu(), continue_offer(), game_over(), reward_dialog(),
    ])
    return obj("HUD", (0, 0), [], [
        obj("HUDManager", (0, 0), [{"type": "HUDManager"}]),
        obj("OptionsSliderManager", (0, 0), [{"type": "OptionsSliderManager"}]),
        ui,
    ])


def dump(o, indent=0):
    """JSON with one object per line inside `children`, so the file reads as a tree."""
    pad = "  " * indent
    simple = {k: v for k, v in o.items() if k != "children"}
    text = json.dumps(simple, ensure_ascii=False)
    if "children" not in o:
        return pad + text
    inner = ",\n".join(dump(c, indent + 1) for c in o["children"])
    return pad + text[:-1] + ', "children": [\n' + inner + "\n" + pad + "]}"


def main():
    path = os.path.join(OUT, "prefabs", "hud.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dump(fit_texts(hud())) + "\n")
    print("wrote", os.path.relpath(path, OUT))


if __name__ == "__main__":
    main()
