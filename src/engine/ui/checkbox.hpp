#pragma once
// Checkbox — an on/off switch toggled by a click on its object. The `checkmark` child is shown
// while it is on. Every change runs `onChange`, then `onChecked` or `onUnchecked`, so a scene
// can bind a handler to switching on only.
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/ui_events.hpp"

namespace dravio {

class Checkbox : public Component, public UiEventReceiver {
    DRAVIO_COMPONENT(Checkbox)
public:
    std::string onChange;     // "Component.handler" run on every change
    std::string onChecked;    // run after onChange when switched on
    std::string onUnchecked;  // run after onChange when switched off
    ObjRef checkmark;         // shown while on

    void fields(FieldVisitor& v) override;
    void onStart() override;

    bool value() const { return value_; }
    void setValue(bool on);

    void OnClick() override { setValue(!value_); }

private:
    void updateVisuals();
    bool value_ = false;
};

}  // namespace dravio
