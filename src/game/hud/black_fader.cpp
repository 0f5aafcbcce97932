/*
 * Sets the alpha of one black sprite, at once or through a tween whose id is kept in faderTween_,
 * so that a new fade can stop the one before. Fading in switches the sprite on first; fading out
 * leaves it on until the tween ends and calls the HUD's handler by name.
 */
#include "game/hud/black_fader.hpp"

#include "engine/ui/sprite.hpp"
#include "engine/ui/widget.hpp"
#include "game/hud/hud_manager.hpp"
#include "game/hud/hud_objects.hpp"

namespace dravio {

using hud::componentOf;
using hud::show;

void BlackFader::bind(World& w) { sprite_black_fader = hud::findIn(w, "Sprite_Black_Fader"); }

void BlackFader::fadeBlackIn(float time) {
    enableFader();
    tween::stop(faderTween_);
    faderTween_ = tween::value(&hud_.gameObject(), 0.f, kFaderAlpha, time, [this](float a) { fadeBlackUpdate(a); });
}

void BlackFader::fadeBlackOut(float time) {
    tween::stop(faderTween_);
    faderTween_ = tween::value(
        &hud_.gameObject(), kFaderAlpha, 0.f, time, [this](float a) { fadeBlackUpdate(a); },
        TweenOptions().realTime().then(tween::handler(hud_, "fadeOutBlackComplete")));
}

void BlackFader::fadeBlackUpdate(float value) {
    if (auto* s = componentOf<Sprite>(sprite_black_fader)) s->setColor(Vec4(0.f, 0.f, 0.f, value));
}

void BlackFader::darkNow() {
    // Stopped first, or a running fade would overwrite the full darkness on its next step.
    tween::stop(faderTween_);
    enableFader();
    fadeBlackUpdate(kFaderAlpha);
}

void BlackFader::enableFader() {
    show(sprite_black_fader, true);
    if (auto* s = componentOf<Sprite>(sprite_black_fader)) s->setEnabled(true);
}

void BlackFader::disableFader() {
    if (auto* s = componentOf<Sprite>(sprite_black_fader)) s->setEnabled(false);
    show(sprite_black_fader, false);
}

void BlackFader::setModalLevel(float to) {
    // The cast drops any fraction: 12.7 gives depth 12.
    if (auto* fader = componentOf<Widget>(sprite_black_fader)) fader->setDepth(static_cast<int>(to));
}

void BlackFader::catchTouches(bool on) {
    if (auto* fader = componentOf<Widget>(sprite_black_fader)) fader->setColliderEnabled(on);
}

}  // namespace dravio
