"""Texts that keep to their backs: a label standing on a button, card or plate gets as its widest
(Label.maxWidth) the room its back leaves it, that is the back less a margin and less the icons
and badges drawn on it beside the text, so that a longer translation, or a text the game writes
itself, is drawn smaller instead of running over the edge or under an icon. A text is never
shrunk below a size that reads (Label.minFontSize): one that would be takes two lines instead,
as tall as its back allows (Label.maxHeight). Used by the generators of the HUD and the menu."""

# UI units a text keeps free of the edge of the back it stands on; a tenth of a narrower back
# (the "$" on a coin, the cross on a close button).
SIDE_ROOM = 12
# UI units a text keeps free of an icon or badge beside it on its back.
ICON_ROOM = 8
# The smallest glyph height, UI units, that still reads on a phone (the screen is 768 units
# high). A text made smaller than that on purpose keeps its own size as its smallest.
LEGIBLE = 20


def side_room(back_width):
    return min(SIDE_ROOM, back_width / 10)


def component(o, kind):
    return next((c for c in o.get("components", []) if c["type"] == kind), None)


def _xy(o):
    p = o.get("position", [0, 0, 0])
    return p[0], p[1]


def _rect(s, x, y):
    """x0, y0, x1, y1 of the sprite `s` standing at (x, y)."""
    px, py = s.get("pivot", [0.5, 0.5])
    return x - px * s["width"], y - py * s["height"], x + (1 - px) * s["width"], y + (1 - py) * s["height"]


def back_of(parent, kids, i):
    """The sprite the text kids[i] stands on, and its x and y: of those drawn under it that cover
    its place (the parent's own, or an earlier sibling's), the narrowest; a screen-wide dimmer is
    not a text's back."""
    at = kids[i].get("position", [0, 0, 0])
    best, best_at = None, (0, 0)
    under = [(component(parent, "Sprite"), [0, 0])] + [(component(k, "Sprite"), k.get("position", [0, 0, 0]))
                                                        for k in kids[:i]]
    for s, c in under:
        if s and abs(at[0] - c[0]) < s["width"] / 2 and abs(at[1] - c[1]) < s["height"] / 2 and (
                not best or s["width"] < best["width"]):
            best, best_at = s, (c[0], c[1])
    return best, best_at


def _sprites(o, x, y, out):
    """The sprites of `o` and everything under it, with their places in the space of o's parent."""
    dx, dy = _xy(o)
    x, y = x + dx, y + dy
    s = component(o, "Sprite")
    if s:
        out.append(_rect(s, x, y))
    for k in o.get("children", []):
        _sprites(k, x, y, out)


def room(kids, i, text, back, back_at):
    """The width and height the text kids[i] may take on its back. The width is the back's less
    its margins and less the icons and badges (the sprites of the text's siblings, narrower than
    the back, beside the text's place) whose height meets the text's line, the text standing on
    its place by its pivot (its middle, or its left edge for a text that grows rightwards). The
    height, for a text broken into two lines around its place, reaches up to the back's edge or
    the nearest sprite or text above or below, and as far down."""
    x, y = _xy(kids[i])
    size = text.get("fontSize", 32)
    pivot = text.get("pivot", [0.5, 0.5])[0]
    bx0, by0, bx1, by1 = _rect(back, *back_at)
    margin = side_room(back["width"])
    left, right = bx0 + margin, bx1 - margin
    top, bottom = by1, by0
    line = 0.6 * size  # half the height of a line of text
    icons = []
    for j, k in enumerate(kids):
        if j == i:
            continue
        if component(k, "Sprite") is not back:
            _sprites(k, 0, 0, icons)
        other = component(k, "Label")
        if other:  # another text above or below on the back: two lines must not reach it
            ky = _xy(k)[1]
            half = 0.5 * other.get("fontSize", 32)  # its letters, without the line's leading
            if abs(ky - y) < max(half, line):
                continue  # beside the text, on its row
            if ky > y:
                top = min(top, ky - half - ICON_ROOM / 2)
            else:
                bottom = max(bottom, ky + half + ICON_ROOM / 2)
    for x0, y0, x1, y1 in icons:
        if x1 - x0 >= back["width"] or (x0 <= x <= x1 and y0 <= y <= y1):
            continue  # a back beneath the text, not an icon beside it
        if x0 <= x <= x1:  # a rule or a button above or below: two lines must not reach it
            if y0 > y:
                top = min(top, y0 - ICON_ROOM / 2)
            else:
                bottom = max(bottom, y1 + ICON_ROOM / 2)
            continue
        if y0 >= y + line or y1 <= y - line:
            continue  # above or below the line
        if x1 <= x:
            left = max(left, x1 + ICON_ROOM)
        else:
            right = min(right, x0 - ICON_ROOM)
    widths = []
    if pivot > 0:
        widths.append((x - left) / pivot)
    if pivot < 1:
        widths.append((right - x) / (1 - pivot))
    width = max(1, min(widths))
    return width, max(1, 2 * min(top - y, y - bottom))


def fit_texts(o):
    """Sets the room (maxWidth, maxHeight) and the smallest size (minFontSize) of every text of
    the tree `o` that stands on a back; returns `o`."""
    kids = o.get("children", [])
    for i, k in enumerate(kids):
        text = component(k, "Label")
        if text:
            back, at = back_of(o, kids, i)
            if back:
                width, height = room(kids, i, text, back, at)
                text.setdefault("maxWidth", width)
                text.setdefault("maxHeight", height)
                text.setdefault("minFontSize", min(LEGIBLE, text.get("fontSize", 32)))
        fit_texts(k)
    return o
