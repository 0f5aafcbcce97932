#pragma once
// SteerButton: what the touch scheme's left and right buttons share. A thumb that goes down on
// one of them may slide onto the other without lifting: the press follows the thumb, so the
// car steers the way the thumb now rests, and sliding off both lets go of both.
#include "engine/core/component.hpp"
#include "engine/ui/ui_events.hpp"

namespace dravio {

class SteerButton : public Component, public UiEventReceiver {
public:
    // The UI toolkit: a press or release of this button.
    void OnPress(bool pressed) override;
    // The UI toolkit: the press that began here moved; the press follows it between the pair.
    void OnDrag(Vec2 deltaPixels) override;
    // The thumb of a press that began here is now over `over` (null: over neither button).
    void slideOver(GameObject* over);

protected:
    virtual void sendToHud(bool pressed) = 0;  // this button's own press, to the HUD
    ObjRef other;                              // the other button of the pair
    bool overThis = false;                     // the thumb rests on this button
    bool overOther = false;                    // the thumb has slid onto the other button

private:
    SteerButton* otherButton() const;
    bool isOver(GameObject* over, GameObject* button) const;
};

}  // namespace dravio
