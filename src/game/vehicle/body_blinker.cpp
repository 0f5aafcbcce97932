/*
 * Counts renderer toggles against a timer. step() does not end the blink itself: it goes on
 * returning true until the caller uses clear().
 */
#include "game/vehicle/body_blinker.hpp"

#include "engine/render/mesh_renderer.hpp"

namespace dravio {

bool BodyBlinker::step(float dt) {
    if (!blinkCarOn) return false;
    if (curBlinkTimer > singleBlinkLength) {
        // Each renderer flips its own state, so mixed ones stay mixed.
        for (MeshRenderer* r : renderers_) r->setEnabled(!r->enabled());
        ++curBlinkNo;
        curBlinkTimer = 0.f;
    }
    curBlinkTimer += dt;
    return curBlinkNo >= toggles_;
}

void BodyBlinker::clear() {
    blinkCarOn = false;
    curBlinkNo = 0;
    curBlinkTimer = 0.f;
}

void BodyBlinker::showAll() {
    for (MeshRenderer* r : renderers_) r->setEnabled(true);
}

}  // namespace dravio
