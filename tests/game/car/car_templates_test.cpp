// The five car templates: each loads, carries every part the game's code looks for, and has
// dials whose needles stay on their scales at the car's top speed.
#include <gtest/gtest.h>

#include <set>

#include "../../param_names.hpp"
#include "car_fixture.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"

namespace dravio::test {
namespace {

// The int parameter of CarTemplate picks a template path and, in the dial test, the entry of this
// table at the same index, so the table must keep the order of the templates. The parts test
// inspects a freshly instantiated car, while the dial test drives one flat out and compares the
// peaks with the limits of its dashboard. The last test uses the plain CarTest fixture, because
// comparing the cars with each other needs all five in one run.
constexpr float kCarSpeeds[5] = {95.f, 135.f, 115.f, 150.f, 158.f};  // the garage's speed ratings

class CarTemplate : public CarTest, public ::testing::WithParamInterface<int> {};

TEST_P(CarTemplate, HasEveryPartTheGameLooksFor) {
    const int index = GetParam();
    GameObject* car = w().instantiate(GameStateManager::carTemplatePath(index));
    ASSERT_TRUE(car) << "cars/car" << index;
    GameObject* body = car->findChild("body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->tag, "body");
    auto* mover = body->getComponent<CarMover>();
    ASSERT_TRUE(mover);
    EXPECT_FALSE(mover->enabled()) << "the run's set-up switches the car on";
    EXPECT_TRUE(mover->dashboard.steerWheel);
    EXPECT_TRUE(mover->highBeam.lightGround);
    EXPECT_TRUE(mover->wheelFL && mover->wheelFR && mover->wheelRL && mover->wheelRR);

    const char* parts[] = {"needle_speed",
                           "needle_rpm",
                           "steering_wheel",
                           "muzzle_flash_dummy",
                           "Spotlight",
                           "far_lights",
                           "light_ground",
                           "front_left_dummy",
                           "front_right_dummy",
                           "rear_left_dummy",
                           "rear_right_dummy",
                           "front_left",
                           "front_right",
                           "rear_left",
                           "rear_right",
                           "wheel_FL",
                           "wheel_FR",
                           "wheel_RL",
                           "wheel_RR",
                           "shadow_dummy",
                           "shadow_car",
                           "skid_left",
                           "skid_right",
                           "particle_skid_smoke_left",
                           "particle_skid_smoke_right",
                           "full_body"};
    // EXPECT rather than ASSERT, with the name printed, so one run lists all the missing parts.
    // The search starts at the car's root because some parts stand beside the body.
    for (const char* p : parts) EXPECT_TRUE(car->findChild(p)) << p;
    EXPECT_TRUE(car->findChild("Spotlight")->getComponent<Light>());
    EXPECT_TRUE(car->findChild("far_lights")->getComponent<MeshRenderer>());
    EXPECT_TRUE(car->findChild("particle_skid_smoke_left")->getComponent<ParticleSystem>());
    // The wheels stand beside the body, not in it: they must not lean with it.
    EXPECT_FALSE(car->findChild("front_left")->transform.isChildOf(&body->transform));
    EXPECT_EQ(car->findChild("full_body")->tag, "full_body");
    EXPECT_GT(car->findChild("full_body")->getComponentsInChildren<MeshRenderer>().size(), 20u);
    if (index == 0) {
        EXPECT_FLOAT_EQ(mover->powerConstant, 1.f);
    }
}

TEST_P(CarTemplate, NeedlesStayOnTheirDialsAtTopSpeed) {
    const int index = GetParam();
    // Set before the car is instantiated, so the mover finds this car's rating from its first
    // moment.
    GameStateManager::carSpeed = kCarSpeeds[index];
    GameObject* car = w().instantiate(GameStateManager::carTemplatePath(index));
    ASSERT_TRUE(car);
    auto* mover = car->findChild("body")->getComponent<CarMover>();
    // The template comes with its mover switched off, as the parts test checks, so the test has to
    // switch it on.
    mover->setEnabled(true);
    GameStateManager::gameState = GameState::RUNNING;
    GameStateManager::controllerMode = ControllerMode::DIGITAL;
    mover->setGasPressed(true);
    float topRpm = 0.f, topSpeed = 0.f;
    // 2700 frames, which is 45 seconds at 60 frames a second, with the gas held throughout.
    for (int i = 0; i < 45 * 60; ++i) {
        engine->frame();
        // Peaks are kept, not final values: a needle could leave its scale midway and be back by
        // the last frame.
        topRpm = std::max(topRpm, mover->gearbox.curRpm);
        topSpeed = std::max(topSpeed, mover->curSpeed);
    }
    EXPECT_NEAR(topSpeed, mover->maxSpeed, 0.03f);  // less the last frame's drag
    EXPECT_LE(topSpeed, mover->dashboard.maxAnalogSpeedIndicatorValue);
    // rpmFactor converts engine speed to the dial's units. With a dial ending at 8, the peak must
    // be above 4.8 and no more than 8.
    EXPECT_LE(topRpm * mover->dashboard.rpmFactor, mover->dashboard.maxAnalogRpmIndicatorValue);
    EXPECT_GT(topRpm * mover->dashboard.rpmFactor, 0.6f * mover->dashboard.maxAnalogRpmIndicatorValue)
        << "the engine dial is used";
}

// The end of Range is exclusive, so the indices are 0 to 4.
INSTANTIATE_TEST_SUITE_P(Cars, CarTemplate, ::testing::Range(0, 5), PrintedName());

TEST_F(CarTest, TheFiveCarsAreBuiltDifferently) {
    // A set drops equal values, so its size counts how many cars differ.
    std::set<float> widths, lengths, eyes, powers;
    for (int i = 0; i < 5; ++i) {
        GameObject* car = w().instantiate(GameStateManager::carTemplatePath(i));
        ASSERT_TRUE(car);
        auto* m = car->findChild("body")->getComponent<CarMover>();
        widths.insert(m->carWidth);
        lengths.insert(m->frontLength);
        eyes.insert(m->cameraY);
        powers.insert(m->powerConstant);
        // The mover's values are already copied into the sets, so nothing reads m once its car is
        // destroyed.
        w().destroy(car);
        engine->frame();
    }
    EXPECT_EQ(widths.size(), 5u);
    EXPECT_EQ(lengths.size(), 5u);
    EXPECT_EQ(eyes.size(), 5u);
    // One repeat is allowed here: powers of 1, 1.1, 1.2, 1.2 and 1.3 would leave four entries and
    // pass.
    EXPECT_GE(powers.size(), 4u);
}

}  // namespace
}  // namespace dravio::test
