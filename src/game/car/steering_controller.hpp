#pragma once
// SteeringController: the on-screen steering wheel of the wheel scheme. The left thumb on the
// lower left of the screen steers by how far it sits from the wheel's centre; let go, the
// wheel comes back to centre. On the scene object "SteeringController". It also sizes and
// places the wheel sprite and the pedal panels for the screen it runs on.
#include "engine/core/component.hpp"

namespace dravio {

class SteeringController : public Component {
    DRAVIO_COMPONENT(SteeringController)
public:
    void fields(FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    // The wheel's steering value, -1 .. +1.
    float getHorizontal() const { return horizontalAxis; }
    // The wheel's radius in pixels.
    float wheelRadiusPixels() const { return myMagicScaler * kWheelRadiusUnits; }
    // Screen pixel of the wheel's centre (x) and the start point's y, for desktop thumbs.
    Vec2 wheelCentrePixels() const;

    static constexpr float kWheelRadiusUnits = 110.f;  // wheel radius in pixels per unit of size factor
    static constexpr float kLayoutHeight = 768.f;      // the UI is laid out for this screen height

private:
    float screenWidth = 0.f, screenHeight = 0.f;          // pixels
    float halfScreenWidth = 0.f, halfScreenHeight = 0.f;  // the wheel's touch zone, pixels
    float layoutCoeff = 1.f;                              // UI units per pixel
    float screenWidthDiff = 0.f;                          // half the screen width, UI units
    float screenHeightDiff = 384.f;                       // half the layout height, UI units
    float myMagicScaler = 1.f;                            // the wheel's size factor
    float myMagicScalerTimesLayoutCoeff = 1.f;
    float myMagicScalerTimesLayoutCoeffLimited = 1.f;  // the same, kept to 0.75 .. 1.3 for the pedals
    Vec2 screenJoystickStartPoint{50.f, 0.f};          // wheel's left edge (pixels) and sprite y
    float returnDamping = 7.f;                         // per second, back to centre when let go
    float horizontalAxis = 0.f;                        // -1 .. +1
    float xDiff = 0.f;                                 // thumb's offset from the wheel centre, pixels

    ObjRef buttonBrake, buttonGas, panelRightDigital, panelLeftDigital, spriteWheel;
};

}  // namespace dravio
