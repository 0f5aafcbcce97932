/*
 * Turns a touch in the lower left of the screen into a steering value from -1 to 1. onCreate
 * measures the screen and derives the scale factors, onStart uses them to place and size the wheel
 * sprite and the pedal panels, and onUpdate reads the touches into horizontalAxis, which
 * getHorizontal() hands out. Touches are in pixels and sprites in UI units, with layoutCoeff
 * converting from the first to the second.
 */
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
    v("screenWidth", screenWidth).unit("pixels").about("screen width");
    v("screenHeight", screenHeight).unit("pixels").about("screen height");
    v("halfScreenWidth", halfScreenWidth).unit("pixels").about("width of the wheel's touch zone: screen width x 0.5");
    v("halfScreenHeight", halfScreenHeight)
        .unit("pixels")
        .about("height of the wheel's touch zone: screen height x 0.4");
    v("layoutCoeff", layoutCoeff).unit("UI units per pixel").about("768 / screen height");
    v("screenWidthDiff", screenWidthDiff).unit("UI units").about("half the screen width");
    v("screenHeightDiff", screenHeightDiff).unit("UI units").about("half the layout height (384)");
    v("myMagicScaler", myMagicScaler).about("the wheel's size factor from the screen's dpi or height");
    v("myMagicScalerTimesLayoutCoeff", myMagicScalerTimesLayoutCoeff).about("myMagicScaler x layoutCoeff");
    v("myMagicScalerTimesLayoutCoeffLimited", myMagicScalerTimesLayoutCoeffLimited)
        .about("the same, kept to 0.75..1.3 for the pedals");
    v("screenJoystickStartPoint", screenJoystickStartPoint)
        .unit("pixels")
        .about("the wheel's left edge and its sprite's y");
    v("returnDamping", returnDamping)
        .unit("per second")
        .range(0, 1000)
        .about("how fast the wheel returns to centre when let go");
    v("horizontalAxis", horizontalAxis).unit("-1..1").range(-1, 1).about("the wheel's steering output");
    v("xDiff", xDiff).unit("pixels").about("the thumb's last offset from the wheel centre");
}

void SteeringController::onCreate() {
    serviceAppeared();
    screenWidth = static_cast<float>(Input::screenWidth());
    screenHeight = static_cast<float>(Input::screenHeight());
    halfScreenWidth = screenWidth * 0.5f;
    halfScreenHeight = screenHeight * 0.4f;
    // On a 1920 x 1080 screen this is 768 / 1080 = 0.711, which makes screenWidthDiff 1920 * 0.711
    // / 2, about 683 UI units.
    layoutCoeff = kLayoutHeight / screenHeight;
    screenWidthDiff = screenWidth * layoutCoeff * 0.5f;
    screenHeightDiff = kLayoutHeight * 0.5f;
    // The wheel is about the same size under the thumb on every screen: from the screen's dots
    // per inch when known, else by a rough class of screen height.
    const float dpi = Input::screenDpi();
    if (dpi > 0.f) {
        // Works out as dpi / 256, so 320 dpi gives 1.25 and a wheel radius of 137.5 pixels. That
        // is about 0.43 inch, whatever the dpi.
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

// Must run once, after onCreate: the scales are multiplied onto what the objects already have, so
// a second run would size them twice. Objects that are not found are skipped.
void SteeringController::onStart() {
    buttonBrake = world().find("Button_BRAKE");
    buttonGas = world().find("Button_GAS");
    panelRightDigital = world().find("Panel_Right_Digital_Buttons");
    panelLeftDigital = world().find("Panel_Left_Digital_Buttons");
    spriteWheel = world().find("Sprite_Wheel");

    if (GameObject* w = spriteWheel.get()) {
        Vec3 p = w->transform.localPosition();
        screenJoystickStartPoint = Vec2(50.f, p.y);
        // UI x counts from the middle of the screen, hence the half width taken off. At 1920 x
        // 1080 the result is 35.6 - 682.7 = -647.1.
        p.x = 50.f * layoutCoeff - screenWidthDiff;  // 50 pixels from the left edge, in UI units
        w->transform.setLocalPosition(p);
        w->transform.setLocalScale(w->transform.localScale() * myMagicScalerTimesLayoutCoeff);
    }
    for (GameObject* panel : {panelRightDigital.get(), panelLeftDigital.get()})
        if (panel) panel->transform.setLocalScale(panel->transform.localScale() * myMagicScalerTimesLayoutCoeffLimited);
}

Vec2 SteeringController::wheelCentrePixels() const {
    // The touch zone is 0.4 of the screen high, so 0.2 is its middle, and a thumb put there falls
    // inside it.
    return Vec2(screenJoystickStartPoint.x + wheelRadiusPixels(), screenHeight * 0.2f);
}

void SteeringController::onUpdate() {
    // In the other control modes horizontalAxis is left as it was.
    if (GameStateManager::controllerMode != ControllerMode::WHEEL) return;
    const float a = wheelRadiusPixels();
    bool touched = false;
    for (const Touch& t : Input::touches()) {
        // The zone is wider than the drawn wheel, so a thumb beside the wheel steers too, at full
        // lock once it is a radius or more from the centre.
        if (t.position.x < halfScreenWidth && t.position.y < halfScreenHeight) {
            xDiff = t.position.x - (screenJoystickStartPoint.x + a);
            // With a radius of 137.5 the centre is at x = 187.5, so a touch at 256.25 gives 68.75
            // / 137.5 = 0.5.
            horizontalAxis = clampf(xDiff / a, -1.f, 1.f);
            touched = true;  // with several thumbs on the wheel the last one wins
        }
    }
    // Takes off a share of what is left: at dt 0.02 and damping 7 that is 14%, so 1 becomes 0.86,
    // then 0.74. The clamp keeps a long frame from carrying the wheel past centre.
    if (!touched) horizontalAxis -= horizontalAxis * clamp01(Time::deltaTime() * returnDamping);
}

}  // namespace dravio
