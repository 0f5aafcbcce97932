#pragma once
// Button — makes its object take touches and runs a named handler when it is pressed and
// released on it ("HUDManager.pausePressed"). It tints the widgets of its object (or of
// `target`) with the pressed and disabled colours. A button that is not `isEnabled` still
// covers what lies beneath it but reacts to nothing.
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/ui_events.hpp"

namespace dravio {

class Button : public Component, public UiEventReceiver {
    DRAVIO_COMPONENT(Button)
public:
    static constexpr float kTintSeconds = 0.08f;  // real seconds for the tint to follow a press

    std::string onClick;    // "Component.handler"; empty: none
    Vec4 normalColor{1.f};  // tints multiplied with the widget's own colour
    Vec4 pressedColor{0.72f, 0.72f, 0.72f, 1.f};
    Vec4 disabledColor{0.5f, 0.5f, 0.5f, 0.6f};
    bool isEnabled = true;
    ObjRef target;  // object whose widgets are tinted; empty: this one

    void fields(FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

    void OnPress(bool pressed) override;
    void OnClick() override;

    void setIsEnabled(bool on);
    bool pressed() const { return pressed_; }

private:
    Vec4 wantedTint() const;
    void applyTint(Vec4 t);
    bool pressed_ = false;
    Vec4 tint_{1.f};
};

}  // namespace dravio
