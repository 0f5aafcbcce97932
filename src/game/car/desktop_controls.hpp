#pragma once
// DesktopControls: plays the phone's controls from a keyboard, a mouse or a game controller,
// so that every rule of the touch controls stays as it is on a phone.
//   Left/Right arrows or the controller's stick: tilt (the input layer turns them into a tilt);
//     in the touch-button scheme they press the left and right buttons, on the wheel scheme
//     they slide a thumb across the on-screen wheel.
//   Up / Down or the controller's right / left trigger: gas / brake. In the tilt scheme with
//     manual gas they are fingers in the pedal zones of the screen; otherwise presses of the
//     on-screen gas and brake buttons.
//   Space or the controller's A button: the high beam. The mouse is a finger already.
// It also shows the controls on screen for a few seconds at the start of a run.
#include <string>

#include "engine/core/component.hpp"

namespace dravio {

class DesktopControls : public Component {
    DRAVIO_COMPONENT(DesktopControls)
public:
    // Finger ids of the stand-in touches, far above any real finger's.
    static constexpr int kGasFinger = 9001;
    static constexpr int kBrakeFinger = 9002;
    static constexpr int kWheelFinger = 9003;

    float tiltSensitivity = 1.f;    // steering sensitivity of the arrows and the stick (1 = full lock in ~0.14 s)
    float triggerThreshold = 0.3f;  // how far a trigger is pulled before it counts as a pedal, 0..1
    float wheelThumbSpeed = 4.f;    // how fast the arrows slide the wheel thumb, wheel radii per second
    float helpSeconds = 6.f;        // how long the controls stay on screen
    std::string helpLabel = "controls_help";  // the label that shows them, when the scene has one

    void fields(FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

private:
    enum class Route { None, Touch, Button };
    struct Pedal {
        Route route = Route::None;
    };
    void pedal(Pedal& p, bool held, bool asTouch, int finger, Vec2 zonePixel, void (*send)(bool));
    void releasePedal(Pedal& p, int finger, void (*send)(bool));
    void wheelThumb(float target, float dt);
    Routine fadeHelp();

    Pedal gas_, brake_;
    bool selektor_ = false, left_ = false, right_ = false;
    bool wheelTouch_ = false;
    float wheelOffset_ = 0.f;  // thumb position on the wheel, -1 .. +1 radii from its centre
};

}  // namespace dravio
