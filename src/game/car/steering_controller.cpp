#include "game/car/steering_controller.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/scene_services.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(SteeringController);

void SteeringController::fields(FieldVisitor& v) {
    v("screenWidth", screenWidth);
    v("screenHeight", screenHeight);
    v("halfScreenWidth", halfScreenWidth);
    v("halfScreenHeight", halfScreenHeight);
    v("layoutCoeff", layoutCoeff);
    v("screenWidthDiff", screenWidthDiff);
    v("screenHeightDiff", screenHeightDiff);
    v("myMagicScaler", myMagicScaler);
    v("myMagicScalerTimesLayoutCoeff", myMagicScalerTimesLayoutCoeff);
    v("myMagicScalerTimesLayoutCoeffLimited", myMagicScalerTimesLayoutCoeffLimited);
    v("screenJoystickStartPoint", screenJoystickStartPoint);
    v("returnDamping", returnDamping);
    v("horizontalAxis", horizontalAxis);
    v("xDiff", xDiff);
}

void SteeringController::onCreate() {
    serviceAppeared();
    screenWidth = static_cast<float>(Input::screenWidth());
    screenHeight = static_cast<float>(Input::screenHeight());
    halfScreenWidth = screenWidth * 0.5f;
    halfScreenHeight = screenHeight * 0.4f;
    layoutCoeff = kLayoutHeight / screenHeight;
    screenWidthDiff = screenWidth * layoutCoeff * 0.5f;
    screenHeightDiff = kLayoutHeight * 0.5f;
    // The wheel is about the same size under the thumb on every screen: from the screen's dots
    // per inch when known, else by a rough class of screen height.
    const float dpi = Input::screenDpi();
    if (dpi > 0.f) {
        myMagicScaler = dpi * 0.6f / kLayoutHeight * 5.f;
    } else if (screenHeight < 500.f) {
        myMagicScaler = 0.85f;
    } else if (screenHeight < 800.f) {
        myMagicScaler = 1.3f;
    } else {
        myMagicScaler = 1.7f;
    }
    myMagicScalerTimesLayoutCoeff = myMagicScaler * layoutCoeff;
    myMagicScalerTimesLayoutCoeffLimited = clampf(myMagicScalerTimesLayoutCoeff, 0.75f, 1.3f);
}

void SteeringController::onStart() {
    buttonBrake = world().find("Button_BRAKE");
    buttonGas = world().find("Button_GAS");
    panelRightDigital = world().find("Panel_Right_Digital_Buttons");
    panelLeftDigital = world().find("Panel_Left_Digital_Buttons");
    spriteWheel = world().find("Sprite_Wheel");

    if (GameObject* w = spriteWheel.get()) {
        Vec3 p = w->transform.localPosition();
        screenJoystickStartPoint = Vec2(50.f, p.y);
        p.x = 50.f * layoutCoeff - screenWidthDiff;  // 50 pixels from the left edge, in UI units
        w->transform.setLocalPosition(p);
        w->transform.setLocalScale(w->transform.localScale() * myMagicScalerTimesLayoutCoeff);
    }
    for (GameObject* panel : {panelRightDigital.get(), panelLeftDigital.get()})
        if (panel) panel->transform.setLocalScale(panel->transform.localScale() * myMagicScalerTimesLayoutCoeffLimited);
}

Vec2 SteeringController::wheelCentrePixels() const {
    return Vec2(screenJoystickStartPoint.x + wheelRadiusPixels(), screenHeight * 0.2f);
}

void SteeringController::onUpdate() {
    if (GameStateManager::controllerMode != ControllerMode::WHEEL) return;
    const float a = wheelRadiusPixels();
    bool touched = false;
    for (const Touch& t : Input::touches()) {
        if (t.position.x < halfScreenWidth && t.position.y < halfScreenHeight) {
            xDiff = t.position.x - (screenJoystickStartPoint.x + a);
            horizontalAxis = clampf(xDiff / a, -1.f, 1.f);
            touched = true;  // with several thumbs on the wheel the last one wins
        }
    }
    if (!touched) horizontalAxis -= horizontalAxis * clamp01(Time::deltaTime() * returnDamping);
}

}  // namespace dravio
