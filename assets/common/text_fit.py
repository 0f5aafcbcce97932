"""Texts that keep to their backs: a label standing on a button, card or plate gets the back's
width less a margin as its widest (Label.maxWidth), so that a longer translation, or a text the
game writes itself, is drawn smaller instead of running over the edge. Used by the generators of
the HUD and the menu."""

# UI units a text keeps free of the edge of the back it stands on; a tenth of a narrower back
# (the "$" on a coin, the cross on a close button).
SIDE_ROOM = 12


def side_room(back_width):
    return min(SIDE_ROOM, back_width / 10)


def component(o, kind):
    return next((c for c in o.get("components", []) if c["type"] == kind), None)


def back_of(parent, kids, i):
    """The sprite the text kids[i] stands on, and its x: of those drawn under it that cover its
    place (the parent's own, or an earlier sibling's), the narrowest; a screen-wide dimmer is
    not a text's back."""
    at = kids[i].get("position", [0, 0, 0])
    best, best_x = None, 0
    under = [(component(parent, "Sprite"), [0, 0])] + [(component(k, "Sprite"), k.get("position", [0, 0, 0]))
                                                        for k in kids[:i]]
    for s, c in under:
        if s and abs(at[0] - c[0]) < s["width"] / 2 and abs(at[1] - c[1]) < s["height"] / 2 and (
                not best or s["width"] < best["width"]):
            best, best_x = s, c[0]
    return best, best_x


def fit_texts(o):
    """Sets maxWidth on every text of the tree `o` that stands on a back; returns `o`."""
    kids = o.get("children", [])
    for i, k in enumerate(kids):
        text = component(k, "Label")
        if text:
            back, x = back_of(o, kids, i)
            if back:
                text.setdefault("maxWidth", back["width"] - 2 * (side_room(back["width"]) + abs(k.get("position", [0])[0] - x)))
        fit_texts(k)
    return o
