// The three steering schemes, automatic gas, the touch pedals, the on-screen wheel and the
// on-screen buttons, and the desktop stand-ins for them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../../param_names.hpp"
#include "car_fixture.hpp"
#include "game/car/brake_button.hpp"
#include "game/car/car_controls.hpp"
#include "game/car/desktop_controls.hpp"
#include "game/car/gas_button.hpp"
#include "game/car/left_button.hpp"
#include "game/car/right_button.hpp"
#include "game/car/selektor_button.hpp"
#include "game/car/steering_controller.hpp"

namespace dravio::test {
namespace {

using GSM = GameStateManager;

// ---------------------------------------------------------------- tilt

struct TiltCase {
    // Sideways tilt in g, handed to tilt() before the frame runs.
    float g;
    // Steering expected after one frame, from -1 (full left) to 1 (full right).
    float horizontal;
};
// googletest finds this overload by argument-dependent lookup, so a failing case prints as "g
// -0.5" and not as raw bytes.
void PrintTo(const TiltCase& c, std::ostream* os) { *os << "g " << c.g; }

class Tilt : public CarTest, public ::testing::WithParamInterface<TiltCase> {};

// The tilt is set before the frame because the steering is worked out while the frame runs. A tilt
// of 1/12 g gives 6 x 1/12 = 0.5, and -0.1 g gives -0.6.
TEST_P(Tilt, SixTimesTheSidewaysTiltClampedToFullLock) {
    CarMover* car = makeCar();
    tilt(GetParam().g);
    engine->frame();
    EXPECT_FLOAT_EQ(car->horizontal, GetParam().horizontal);
}

// The fourth case sits just past the limit: 6 x (1/6 + 0.001) = 1.006, cut to 1. The last two are
// far beyond it, -3 and 12 before the clamp, one on each side.
INSTANTIATE_TEST_SUITE_P(Angles, Tilt,
                         ::testing::Values(TiltCase{0.f, 0.f}, TiltCase{1.f / 12.f, 0.5f}, TiltCase{-0.1f, -0.6f},
                                           TiltCase{1.f / 6.f + 0.001f, 1.f}, TiltCase{-0.5f, -1.f},
                                           TiltCase{2.f, 1.f}),
                         PrintedName());

// ---------------------------------------------------------------- touch buttons

TEST_F(CarTest, DigitalButtonsSteerAtSixPerSecondAndReturnToExactlyZero) {
    CarMover* car = makeCar();
    GSM::controllerMode = ControllerMode::DIGITAL;
    car->setLeftPressed(true);
    int frames = 0;
    // The cap of 100 frames ends the loop even when the steering never reaches full lock, so a
    // failure shows up in the count below and not as a hang.
    while (car->horizontal > -1.f && frames < 100) {
        engine->frame();
        ++frames;
    }
    // At 60 frames a second a step is 6/60 = 0.1, so ten steps make full lock. Rounding can leave
    // the tenth just short of it, hence room for an eleventh.
    EXPECT_LE(frames, 11);  // about 1/6 s
    // A step taken from just short of -1 ends near -1.1, so one step of overshoot is allowed.
    EXPECT_GE(car->horizontal, -1.1f);
    engine->runFrames(10);  // held at full lock, no further
    EXPECT_GE(car->horizontal, -1.1f);
    EXPECT_LE(car->horizontal, -1.f);

    car->setRightPressed(true);  // both held: back to the middle
    // Only the direction is checked here: five frames with both buttons down must have moved the
    // steering off the left lock.
    engine->runFrames(5);
    EXPECT_GT(car->horizontal, -1.f);
    car->setLeftPressed(false);
    car->setRightPressed(false);
    engine->runFrames(30);
    // Compared exactly, not with a tolerance: a return by fixed steps of 0.1 must end on zero and
    // not swing around it. Thirty frames are far more than the eleven or so that a full return
    // takes.
    EXPECT_EQ(car->horizontal, 0.f);
}

TEST_F(CarTest, DigitalButtonsMoveTheSteeringByATenthEachFrameAtSixtyFramesPerSecond) {
    CarMover* car = makeCar();
    GSM::controllerMode = ControllerMode::DIGITAL;
    car->setRightPressed(true);
    // Stops at nine because the tenth step lands on 1 only to within rounding, and whether another
    // step follows depends on that. The looser bounds after the loop cover this.
    for (int k = 1; k <= 9; ++k) {
        engine->frame();
        ASSERT_NEAR(car->horizontal, 0.1f * k, 1e-5f) << "frame " << k << " of the push";
    }
    engine->runFrames(3);
    EXPECT_GE(car->horizontal, 1.f);
    EXPECT_LE(car->horizontal, 1.1f + 1e-5f);
    // Let go: back at the same rate.
    car->horizontal = 1.f;
    car->setRightPressed(false);
    // Starting from exactly 1 takes the overshoot out of the sum, so the four frames must read
    // 0.9, 0.8, 0.7 and 0.6.
    for (int k = 1; k <= 4; ++k) {
        engine->frame();
        ASSERT_NEAR(car->horizontal, 1.f - 0.1f * k, 1e-5f) << "frame " << k << " after letting go";
    }
}

// 0.3 g would be full lock in the tilt scheme (6 x 0.3 = 1.8, cut to 1), so any leak of the tilt
// into the button scheme would show clearly.
TEST_F(CarTest, TiltIsIgnoredOutsideTheTiltScheme) {
    CarMover* car = makeCar();
    GSM::controllerMode = ControllerMode::DIGITAL;
    tilt(0.3f);
    engine->runFrames(5);
    EXPECT_EQ(car->horizontal, 0.f);
}

// ---------------------------------------------------------------- automatic gas

TEST_F(CarTest, AutomaticGasKeepsAcceleratingAfterTheGasIsReleased) {
    CarMover* car = makeCar();
    GSM::gameState = GameState::RUNNING;
    GSM::accelerationMode = AccelerationMode::AUTO;
    // The release is sent before the frame, and the frame has to turn the gas back on by itself.
    car->setGasPressed(false);
    engine->frame();
    EXPECT_TRUE(car->gasPressed);
    const float s = car->curSpeed;
    // A second release right before the frame shows that letting go does not cost even one frame
    // of acceleration.
    car->setGasPressed(false);
    engine->frame();
    EXPECT_GT(car->curSpeed, s);
    // ... and a brake press still wins.
    car->setBrakePressed(true);
    // Read after the brake press but before the frame, so the comparison covers exactly one frame
    // of braking with the automatic gas still selected.
    const float before = car->curSpeed;
    engine->frame();
    EXPECT_LT(car->curSpeed, before);
}

// ---------------------------------------------------------------- touch pedals

struct PedalCase {
    // Label of the case, used both when the parameter is printed and in the failure messages.
    const char* what;
    std::vector<Vec2> fingers;  // pixels, y from the bottom, on 1280 x 720
    // Pedal flags expected on the car after one frame with all the fingers down.
    bool gas, brake;
};
void PrintTo(const PedalCase& c, std::ostream* os) { *os << c.what; }

class TouchPedals : public CarTest, public ::testing::WithParamInterface<PedalCase> {};

TEST_P(TouchPedals, LowerRightIsGasLowerLeftIsBrake) {
    CarMover* car = makeCar();
    GSM::gameState = GameState::RUNNING;
    // Each finger gets its own id, counted up from 0, so two thumbs are two separate touches. The
    // lifting loop below ends the same ids.
    int id = 0;
    for (const Vec2& p : GetParam().fingers) Input::touchEvent(id++, p, TouchPhase::Began);
    engine->frame();
    EXPECT_EQ(car->gasPressed, GetParam().gas) << GetParam().what;
    EXPECT_EQ(car->brakePressed, GetParam().brake) << GetParam().what;
    // The lift is reported at the lower left corner, on the brake's side of the screen, so judging
    // it by position without looking at the phase could read as braking.
    for (int i = 0; i < id; ++i) Input::touchEvent(i, Vec2(0.f), TouchPhase::Ended);
    engine->frame();  // the ended touches are seen for one frame, and do not count
    EXPECT_FALSE(car->gasPressed);
    EXPECT_FALSE(car->brakePressed);
}

// The last case uses a height of 270 of 720 pixels, 0.375 of the screen. There the right finger
// still counts as gas and the left one no longer as brake, which pins the two zone heights on
// either side of that value.
INSTANTIATE_TEST_SUITE_P(
    Zones, TouchPedals,
    ::testing::Values(PedalCase{"gas", {{1000.f, 100.f}}, true, false},
                      PedalCase{"brake", {{200.f, 100.f}}, false, true},
                      PedalCase{"both thumbs", {{200.f, 100.f}, {1000.f, 100.f}}, true, true},
                      PedalCase{"the middle column is neither", {{640.f, 100.f}}, false, false},
                      PedalCase{"upper screen", {{1000.f, 600.f}, {200.f, 600.f}}, false, false},
                      PedalCase{
                          "gas zone is taller than the brake zone", {{1000.f, 270.f}, {200.f, 270.f}}, true, false}),
    PrintedName());

// Speed and gear are set by hand so that the car has something to lose. The pedal flags may both
// be on, as the zone cases show; here the drive input has to come out as full brake.
TEST_F(CarTest, BothPedalsTouchedTheCarBrakes) {
    CarMover* car = makeCar();
    GSM::gameState = GameState::RUNNING;
    car->curSpeed = 100.f;
    car->gearbox.curGear = 3;
    Input::touchEvent(0, Vec2(200.f, 100.f), TouchPhase::Began);
    Input::touchEvent(1, Vec2(1000.f, 100.f), TouchPhase::Began);
    engine->runFrames(6);
    EXPECT_LT(car->curSpeed, 100.f);
    EXPECT_FLOAT_EQ(car->vertical, -1.f);
}

TEST_F(CarTest, BrakeTouchCountsPhysicsStepsOnlyWhileRunning) {
    // Frames of 0.1 s hold several physics steps, which tells a count per step from a count per
    // frame. The engine is replaced before the car is made, so the car belongs to the new one.
    makeEngine(0.1);
    makeCar();
    Input::touchEvent(0, Vec2(200.f, 100.f), TouchPhase::Began);
    GSM::gameState = GameState::STARTING;
    engine->frame();
    // The finger is already on the brake here and stays down into RUNNING, so counting must begin
    // with the change of state and needs no new touch.
    EXPECT_EQ(GSM::timesBrakePressed, 0);
    GSM::gameState = GameState::RUNNING;
    engine->frame();
    EXPECT_EQ(GSM::timesBrakePressed, 5);  // five physics steps in a 0.1 s frame
}

// The finger rests in the brake zone while the gas is held through the button call. If the zones
// were read in this scheme, the touch would set the brake and the gas flag would be lost for want
// of a finger on the right.
TEST_F(CarTest, TouchPedalsAreOnlyReadWithTiltAndManualGas) {
    CarMover* car = makeCar();
    GSM::controllerMode = ControllerMode::DIGITAL;
    car->setGasPressed(true);
    Input::touchEvent(0, Vec2(200.f, 100.f), TouchPhase::Began);
    engine->frame();
    EXPECT_TRUE(car->gasPressed);
    EXPECT_FALSE(car->brakePressed);
}

// ---------------------------------------------------------------- the on-screen wheel

class Wheel : public CarTest {
protected:
    // The tests can read the steering at both ends: from the controller through getHorizontal()
    // and from the car as horizontal.
    void SetUp() override {
        CarTest::SetUp();
        GSM::controllerMode = ControllerMode::WHEEL;
        GameObject* go = w().create("SteeringController");
        sc = go->addComponent<SteeringController>();
        car = makeCar();
    }
    // The thumb at `offset` wheel radii right of the wheel's centre.
    void thumb(float offset, TouchPhase phase = TouchPhase::Began) {
        // The wheel's centre lies one radius plus 50 pixels from the left edge. With a radius of
        // 143, offset 0.5 puts the thumb at 50 + 143 + 71.5 = 264.5, and offset 1 is the right
        // rim.
        const float a = sc->wheelRadiusPixels();
        Input::touchEvent(0, Vec2(50.f + a + offset * a, 100.f), phase);
    }
    // Both pointers refer to components of objects in the test world; the tests never delete them.
    SteeringController* sc = nullptr;
    CarMover* car = nullptr;
};

TEST_F(Wheel, ThumbOffsetFromTheCentreSteers) {
    EXPECT_FLOAT_EQ(sc->wheelRadiusPixels(), 1.3f * 110.f);  // a 720-pixel-high screen without dpi
    // Between the rims the steering equals the offset. The case 1.8 lies outside the rim, at about
    // 450 pixels and still in the left half, and must be held at 1.
    const std::pair<float, float> cases[] = {{0.f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}, {1.8f, 1.f}, {-0.25f, -0.25f}};
    for (auto [offset, expected] : cases) {
        // Finger 0 is reported as Began again for each offset with no lift between, so every case
        // starts from a thumb that is down.
        thumb(offset);
        engine->frame();
        EXPECT_NEAR(car->horizontal, expected, 1e-5f) << "offset " << offset;
    }
}

TEST_F(Wheel, LetGoTheWheelReturnsAtSevenPerSecond) {
    thumb(1.f);
    engine->frame();
    ASSERT_FLOAT_EQ(sc->getHorizontal(), 1.f);
    thumb(1.f, TouchPhase::Ended);
    engine->frame();  // the lifting frame still counts the thumb
    // The decay is measured from the value after the lifting frame, since that frame does not yet
    // belong to the return.
    float v = sc->getHorizontal();
    for (int i = 0; i < 30; ++i) {
        engine->frame();
        // The return is proportional: each frame takes away 7/60 of what is left, so the value is
        // multiplied by about 0.883. This differs from the buttons, which go back by fixed steps.
        EXPECT_NEAR(sc->getHorizontal(), v * (1.f - 7.f / 60.f), 1e-5f);
        v = sc->getHorizontal();
    }
    // Thirty such frames leave about 0.024 of full lock. A proportional return only approaches
    // zero, so the check is a bound and not an equality.
    EXPECT_LT(v, 0.03f);
}

// Each finger misses the zone for one reason only: the first is low enough but too far right, the
// second is on the left but at 400 pixels, above 0.4 x 720 = 288.
TEST_F(Wheel, TouchesOutsideTheWheelZoneDoNotSteer) {
    Input::touchEvent(0, Vec2(900.f, 100.f), TouchPhase::Began);  // right half
    Input::touchEvent(1, Vec2(100.f, 400.f), TouchPhase::Began);  // above 40 % of the height
    engine->frame();
    EXPECT_FLOAT_EQ(car->horizontal, 0.f);
}

struct ScreenCase {
    int w, h;
    // 0 stands for a screen that reports no dpi; the size then follows from the screen's height in
    // pixels.
    float dpi;
    // Expected wheel size as a factor on a radius of 110 pixels.
    float scaler;
    // Expected scale of the button panel: the wheel's scale in UI units, but no more than 1.3.
    float limited;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.w << "x" << c.h << " dpi " << c.dpi; }

class WheelLayout : public CarTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(WheelLayout, SizesTheWheelForTheScreen) {
    const ScreenCase& c = GetParam();
    // The screen size has to be in place before the objects are made, because the layout is worked
    // out from it.
    makeEngine(1.0 / 60.0, c.w, c.h, c.dpi);
    GameObject* wheelSprite = w().create("Sprite_Wheel");
    // The sprite starts at a height that the layout must leave alone, while its x is overwritten.
    wheelSprite->transform.setLocalPosition(Vec3(0.f, -250.f, 0.f));
    GameObject* panel = w().create("Panel_Right_Digital_Buttons");
    auto* sc = w().create("SteeringController")->addComponent<SteeringController>();
    engine->frame();
    // UI units per pixel, with the UI always 768 units high. On 800 x 480 this is 1.6, so the
    // wheel's scale is 0.85 x 1.6 = 1.36 and its x is 50 x 1.6 - 640 = -560.
    const float layout = 768.f / c.h;
    EXPECT_NEAR(sc->wheelRadiusPixels(), c.scaler * 110.f, 1e-3f);
    EXPECT_NEAR(wheelSprite->transform.localScale().x, c.scaler * layout, 1e-5f);
    EXPECT_NEAR(panel->transform.localScale().x, c.limited, 1e-5f);
    // 50 pixels from the left edge, in UI units from the centre; the height is kept.
    EXPECT_NEAR(wheelSprite->transform.localPosition().x, 50.f * layout - c.w * layout * 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(wheelSprite->transform.localPosition().y, -250.f);
}

// The first two screens exceed the panel's limit (1.36 and about 1.387) and are cut to 1.3. The
// other two stay below it, with 1.875 x 0.533 = 1 on the largest.
INSTANTIATE_TEST_SUITE_P(Screens, WheelLayout,
                         ::testing::Values(ScreenCase{800, 480, 0.f, 0.85f, 1.3f},       // 0.85 x 1.6 = 1.36
                                           ScreenCase{1280, 720, 0.f, 1.3f, 1.3f},       // 1.3 x 1.067
                                           ScreenCase{1920, 1080, 0.f, 1.7f, 1.20889f},  // 1.7 x 0.711
                                           ScreenCase{2560, 1440, 480.f, 1.875f, 1.f}),
                         PrintedName());  // from the dpi

// ---------------------------------------------------------------- on-screen buttons

class Buttons : public CarTest {
protected:
    // Builds the car by hand so that it has a light below its body. No test here passes that light
    // to the car, so the car has to find it itself.
    void SetUp() override {
        CarTest::SetUp();
        GameObject* root = w().create("car");
        GameObject* body = w().create("body", root);
        body->tag = "body";
        pool = w().create("light_ground", body);
        car = body->addComponent<CarMover>();
        engine->frame();
        // Switched off only after the first frame has run, so the high beam test starts with a
        // dark road.
        pool->setActive(false);
        gas = w().create("Button_GAS")->addComponent<GasButton>();
        brake = w().create("Button_BRAKE")->addComponent<BrakeButton>();
        selektor = w().create("Button_Selektor")->addComponent<SelektorButton>();
        GameObject* l = w().create("Button_Left");
        GameObject* r = w().create("Button_Right");
        left = l->addComponent<LeftButton>();
        right = r->addComponent<RightButton>();
        FieldContext ctx;
        // Resolves a reference by object name alone and ignores the filter it is given.
        ctx.lookup = [this](const std::string& n, const FieldContext::Accept&) { return w().find(n); };
        // Each button must know the other to hand a press over during a slide. The links are set
        // last because both objects must exist to be looked up.
        setRef(*left, "rightButton", "Button_Right", ctx);
        setRef(*right, "leftButton", "Button_Left", ctx);
    }
    // Sets a reference by field name, the way scene data would. A wrong field name is caught by
    // found(), a wrong target by set(). A failed ASSERT leaves only the lambda or this function,
    // so SetUp itself carries on.
    static void setRef(Component& c, const char* field, const char* target, FieldContext& ctx) {
        FieldFinder f(field, [&](FieldAccess& a) { ASSERT_TRUE(a.set(Json(target), ctx)) << ctx.error; });
        c.fields(f);
        ASSERT_TRUE(f.found());
    }
    GameObject* pool = nullptr;
    CarMover* car = nullptr;
    GasButton* gas = nullptr;
    BrakeButton* brake = nullptr;
    SelektorButton* selektor = nullptr;
    LeftButton* left = nullptr;
    RightButton* right = nullptr;
};

// No frame is run here: the flags on the car and the brake count change inside OnPress itself.
TEST_F(Buttons, PedalButtonsReachTheCar) {
    gas->OnPress(true);
    EXPECT_TRUE(car->gasPressed);
    gas->OnPress(false);
    EXPECT_FALSE(car->gasPressed);

    GSM::gameState = GameState::STARTING;  // a press in the count-in is not counted
    brake->OnPress(true);
    EXPECT_TRUE(car->brakePressed);
    brake->OnPress(false);
    EXPECT_EQ(GSM::timesBrakePressed, 0);
    GSM::gameState = GameState::RUNNING;
    brake->OnPress(true);
    brake->OnPress(false);  // releases do not count
    // A button press counts once, unlike a finger in the brake zone, which counts every physics
    // step while it is held.
    EXPECT_EQ(GSM::timesBrakePressed, 1);
}

TEST_F(Buttons, HighBeamButtonLightsTheRoadWhileHeld) {
    GSM::selektorEnabled = true;
    selektor->OnPress(true);
    EXPECT_TRUE(pool->activeSelf());
    selektor->OnPress(false);
    EXPECT_FALSE(pool->activeSelf());
}

// slideOver is told which object the thumb is over now. All calls go to the left button, where the
// press began, even while the right one is active.
TEST_F(Buttons, PressFollowsTheThumbBetweenLeftAndRight) {
    GameObject* l = &left->gameObject();
    GameObject* r = &right->gameObject();
    left->OnPress(true);
    left->slideOver(l);
    EXPECT_TRUE(car->leftPressed);

    left->slideOver(r);  // onto the right button: left lets go, right takes over
    EXPECT_FALSE(car->leftPressed);
    EXPECT_TRUE(car->rightPressed);
    left->slideOver(r);  // still there: nothing new
    EXPECT_TRUE(car->rightPressed);

    left->slideOver(l);  // and back
    EXPECT_TRUE(car->leftPressed);
    EXPECT_FALSE(car->rightPressed);

    left->slideOver(nullptr);  // off both: both let go
    EXPECT_FALSE(car->leftPressed);
    EXPECT_FALSE(car->rightPressed);
}

TEST_F(Buttons, LiftingAfterASlideReleasesTheOtherButton) {
    GameObject* r = &right->gameObject();
    right->OnPress(true);
    GameObject* l = &left->gameObject();
    right->slideOver(l);
    EXPECT_TRUE(car->leftPressed);
    EXPECT_FALSE(car->rightPressed);
    // The release arrives at the button where the press began, so that button has to let go of the
    // one the thumb slid onto. Otherwise the car would keep steering left.
    right->OnPress(false);  // the thumb comes up on the left button
    EXPECT_FALSE(car->leftPressed);
    EXPECT_FALSE(car->rightPressed);
    // A label drawn on a button counts as the button.
    GameObject* label = w().create("label", r);
    left->OnPress(true);
    // The label is a child of the right button, so the object under the thumb is not the button
    // itself and the match has to look at its parent.
    left->slideOver(label);
    EXPECT_TRUE(car->rightPressed);
}

// A HUD of our own making: it sees the gas presses, then hands them on to the car.
class Hud : public Component {
    DRAVIO_COMPONENT(Hud)
public:
    // Counts presses only; a release adds 0.
    int gasPresses = 0;
};

TEST_F(Buttons, AHudThatTakesThePressesGetsThemFirstUntilItGoes) {
    GameObject* hudObj = w().create("HUDManager");
    Hud* hud = hudObj->addComponent<Hud>();
    // Only the gas handler is filled in, so the other presses have no handler and go past the HUD.
    // The lambda holds a bare pointer to the HUD and must not be called once the HUD is destroyed.
    carcontrols::setPressRoute(*hud, {.gas = [hud](bool p) {
        hud->gasPresses += p ? 1 : 0;
        // The route replaces the direct path, so the car gets the press only because the handler
        // passes it on.
        carcontrols::applyGas(p);
    }});
    gas->OnPress(true);
    EXPECT_EQ(hud->gasPresses, 1);
    EXPECT_TRUE(car->gasPressed);
    brake->OnPress(true);  // a press the HUD leaves alone goes straight to the car
    EXPECT_TRUE(car->brakePressed);

    w().destroy(hudObj);
    engine->frame();
    // The gas flag is still set from the earlier press, so it can only clear if this release gets
    // through without the HUD.
    gas->OnPress(false);  // with the HUD gone the car gets its presses directly again
    EXPECT_FALSE(car->gasPressed);
}

TEST_F(Buttons, DigitalButtonsSteerTheCar) {
    GSM::controllerMode = ControllerMode::DIGITAL;
    right->OnPress(true);
    // Twenty frames are about twice what full lock takes at 0.1 a frame.
    engine->runFrames(20);
    EXPECT_GE(car->horizontal, 1.f);
    right->OnPress(false);
    engine->runFrames(20);
    EXPECT_EQ(car->horizontal, 0.f);
}

// ---------------------------------------------------------------- desktop keys and controller

class Desktop : public CarTest {
protected:
    // The keys act through the steering scheme in force, so the same key can become a finger, a
    // button press or a thumb on the wheel. The tests start RUNNING so that brake touches are
    // counted.
    void SetUp() override {
        CarTest::SetUp();
        w().create("SteeringController")->addComponent<SteeringController>();
        desk = w().create("DesktopControls")->addComponent<DesktopControls>();
        car = makeCar();
        GSM::gameState = GameState::RUNNING;
    }
    void key(const char* k, bool down) { Input::keyEvent(k, down); }
    DesktopControls* desk = nullptr;
    CarMover* car = nullptr;
};

TEST_F(Desktop, ArrowKeysAreFingersInThePedalZonesOfTheTiltScheme) {
    key("up", true);
    engine->runFrames(2);  // the stand-in finger lands on the next frame
    EXPECT_TRUE(car->gasPressed);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].fingerId, DesktopControls::kGasFinger);
    key("up", false);
    key("down", true);
    // Two frames cover both changes: the gas finger lifts while the brake finger lands.
    engine->runFrames(2);
    EXPECT_FALSE(car->gasPressed);
    EXPECT_TRUE(car->brakePressed);
    EXPECT_GT(GSM::timesBrakePressed, 0);
    key("down", false);
    // An ended touch stays in the list for one more frame, so the list is empty only some frames
    // after the key goes up.
    engine->runFrames(3);
    EXPECT_FALSE(car->brakePressed);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Desktop, ArrowKeysPressTheButtonsOfTheTouchScheme) {
    GSM::controllerMode = ControllerMode::DIGITAL;
    key("up", true);
    key("left", true);
    // One frame is enough here because the keys press the buttons directly, and no finger has to
    // land first.
    engine->frame();
    EXPECT_TRUE(car->gasPressed);
    EXPECT_TRUE(car->leftPressed);
    EXPECT_EQ(Input::touchCount(), 0);
    key("left", false);
    key("right", true);
    engine->frame();
    EXPECT_FALSE(car->leftPressed);
    EXPECT_TRUE(car->rightPressed);
}

TEST_F(Desktop, ArrowKeysSlideAThumbAcrossTheWheel) {
    GSM::controllerMode = ControllerMode::WHEEL;
    key("right", true);
    engine->runFrames(30);  // half a second: the thumb is at the wheel's rim
    EXPECT_NEAR(car->horizontal, 1.f, 1e-4f);
    key("right", false);
    // One second is ample for the steering to settle. The tolerance is there because the wheel's
    // return only approaches zero.
    engine->runFrames(60);
    EXPECT_NEAR(car->horizontal, 0.f, 0.01f);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Desktop, ControllerTriggersAndButtonDriveTheCar) {
    GSM::selektorEnabled = true;
    GameObject* pool = w().create("light_ground", &car->gameObject());
    // This car is given its light by hand, and the light starts off, so the checks below see the
    // button switch it.
    car->highBeam.lightGround = pool;
    pool->setActive(false);
    Input::controllerConnectedEvent(true);
    Input::controllerAxisEvent("righttrigger", 0.8f);
    Input::controllerButtonEvent("a", true);
    engine->runFrames(2);
    EXPECT_TRUE(car->gasPressed);
    EXPECT_TRUE(pool->activeSelf());
    // The trigger is eased to 0.1 and not to 0: so slight a pull must already count as released,
    // while 0.8 counted as pressed.
    Input::controllerAxisEvent("righttrigger", 0.1f);
    Input::controllerAxisEvent("lefttrigger", 1.f);
    Input::controllerButtonEvent("a", false);
    engine->runFrames(2);
    EXPECT_FALSE(car->gasPressed);
    EXPECT_TRUE(car->brakePressed);
    EXPECT_FALSE(pool->activeSelf());
}

TEST_F(Desktop, SwitchingSchemeWhileHeldMovesThePedalToTheButtons) {
    key("up", true);
    engine->runFrames(2);
    ASSERT_EQ(Input::touchCount(), 1);
    GSM::controllerMode = ControllerMode::DIGITAL;
    engine->runFrames(3);  // the finger lifts on the next frame and is gone the one after
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(car->gasPressed);
    key("up", false);
    engine->frame();
    EXPECT_FALSE(car->gasPressed);
}

}  // namespace
}  // namespace dravio::test
