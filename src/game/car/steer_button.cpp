#include "game/car/steer_button.hpp"

#include "engine/core/world.hpp"

namespace dravio {

SteerButton* SteerButton::otherButton() const {
    GameObject* go = other.get();
    return go ? go->getComponent<SteerButton>() : nullptr;
}

bool SteerButton::isOver(GameObject* over, GameObject* button) const {
    // A label or icon drawn on the button counts as the button.
    for (GameObject* g = over; g && button; g = g->parent())
        if (g == button) return true;
    return false;
}

void SteerButton::OnPress(bool pressed) {
    sendToHud(pressed);
    if (!pressed && overOther) {
        // Lifted after sliding onto the other button: that one lets go too.
        if (SteerButton* o = otherButton()) o->sendToHud(false);
        overOther = false;
    }
}

void SteerButton::OnDrag(Vec2) { slideOver(ui::hoveredObject()); }

void SteerButton::slideOver(GameObject* over) {
    SteerButton* o = otherButton();
    if (isOver(over, &gameObject())) {
        if (!overThis) {
            OnPress(true);
            if (o) o->OnPress(false);
        }
        overOther = false;
        overThis = true;
    } else if (o && isOver(over, &o->gameObject())) {
        if (overOther) return;
        o->OnPress(true);
        overOther = false;  // so that this release does not let go of the other button as well
        OnPress(false);
        overOther = true;
        overThis = false;
    } else {
        OnPress(false);
        if (o) o->OnPress(false);
        overOther = false;
        overThis = false;
    }
}

}  // namespace dravio
