/*
 * Blinks a lamp by switching its mesh renderer on and off from a routine that wakes once per
 * frame. setSignalOn() is the way in: it resets the timer, sets the lamp and starts or stops that
 * routine, which shares signalOn and curSignalTimer with it. The flare reflection is only ever
 * hidden here.
 */
#include "game/vehicle/signal_blinker.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/core/game_state_manager.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(SignalBlinker);

void SignalBlinker::fields(FieldVisitor& v) {
    v("signalLength", signalLength)
        .unit("seconds (scaled)")
        .range(0.001, 60)
        .about("time the lamp stays lit, and dark, per blink");
    v("signalOn", signalOn).about("the blinker is running");
    v("curSignalTimer", curSignalTimer).unit("seconds (scaled)").about("time since the last flip");
    v("signalMirror", signalMirror)
        .unit("object")
        .about("the lamp's flare reflection (child \"signal_mirror\"), kept hidden");
}

void SignalBlinker::onCreate() {
    if (!signalMirror) signalMirror = gameObject().findChild("signal_mirror");
    if (signalMirror && !GameStateManager::canShowFlares()) signalMirror->setActive(false);
}

void SignalBlinker::onStart() {
    curSignalTimer = 0.f;
    if (signalMirror) signalMirror->setActive(false);
}

void SignalBlinker::setLamp(bool on) {
    if (auto* r = gameObject().getComponent<MeshRenderer>()) r->setEnabled(on);
}

void SignalBlinker::setSignalOn(bool so) {
    // Stopped before a new one starts, since two routines adding to the one curSignalTimer would
    // make the lamp flip too early.
    if (blinkRoutine_) stopRoutine(blinkRoutine_);
    blinkRoutine_ = 0;
    curSignalTimer = 0.f;
    signalOn = so;
    // Set outright, so a blink stopped in either phase ends dark and a new one begins lit.
    setLamp(so);
    if (so && gameObject().activeInHierarchy()) blinkRoutine_ = startRoutine(blink());
}

void SignalBlinker::switchLamp(GameObject* signal, bool on) {
    if (!signal) return;
    if (auto* b = signal->getComponent<SignalBlinker>())
        b->setSignalOn(on);
    else if (auto* r = signal->getComponent<MeshRenderer>())
        r->setEnabled(on);
}

Routine SignalBlinker::blink() {
    while (signalOn) {
        // Tested before this frame's time is added: with signalLength 0.3 and frames of 0.125 s
        // the sum reaches 0.375 on the third pass and the lamp flips on the fourth.
        if (curSignalTimer > signalLength) {
            if (auto* r = gameObject().getComponent<MeshRenderer>()) r->setEnabled(!r->enabled());
            curSignalTimer = 0.f;
        }
        curSignalTimer += Time::deltaTime();
        co_await NextFrame{};
    }
}

}  // namespace dravio
