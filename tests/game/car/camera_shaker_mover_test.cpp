// The driver's eye: speed-dependent distance behind the car within its limits, the side offset,
// the shake, and the straight flight after a crash.
#include <gtest/gtest.h>

#include "../../param_names.hpp"
#include "car_fixture.hpp"
#include "engine/render/camera.hpp"
#include "game/car/camera_shaker_mover.hpp"

namespace dravio::test {
namespace {

// Drives a real car and camera rig frame by frame and checks where the eye ends up. Each test
// first calls build() to set up the scene, then drive() to let the eye settle, and reads the
// result through eyeX() and behind(). The shake tests start a shake on a settled eye and compare
// it with its resting place; the crash test switches the car off and lets the engine run alone.
class Eye : public CarTest {
protected:
    // A car with the given eye limits and the main camera with its rig, both started.
    void build(float zMin, float zMax, float startX = 0.f) {
        // The camera object stays inactive until the car exists with its limits and start position
        // set, so the rig becomes active only with those values in place.
        GameObject* camObj = w().create("Main Camera");
        camObj->tag = "MainCamera";
        camObj->setActive(false);
        camera = camObj->addComponent<Camera>();
        rig = camObj->addComponent<CameraShakerMover>();
        camObj->transform.setPosition(Vec3(-3.8f, 11.f, -1.f));
        car = makeCar();
        car->cameraZMin = zMin;
        car->cameraZMax = zMax;
        car->cameraX = -3.5f;
        car->cameraY = 11.5f;
        car->transform().setPositionX(startX);
        camObj->setActive(true);
    }
    // Runs the car at a steady speed for `seconds`.
    void drive(float speed, double seconds) {
        // The tiny margin keeps rounding in the summed frame times from adding one extra frame.
        const double end = Time::realtimeSinceStartup() + seconds - 1e-9;
        while (Time::realtimeSinceStartup() < end) {
            car->setSpeed(speed);
            engine->frame();
        }
    }
    float eyeX() const { return rig->transform().position().x; }
    float behind() const { return car->getPosZ() - rig->getPosZ(); }

    // Null until build() has run, so a test must call it before using any helper below the
    // fixture's build step.
    Camera* camera = nullptr;
    CameraShakerMover* rig = nullptr;
    CarMover* car = nullptr;
};

// The expected distances fit zMin + speed / 100, capped at zMax: 5 + 50 / 100 = 5.5, while 5 + 400
// / 100 = 9 is held at 8. With both limits at 6 the speed makes no difference.
struct DistanceCase {
    float zMin, zMax, speed, expected;
};
void PrintTo(const DistanceCase& c, std::ostream* os) {
    *os << "z " << c.zMin << " to " << c.zMax << " speed " << c.speed;
}
class EyeDistance : public Eye, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(EyeDistance, SettlesBehindTheCarWithinItsLimits) {
    const DistanceCase c = GetParam();
    build(c.zMin, c.zMax);
    drive(c.speed, 3.0);
    EXPECT_NEAR(behind(), c.expected, 0.02f) << "measured after the car's move of the frame, as it is drawn";
    EXPECT_NEAR(eyeX(), car->getPosX() - 3.5f, 1e-4f);
    EXPECT_NEAR(rig->transform().position().y, 11.5f, 1e-4f);
    EXPECT_NEAR(rig->transform().eulerAngles().x, 9.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, EyeDistance,
                         ::testing::Values(DistanceCase{5, 8, 50, 5.5f}, DistanceCase{5, 8, 400, 8},
                                           DistanceCase{5, 8, 10, 5.1f}, DistanceCase{6, 6, 50, 6},
                                           DistanceCase{6, 6, 300, 6}),
                         PrintedName());

TEST_F(Eye, TakesNoPointerEvents) {
    build(5, 8);
    EXPECT_EQ(camera->eventMask, 0);
}

TEST_F(Eye, ShakeLastsItsTimeAndStaysWithinAQuarterUnitOfItsRestingPlace) {
    build(5, 8);
    drive(120, 1.0);
    const float rest = eyeX();
    rig->shakeWithSpeed(300);  // 0.5 s at strength 3.5
    EXPECT_FLOAT_EQ(rig->getShakeDuration(), 0.5f);
    float widest = 0.f;
    int frames = 0;
    // A remaining time of exactly zero still counts as shaking, and the cap of 200 frames ends the
    // loop if the time never runs out.
    while (rig->getShakeDuration() >= 0.f && frames < 200) {
        drive(300, 1.0 / 60.0);
        widest = std::max(widest, std::fabs(eyeX() - rest));
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 0.5, 0.04);
    EXPECT_GT(widest, 0.02f) << "it does shake";
    EXPECT_LE(widest, 0.25f + 1e-5f);
    drive(300, 2.0 / 60.0);
    EXPECT_FLOAT_EQ(eyeX(), rest) << "back beside the car once the shake is over";
}

TEST_F(Eye, ShakeInAnotherLaneKeepsTheEyeBesideTheCar) {
    build(5, 8, 33.f);  // the car starts in the right lane
    drive(150, 0.5);
    rig->shakeWithDuration(0.4f);
    for (int i = 0; i < 24; ++i) {
        drive(150, 1.0 / 60.0);
        ASSERT_NEAR(eyeX(), car->getPosX() - 3.5f, 0.25f + 1e-5f);
    }
}

TEST_F(Eye, AfterACrashFliesStraightOnAtTheCrashSpeed) {
    build(5, 8);
    drive(150, 1.0);
    car->setEnabled(false);  // the crash stops the car's own motion
    GameStateManager::carState = CarState::CRASHED;
    // Set after the car is disabled; the eye is expected to cover 150 * 3.23 = 484.5 units in the
    // second that follows.
    car->setSpeed(150);
    car->transform().setPositionX(20.f);  // the wreck drifts aside
    const float x = eyeX(), z = rig->getPosZ();
    engine->runFor(1.0);
    EXPECT_FLOAT_EQ(eyeX(), x);
    EXPECT_NEAR(rig->getPosZ() - z, 150 * 3.23f, 0.5f);
}

}  // namespace
}  // namespace dravio::test
