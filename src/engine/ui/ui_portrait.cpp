/*
 * Swaps an object between the placement the scene gave it and a portrait one as the screen changes
 * shape. onStart records the scene's values, then apply, run there and again on each update,
 * writes one set or the other, but only when the orientation differs from the one last applied.
 */
#include "engine/ui/ui_portrait.hpp"

#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/label.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(UiPortrait);

void UiPortrait::fields(FieldVisitor& v) {
    v("portraitPosition", portraitPosition)
        .unit("UI units")
        .about("local position while the screen is taller than wide");
    v("portraitAnchor", portraitAnchor).about("anchor while the screen is taller than wide");
    v("portraitScale", portraitScale).range(0, 100).about("scale while the screen is taller than wide; 0 hides");
    v("portraitMaxWidth", portraitMaxWidth)
        .unit("UI units")
        .range(0, 100000)
        .about("the label's widest while the screen is taller than wide; 0 keeps its own");
}

void UiPortrait::onStart() {
    // These reads must come before apply(), which may overwrite the same values with the portrait
    // ones.
    landscapePosition_ = transform().localPosition();
    landscapeScale_ = transform().localScale();
    if (Widget* w = gameObject().getComponent<Widget>()) landscapeAnchor_ = w->anchor;
    if (Label* l = gameObject().getComponent<Label>()) landscapeMaxWidth_ = l->maxWidth;
    apply();
}

void UiPortrait::apply() {
    const int portrait = isPortrait(Input::screenWidth(), Input::screenHeight()) ? 1 : 0;
    // applied_ starts at -1, so the first call writes a placement whichever way the screen stands.
    // A square screen counts as landscape.
    if (portrait == applied_) return;
    applied_ = portrait;
    Widget* w = gameObject().getComponent<Widget>();
    // With portraitMaxWidth at 0 the label is left alone in both directions.
    if (Label* l = gameObject().getComponent<Label>(); l && portraitMaxWidth > 0.f)
        l->maxWidth = portrait ? portraitMaxWidth : landscapeMaxWidth_;
    if (portrait) {
        transform().setLocalPosition(portraitPosition);
        transform().setLocalScale(Vec3(portraitScale, portraitScale, 1.f));
        if (w) w->anchor = portraitAnchor;
    } else {
        transform().setLocalPosition(landscapePosition_);
        transform().setLocalScale(landscapeScale_);
        if (w) w->anchor = landscapeAnchor_;
    }
}

}  // namespace dravio
