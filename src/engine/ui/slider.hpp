#pragma once
// Slider — a value from 0 to 1 set by pressing or dragging along the widget of its object (the
// track). The `fill` child (a sprite) grows from the track's left end to the value and the
// `thumb` child sits at the value. Every change of the value, by touch or by code, runs the
// `onChange` handler ("OptionsSliderManager.SoundSliderChanged").
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/ui_events.hpp"

namespace dravio {

class Widget;

class Slider : public Component, public UiEventReceiver {
    DRAVIO_COMPONENT(Slider)
public:
    int numberOfSteps = 0;  // 0: continuous; n >= 2: the value snaps to n evenly spaced stops
    std::string onChange;   // "Component.handler"; empty: none
    ObjRef thumb;           // child placed at the value
    ObjRef fill;            // child sprite stretched from the left end to the value

    void fields(FieldVisitor& v) override;
    void onStart() override;

    float value() const { return value_; }
    // Clamps (and snaps) the value; a change updates the thumb and fill and runs onChange.
    void setValue(float v);

    void OnPress(bool pressed) override;
    void OnDrag(Vec2 deltaPixels) override;

private:
    void followTouch();
    void updateVisuals();
    Widget* track() const;
    float value_ = 1.f;
};

}  // namespace dravio
