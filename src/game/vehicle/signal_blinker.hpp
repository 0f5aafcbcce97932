#pragma once
// SignalBlinker: a turn-signal lamp (the hazard lights of a hit traffic car) that blinks on and
// off about every 0.3 s while it is switched on, and stays dark when switched off.
#include "engine/core/component.hpp"

namespace dravio {

class SignalBlinker : public Component {
    DRAVIO_COMPONENT(SignalBlinker)
public:
    float signalLength = 0.3f;  // seconds the lamp stays lit, and dark, per blink
    bool signalOn = false;
    float curSignalTimer = 0.f;  // seconds since the last flip
    ObjRef signalMirror;         // the lamp's flare reflection, child "signal_mirror"; kept hidden

    void fields(FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;

    // Starts (true) or ends (false) the blinking. A second call replaces the running blink, so
    // the lamp never flips twice per period.
    void setSignalOn(bool so);

    // Switches the lamp `signal`: through its blinker, or, on a lamp without one, its renderer.
    static void switchLamp(GameObject* signal, bool on);

private:
    Routine blink();
    void setLamp(bool on);
    RoutineId blinkRoutine_ = 0;
};

}  // namespace dravio
