"""The main menu's own objects: the menu controller, the showroom on the turntable and the whole
interface (main screen, car panel, locations, free cash, options, quit dialog, promotion popup,
first-run agreement and the two notices). make_world.py writes them after the garage into
scenes/menu.json and, opening on the car panel, into scenes/carselect_new.json.

The interface is laid out on the UI toolkit's screen of 768 units high (1365 wide at 16:9); the
blocks that need the width are scaled down to fit narrower screens (UiFit), the corners are
anchored, so 16:9, 21:9, 4:3 and a phone held upright all read well."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "common"))
from text_fit import fit_texts  # noqa: E402
import png_writer  # noqa: E402

# ---------------------------------------------------------------- look

INK = [0.05, 0.06, 0.09, 0.86]        # cards
INK_DEEP = [0.03, 0.035, 0.05, 0.94]  # dialogs
DIM = [0, 0, 0, 0.6]                  # behind a dialog
ORANGE = [1.0, 0.53, 0.08, 1]
GREEN = [0.16, 0.68, 0.32, 1]
BLUE = [0.16, 0.46, 0.86, 1]
SLATE = [0.22, 0.25, 0.31, 0.95]
RED = [0.78, 0.2, 0.18, 1]
GOLD = [1.0, 0.8, 0.15, 1]
WHITE = [1, 1, 1, 1]
SOFT = [0.78, 0.82, 0.9, 1]

# The cars' paint, as make_cars.py gives it, for the accent of each car card.
CAR_PAINT = [[0.10, 0.55, 0.78], [0.78, 0.80, 0.83], [0.62, 0.05, 0.06], [0.96, 0.74, 0.05], [0.98, 0.36, 0.04]]
CAR_PRICES = [0, 20000, 10000, 35000, 50000]


def obj(name, pos=(0, 0), components=None, children=None, active=None):
    o = {"name": name, "position": [pos[0], pos[1], 0]}
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def sprite(w, h, color, shape="rounded", radius=16, depth=0, **extra):
    c = {"type": "Sprite", "width": w, "height": h, "shape": shape, "color": color, "depth": depth}
    if shape == "rounded":
        c["cornerRadius"] = radius
    c.update(extra)
    return c


def text(key=None, size=28, color=WHITE, bold=True, depth=1, literal=None, shadow=True, **extra):
    c = {"type": "Label", "fontSize": size, "color": color, "bold": bold, "depth": depth, "shadow": shadow}
    if key:
        c["key"] = key
    if literal is not None:
        c["text"] = literal
    c.update(extra)
    return c


def label(name, key=None, pos=(0, 0), **kw):
    return obj(name, pos, [text(key, **kw)])


def button(name, pos, w, h, color, handler, key=None, size=30, literal=None, children=None, radius=None, shape="rounded",
           depth=1):
    """A rounded button face with a caption; the press runs MManager.<handler>."""
    kids = []
    if key or literal is not None:
        kids.append(obj(name + "_text", (0, 0), [text(key, size=size, literal=literal, depth=2)]))
    kids += children or []
    return obj(name, pos, [sprite(w, h, color, shape=shape, radius=radius if radius is not None else min(22, h / 2.6), depth=depth),
                           {"type": "Button", "onClick": "MManager." + handler}], kids)


def close_button(name, pos, handler, glyph="\u00d7"):
    # Drawn over whatever of its dialog it sits on (the popup's picture takes its corner), so
    # that all of it is seen, and taken, as the close button.
    return button(name, pos, 64, 64, SLATE, handler, literal=glyph, size=40, shape="circle", depth=8)


def dimmer(name):
    # Takes the touches meant for what lies behind the dialog.
    return obj(name, (0, 0), [sprite(5000, 5000, DIM, shape="rect", colliderEnabled=True)])


def panel(name, children, depth, anchor=None, pos=(0, 0), fit=None, alpha=0, active=False, portrait_fit=None):
    c = {"type": "Panel", "width": 10, "height": 10, "alpha": alpha, "depth": depth}
    if anchor:
        c["anchor"] = anchor
    comps = [c]
    if fit:
        comps.append({"type": "UiFit", "designWidth": fit[0], "designHeight": fit[1], "margin": 12})
        if portrait_fit:
            comps[-1].update(portraitDesignWidth=portrait_fit[0], portraitDesignHeight=portrait_fit[1])
    return obj(name, pos, comps, children, active=active)


def block(name, children, anchor=None, pos=(0, 0), fit=None, depth=0, portrait_fit=None):
    """A group of widgets placed together: a panel that is always fully shown."""
    return panel(name, children, depth, anchor=anchor, pos=pos, fit=fit, alpha=1, active=None, portrait_fit=portrait_fit)


def portrait(o, pos, anchor=None, scale=1.0, max_width=None):
    """Gives a widget its placement on a screen taller than wide (and a label its widest there)."""
    c = {"type": "UiPortrait", "portraitPosition": [pos[0], pos[1], 0], "portraitScale": scale}
    if anchor:
        c["portraitAnchor"] = anchor
    if max_width:
        c["portraitMaxWidth"] = max_width
    o.setdefault("components", []).append(c)
    return o


def coin(name, pos, d=40):
    return obj(name, pos, [sprite(d, d, GOLD, shape="circle", depth=2)],
               [obj(name + "_mark", (0, 0), [text(literal="$", size=d * 0.62, color=[0.55, 0.34, 0.02, 1], shadow=False, depth=3)])])


def lock_icon(name, pos, s=1.0):
    return obj(name, pos, [], [
        obj(name + "_shackle", (0, 12 * s), [sprite(30 * s, 30 * s, [0.92, 0.93, 0.96, 1], shape="ring", thickness=6 * s, depth=4)]),
        obj(name + "_body", (0, -4 * s), [sprite(40 * s, 30 * s, [0.92, 0.93, 0.96, 1], radius=6 * s, depth=5)]),
        obj(name + "_hole", (0, -4 * s), [sprite(7 * s, 12 * s, [0.2, 0.2, 0.24, 1], radius=3 * s, depth=6)]),
    ])


def card(name, w, h, color=INK_DEEP, radius=26):
    return obj(name, (0, 0), [sprite(w, h, color, radius=radius)])


# ---------------------------------------------------------------- the screens

def top_bar():
    brand = block("brand", [
        label("brand_name", literal="DRAVIO", size=58, color=WHITE, outline=True, effectColor=[0.6, 0.25, 0, 0.9], effectDistance=3),
        obj("brand_stripe", (0, -40), [sprite(190, 6, ORANGE, radius=3)]),
    ], anchor="topleft", pos=(150, -58))
    portrait(brand, (88, -50), "topleft", 0.55)
    cash = block("cash_pill", [
        obj("cash_back", (0, 0), [sprite(300, 66, INK, radius=33)]),
        coin("cash_coin", (-112, 0), 46),
        obj("totalCoins", (8, 0), [text(literal="0", size=36, alignment="center", depth=3), {"type": "CashCounter"}]),
        button("cash_plus", (112, 0), 50, 50, GREEN, "freeCoinsPressed", literal="+", size=38, shape="circle"),
    ], anchor="topright", pos=(-180, -56), depth=5)
    portrait(cash, (-114, -50), "topright", 0.72)
    return [brand, cash]


# Upright, the car on the turntable stands in the middle of the screen (the garage camera's
# upright view), from some 280 UI units under the top to some 250 above the bottom: the
# games-service buttons stand in two rows over it, under the cash, and the rest under it, the
# free-cash and options buttons side by side over PLAY, and QUIT alone in the corner below.
def main_screen():
    free = button("freeCashButton", (0, 44), 250, 70, GREEN, "freeCoinsPressed", key="label_free_cash", size=28)
    options = button("optionsButton", (0, -44), 250, 70, SLATE, "optionsPressed", key="label_options", size=28)
    portrait(free, (-138, 0))
    portrait(options, (138, 0))
    left = block("main_left", [free, options], anchor="left", pos=(160, -20))
    scores = button("scoresButton", (0, 88), 270, 70, BLUE, "scoresPressed", key="label_leaderboard", size=25)
    trophies = button("trophiesButton", (0, 0), 270, 70, BLUE, "trophiesPressed", key="label_achievements", size=25)
    more = button("moreAppsButton", (0, -88), 270, 70, SLATE, "moreAppsPressed", key="label_more_games", size=25)
    portrait(scores, (-150, 36))
    portrait(trophies, (150, 36))
    portrait(more, (0, -44))
    right = block("main_right", [scores, trophies, more], anchor="right", pos=(-170, -20))
    play = block("main_bottom", [
        button("playButton", (0, 0), 380, 100, ORANGE, "playPressed", key="label_play", size=48),
    ], anchor="bottom", pos=(0, 96))
    portrait(left, (0, 205), "bottom", 0.78)
    portrait(right, (0, -170), "top", 0.72)
    portrait(play, (0, 120), "bottom", 0.9)
    quit_ = block("main_quit", [
        button("quitButton", (0, 0), 150, 56, [0.3, 0.1, 0.1, 0.9], "exitPressed", key="label_quit", size=24),
    ], anchor="bottomleft", pos=(105, 52))
    portrait(quit_, (72, 36), "bottomleft", 0.8)
    return block("main_screen", [left, right, play, quit_])


def car_card(i):
    n = i + 1
    paint = CAR_PAINT[i] + [1]
    kids = [
        obj("car%d_paint" % n, (0, 52), [sprite(196, 46, paint, radius=12, depth=2)],
            [obj("car%d_number" % n, (0, 0), [text(literal=str(n), size=34, color=WHITE, outline=True, depth=3)])]),
        obj("car%d_name" % n, (0, -2), [text("label_car%d" % n, size=25, depth=3)]),
        obj("car%d_mult" % n, (0, -40), [text(literal="\u00d7%d" % [10, 20, 15, 25, 30][i], size=22, color=SOFT, bold=False, depth=3)]),
    ]
    if i > 0:
        kids.append(obj("buyCar%dButton" % n, (0, 0), [], [
            obj("buyCar%d_shade" % n, (0, 0), [sprite(220, 180, [0.02, 0.02, 0.04, 0.45], radius=22, depth=4)]),
            lock_icon("buyCar%d_lock" % n, (74, 52), 0.75),
            obj("buyCar%d_pill" % n, (0, -48), [sprite(176, 44, [0.05, 0.05, 0.07, 0.95], radius=22, depth=5)], [
                coin("buyCar%d_coin" % n, (-62, 0), 28),
                obj("buyCar%d_price" % n, (12, 0), [text(literal=str(CAR_PRICES[i]), size=26, depth=6)]),
            ]),
        ]))
        kids[-1]["components"] = [{"type": "PriceBadge", "price": CAR_PRICES[i], "priceLabel": "buyCar%d_price" % n}]
    o = obj("car%dButton" % n, ((i - 2) * 240, 0),
            [sprite(220, 180, INK, radius=22, depth=1), {"type": "Button", "onClick": "MManager.car%dPressed" % n}], kids)
    # Upright screens: three cars above two.
    return portrait(o, ((i - 1) * 240, 100) if i < 3 else ((i - 3.5) * 240, -100))


# Upright, a full-screen dialog's title stands at 0.8 of its size right of the back button, its
# middle 30 units right of the screen's. A 9:16 phone is 432 units wide, so the title may be
# (30 + 216 - 102 - 12) * 2 = 264 units wide on screen there: the back button ends 102 units in
# from the left edge, and 12 stay free beside it. Wide screens leave it its full size.
HEADER_UPRIGHT_SCALE = 0.8
HEADER_UPRIGHT_WIDEST = 264 / HEADER_UPRIGHT_SCALE


def dialog_title(name, key):
    return portrait(obj(name, (0, 0), [text(key, size=42, outline=True)]), (0, 0), max_width=HEADER_UPRIGHT_WIDEST)


def cars_dialog():
    info = block("car_info", [
        # Wide enough for the longest "points per close pass" line at a size that reads.
        obj("car_info_back", (0, 0), [sprite(400, 200, INK, radius=24)]),
        obj("car_info_name", (0, 62), [text("label_car1", size=38)]),
        obj("car_info_speed", (0, 12), [text(literal="", size=25, color=SOFT, bold=False)]),
        obj("car_info_mult", (0, -24), [text(literal="", size=25, color=SOFT, bold=False)]),
        obj("car_info_status", (0, -68), [text(literal="", size=27)]),
    ], anchor="right", pos=(-235, 95))
    portrait(info, (0, -246), "top", 0.62)
    header = block("cars_header", [dialog_title("cars_title", "label_select_car")], anchor="top", pos=(0, -132))
    portrait(header, (30, -140), "top", HEADER_UPRIGHT_SCALE)
    back = block("cars_back", [close_button("carsBackButton", (0, 0), "carClosePressed", glyph="\u2039")],
                 anchor="topleft", pos=(70, -140))
    strip = block("cars_strip", [car_card(i) for i in range(5)], anchor="bottom", pos=(0, 128), fit=(1220, 190),
                  portrait_fit=(730, 400))
    return panel("carsDialog", [header, back, info, strip], 20)


def levels_dialog():
    def loc(n, key, pic, x):
        return portrait(obj("level%dButton" % n, (x, 0),
                   [sprite(560, 380, INK_DEEP, radius=28, depth=1), {"type": "Button", "onClick": "MManager.level%dPressed" % n}], [
                       obj("level%d_picture" % n, (0, 30), [{"type": "Sprite", "texture": pic, "width": 528, "height": 297, "depth": 2}]),
                       obj("level%d_band" % n, (0, -152), [sprite(528, 56, [0, 0, 0, 0.0], radius=0, depth=2)]),
                       obj("level%d_name" % n, (0, -150), [text(key, size=36, depth=3)]),
                   ]), (0, 155 if n == 1 else -245))
    header = block("levels_header", [dialog_title("levels_title", "label_select_location")], anchor="top",
                   pos=(0, -132))
    portrait(header, (30, -140), "top", HEADER_UPRIGHT_SCALE)
    back = block("levels_back", [close_button("levelsBackButton", (0, 0), "levelClosePressed", glyph="\u2039")],
                 anchor="topleft", pos=(70, -140))
    cards = block("levels_cards", [loc(1, "label_suburb", "ui/location_suburb", -300),
                                   loc(2, "label_desert", "ui/location_desert", 300)], pos=(0, -40), fit=(1180, 420),
                  portrait_fit=(580, 800))
    return panel("levelsDialog", [header, back, cards], 20)


def reward_row(name, y, color, handler, key, amount):
    return obj(name, (0, y), [sprite(500, 96, color, radius=24, depth=2), {"type": "Button", "onClick": "MManager." + handler}], [
        # In the middle of the room the amount's badge leaves on the row.
        obj(name + "_text", (-78, 0), [text(key, size=30, depth=3)]),
        obj(name + "_amount_back", (165, 0), [sprite(150, 60, [0, 0, 0, 0.3], radius=30, depth=3)]),
        coin(name + "_coin", (118, 0), 34),
        obj(name + "_amount", (186, 0), [text(literal="+%d" % amount, size=28, color=GOLD, depth=4)]),
    ])


def free_coins_dialog():
    box = block("free_box", [
        card("free_card", 640, 420),
        obj("free_title", (0, 160), [text("label_free_cash", size=42, outline=True)]),
        reward_row("watchVideoButton", 40, GREEN, "watchVideoPressed", "label_watch_video", 500),
        reward_row("rateMeButton", -90, BLUE, "rateMePressed", "label_rate", 2500),
        close_button("freeCloseButton", (290, 180), "freeCoinsClosePressed"),
    ], fit=(660, 440))
    return panel("freeCoinsDialog", [dimmer("free_dim"), box], 30)


def volume_row(kind, key, y):
    """A volume: its on/off switch, its caption and its slider, run by the OptionsSliderManager."""
    cap = kind.capitalize()
    handler = "SoundSliderChanged" if kind == "sound" else "MusicSliderChanged"
    on, off = ("SfxActivated", "SfxDeactivated") if kind == "sound" else ("MusicActivated", "MusicDeactivated")
    w = 360
    slider = obj("Slider_" + cap, (95, 0), [{"type": "Panel", "width": w, "height": 54},
                                             {"type": "Slider", "onChange": "OptionsSliderManager." + handler,
                                              "fill": "Slider_%s_Foreground" % cap, "thumb": "Slider_%s_Thumb" % cap}], [
        obj("Slider_%s_Track" % cap, (0, 0), [sprite(w, 18, [0.2, 0.22, 0.28, 1], radius=9, depth=2)]),
        obj("Slider_%s_Foreground" % cap, (-w / 2, 0), [sprite(w, 18, ORANGE, radius=9, depth=3, pivot=[0, 0.5])]),
        obj("Slider_%s_Thumb" % cap, (w / 2, 0), [sprite(42, 42, WHITE, shape="circle", depth=4)]),
    ])
    box = obj("Checkbox_" + cap, (-290, 0), [sprite(50, 50, [0.2, 0.22, 0.28, 1], radius=10, depth=2),
                                              {"type": "Checkbox", "checkmark": "Checkbox_%s_Mark" % cap,
                                               "onChecked": "OptionsSliderManager." + on,
                                               "onUnchecked": "OptionsSliderManager." + off}], [
        obj("Checkbox_%s_Mark" % cap, (0, 0), [sprite(30, 30, GREEN, radius=6, depth=3)])])
    return obj("Row_" + cap, (0, y), [], [
        box, obj("options_%s_label" % kind, (-175, 0), [text(key, size=28)]), slider])


def options_dialog():
    box = block("options_box", [
        card("options_card", 720, 500),
        obj("options_title", (0, 200), [text("label_options", size=42, outline=True)]),
        volume_row("sound", "label_sound", 100),
        volume_row("music", "label_music", 20),
        obj("options_games_label", (0, -70), [text("label_games_service", size=24, color=SOFT, bold=False)]),
        button("signInButton", (-140, -140), 250, 70, BLUE, "googleSignInPressed", key="label_sign_in", size=26),
        button("signOutButton", (140, -140), 250, 70, SLATE, "googleSignOutPressed", key="label_sign_out", size=26),
        close_button("optionsCloseButton", (330, 220), "optionsBackPressed"),
    ], fit=(740, 520))
    return panel("optionsDialog", [dimmer("options_dim"), box], 30)


def exit_dialog():
    def tile(n, x, pic):
        return obj("exitTile%d" % n, (x, 70),
                   [sprite(300, 176, [1, 1, 1, 0.12], radius=18, depth=2), {"type": "Button", "onClick": "MManager.exitCross%dPressed" % n}], [
                       obj("exitAd%d" % n, (0, 0), [{"type": "TextureWidget", "texture": pic, "width": 284, "height": 160, "depth": 3}]),
                   ])
    box = block("exit_box", [
        card("exit_card", 780, 520),
        obj("exit_more", (0, 205), [text("label_more_games", size=26, color=SOFT)]),
        tile(1, -165, "ui/promo_tile_1"),
        tile(2, 165, "ui/promo_tile_2"),
        obj("exit_question", (0, -75), [text("label_exit_question", size=34)]),
        button("exitYesButton", (-140, -175), 240, 76, RED, "exitYesPressed", key="label_yes", size=32),
        button("exitNoButton", (140, -175), 240, 76, GREEN, "exitNoPressed", key="label_no", size=32),
    ], fit=(800, 540))
    return panel("confirmExitDialog", [dimmer("exit_dim"), box], 70)


def cross_main_dialog():
    box = block("cross_box", [
        card("cross_card", 700, 420),
        obj("crossAdButton", (0, 0), [{"type": "TextureWidget", "texture": "ui/promo_main", "width": 672, "height": 378, "depth": 2},
                                      {"type": "Button", "onClick": "MManager.CrossMainPressed"}]),
        close_button("crossCloseButton", (330, 190), "CloseCrossMainPressed"),
    ], fit=(720, 440))
    return panel("crossMainDialog", [dimmer("cross_dim"), box], 45)


def agreement_panel():
    box = block("agree_box", [
        card("agree_card", 820, 480),
        obj("agree_title", (0, 180), [text("label_welcome", size=40, outline=True)]),
        obj("agree_text", (0, 70), [text("label_agreement_text", size=25, color=SOFT, bold=False)]),
        button("termsButton", (-180, -50), 340, 62, SLATE, "termsOfServicePressed", key="label_terms", size=23),
        button("privacyButton", (180, -50), 340, 62, SLATE, "privacyPolicyPressed", key="label_privacy", size=23),
        button("agreeButton", (0, -160), 420, 86, ORANGE, "AgreeStartPressed", key="label_agree_start", size=32),
    ], fit=(840, 500))
    return obj("agreementPanel", (0, 0), [{"type": "Panel", "width": 10, "height": 10, "depth": 60}],
               [obj("agree_dim", (0, 0), [sprite(5000, 5000, [0.01, 0.01, 0.02, 0.82], shape="rect", colliderEnabled=True)]), box],
               active=False)


def notice(name, depth, kids, w=760, h=280):
    box = block(name + "_box", [card(name + "_card", w, h)] + kids, fit=(w + 20, h + 20))
    return obj(name, (0, 0), [{"type": "Panel", "width": 10, "height": 10, "depth": depth}], [dimmer(name + "_dim"), box], active=False)


def no_video_dialog():
    return notice("noVidDialog", 80, [
        obj("novid_text", (0, 40), [text("label_no_video", size=26)]),
        button("novidOkButton", (0, -70), 220, 70, GREEN, "noVidOkPressed", key="label_ok", size=30),
    ], w=820)


def congrats_dialog():
    return notice("congratsRewardDialog", 80, [
        coin("congrats_coin", (0, 85), 70),
        obj("congrats_text", (0, 0), [text(literal="", size=32, color=GOLD)]),
        button("congratsOkButton", (0, -85), 220, 70, GREEN, "congratsRewardOkPressed", key="label_ok", size=30),
    ], h=300)


def menu_objects(open_on_cars=False):
    ui = fit_texts(obj("MenuUi", (0, 0), [{"type": "UiRoot"}],
                       top_bar() + [main_screen(), cars_dialog(), levels_dialog(), free_coins_dialog(),
                                    options_dialog(), cross_main_dialog(), agreement_panel(), exit_dialog(),
                                    no_video_dialog(), congrats_dialog()]))
    manager = {"name": "MManager", "components": [{
        "type": "MManager",
        "totalCoinsLabelMenu": "totalCoins",
        "carsDialog": "carsDialog", "levelsDialog": "levelsDialog", "freeCoinsDialog": "freeCoinsDialog",
        "optionsDialog": "optionsDialog", "confirmExitDialog": "confirmExitDialog", "crossMainDialog": "crossMainDialog",
        "agreementPanel": "agreementPanel", "noVidDialog": "noVidDialog", "congratsRewardDialog": "congratsRewardDialog",
        "label_congrats_text": "congrats_text",
        "buyCar2Button": "buyCar2Button", "buyCar3Button": "buyCar3Button", "buyCar4Button": "buyCar4Button",
        "buyCar5Button": "buyCar5Button", "rateMeButton": "rateMeButton",
        "soundSlider": "Slider_Sound", "musicSlider": "Slider_Music",
        "crossAd": "crossAdButton", "exitAd1": "exitAd1", "exitAd2": "exitAd2",
        "termsButton": "termsButton", "privacyButton": "privacyButton", "moreAppsButton": "moreAppsButton",
        "exitTile1": "exitTile1", "exitTile2": "exitTile2", "mainScreen": "main_screen",
        "openOnCarPanel": open_on_cars}]}
    showroom = {"name": "showroom", "position": [0, 1.2, 0], "components": [{
        "type": "GarageShowroom", "carButtons": ["car%dButton" % n for n in range(1, 6)], "carsDialog": "carsDialog",
        "nameLabel": "car_info_name", "speedLabel": "car_info_speed", "multiplierLabel": "car_info_mult",
        "statusLabel": "car_info_status"}]}
    # The volume switches and sliders of the options panel (it finds them by name).
    sliders = {"name": "OptionsSliderManager", "components": [{"type": "OptionsSliderManager"}]}
    return [showroom, manager, sliders, ui]


# ---------------------------------------------------------------- the promotion tiles' own pictures

def _png(path, w, h, pixel):
    """Writes an opaque PNG whose pixel (x, y) (y from the top) is pixel(u, v) with u, v in 0..1."""
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            r, g, b = pixel((x + 0.5) / w, (y + 0.5) / h)
            row += bytes((max(0, min(255, int(r * 255 + 0.5))), max(0, min(255, int(g * 255 + 0.5))),
                          max(0, min(255, int(b * 255 + 0.5))), 255))
        rows.append(row)
    png_writer.write_png(path, w, h, rows)


def _mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return [a[i] + (b[i] - a[i]) * t for i in range(3)]


def _road_picture(sky_top, sky_low, sun, ground, stripe):
    """A road running to a low sun: the look of the maker's other driving games."""
    def pixel(u, v):
        horizon = 0.58
        if v < horizon:
            c = _mix(sky_top, sky_low, v / horizon)
            d = ((u - 0.5) * 1.8) ** 2 + ((v - horizon + 0.02) * 3.2) ** 2
            if d < 0.05:
                c = _mix(sun, c, d / 0.05 * 0.4)
            else:
                c = _mix(c, sun, max(0.0, 0.35 - d) * 0.9)
            return c
        depth = (v - horizon) / (1 - horizon)           # 0 at the horizon, 1 at the bottom
        half = 0.02 + depth * 0.46                      # half the road's width
        off = abs(u - 0.5)
        if off < half:
            c = _mix([0.12, 0.12, 0.14], [0.2, 0.2, 0.23], depth)
            if off > half * 0.93:
                c = [0.9, 0.9, 0.9]
            z = 1.0 / (depth + 0.05)
            if off < half * 0.035 and int(z * 1.6) % 2 == 0:
                c = stripe
            return c
        return _mix(ground, [g * 0.55 for g in ground], depth)
    return pixel


def write_promo_pictures(out):
    import os
    ui = os.path.join(out, "ui")
    _png(os.path.join(ui, "promo_main.png"), 336, 189,
         _road_picture([0.05, 0.03, 0.18], [0.85, 0.25, 0.45], [1.0, 0.85, 0.4], [0.1, 0.05, 0.16], [1.0, 0.8, 0.2]))
    _png(os.path.join(ui, "promo_tile_1.png"), 192, 108,
         _road_picture([0.1, 0.35, 0.7], [0.7, 0.85, 0.95], [1.0, 1.0, 0.9], [0.15, 0.4, 0.2], [1.0, 1.0, 1.0]))
    _png(os.path.join(ui, "promo_tile_2.png"), 192, 108,
         _road_picture([0.45, 0.55, 0.7], [0.9, 0.92, 0.96], [1.0, 0.95, 0.85], [0.92, 0.94, 0.98], [0.9, 0.3, 0.1]))
