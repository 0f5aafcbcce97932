/*
 * Turns press and click events into a tint and an action call. OnPress() records the state,
 * wantedTint() derives the colour from it, and onUpdate() eases the applied tint towards that
 * colour. Starting, pressing and switching isEnabled through its setter skip the easing.
 */
#include "engine/ui/button.hpp"

#include "engine/core/handlers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/widget.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(Button);

void Button::fields(FieldVisitor& v) {
    v("onClick", onClick).unit("handler").about("\"Component.handler\" run on a click; empty: none");
    v("normalColor", normalColor).unit("colour").about("tint while up, multiplied with the widget's own colour");
    v("pressedColor", pressedColor).unit("colour").about("tint while pressed");
    v("disabledColor", disabledColor).unit("colour").about("tint while disabled");
    v("isEnabled", isEnabled).about("takes presses");
    v("target", target).unit("object").about("object whose widgets are tinted; empty: this one");
}

Vec4 Button::wantedTint() const {
    if (!isEnabled) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

// Remembers the tint as the starting point of the next easing step.
void Button::applyTint(Vec4 t) {
    tint_ = t;
    GameObject* go = target ? target.get() : &gameObject();
    for (Widget* w : go->getComponents<Widget>()) w->tint = t;
}

// Applied without comparing: tint_ starts out white, so onUpdate() would see no difference from a
// white normalColor and leave the widgets untouched.
void Button::onStart() { applyTint(wantedTint()); }

void Button::onUpdate() {
    const Vec4 want = wantedTint();
    if (want == tint_) return;
    // Unscaled time keeps the easing going while the game is paused. A frame of 0.016 s gives 0.2,
    // a fifth of the remaining gap; the clamp stops a long frame from overshooting.
    const float k = clamp01(Time::unscaledDeltaTime() / kTintSeconds);
    Vec4 t = tint_ + (want - tint_) * k;
    // Each step covers only a share of the gap, so a close tint is snapped to end the easing.
    if (glm::length(t - want) < 0.004f) t = want;
    applyTint(t);
}

void Button::onDisable() { pressed_ = false; }

void Button::setIsEnabled(bool on) {
    isEnabled = on;
    // Otherwise a button disabled while held would come back looking pressed.
    if (!on) pressed_ = false;
    applyTint(wantedTint());
}

void Button::OnPress(bool pressed) {
    if (!isEnabled) return;
    pressed_ = pressed;
    // The press shows at once; the release eases back.
    if (pressed) applyTint(wantedTint());
}

void Button::OnClick() {
    if (!isEnabled || onClick.empty()) return;
    std::string err;
    if (!invokeAction(onClick, err)) log::error("button '{}': {}", gameObject().name, err);
}

}  // namespace dravio
