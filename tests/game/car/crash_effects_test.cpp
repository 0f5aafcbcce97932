// What a crash shows: a flash over the screen and a burst where the bumper met the other car,
// debris thrown down the road that the flying camera overtakes as it settles on the road, and a
// short jolt of the view that ends exactly where it began. None of it touches the game: the
// camera's position, the car and the game's random numbers go on as without it.
#include <gtest/gtest.h>

#include "car_fixture.hpp"
#include "engine/core/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/headless_backend.hpp"
#include "engine/render/render_system.hpp"
#include "game/car/crash_effects.hpp"

namespace dravio::test {
namespace {

constexpr int kW = 1280, kH = 720;

class CrashEffectsTest : public CarTest {
protected:
    void SetUp() override {
        makeEngine(1.0 / 60.0, kW, kH, 0.f, std::make_unique<HeadlessBackend>(kW, kH));
        car = makeCar(140.f);
        car->frontLength = 14.f;
        effects = car->gameObject().addComponent<CrashEffects>();
        GameObject* eye = w().create("Main Camera");
        eye->tag = "MainCamera";
        cam = eye->addComponent<Camera>();
        eye->transform.setPosition(Vec3(-3.f, 11.f, -1.f));
        eye->transform.setEulerAngles(Vec3(9.5f, 0.f, 0.f));
        car->setEnabled(false);  // the crash freezes the car where it is
        car->curSpeed = 140.f;
        GameStateManager::carState = CarState::GOING;
        engine->frame();
    }
    // The camera flies on at the crash speed, as it does after a crash.
    void flyOn(int frames) {
        for (int i = 0; i < frames; ++i) {
            Transform& t = cam->transform();
            t.setPosition(t.position() + Vec3(0, 0, 140.f * 3.23f / 60.f));
            engine->frame();
        }
    }
    const UiDrawList& effectsList() { return engine->system<RenderSystem>()->effectsDrawList(); }
    CarMover* car = nullptr;
    CrashEffects* effects = nullptr;
    Camera* cam = nullptr;
};

TEST_F(CrashEffectsTest, FlashAndBurstWhereTheCarsMetThenGone) {
    const Vec3 front = Vec3(car->getPosX(), 4.5f, car->getPosZ() + car->getFrontLength());
    const Vec3 expected = cam->worldToScreenPoint(front, Vec2(kW, kH));
    GameStateManager::carState = CarState::CRASHED;
    engine->frame();
    ASSERT_TRUE(effects->active());
    const auto& cmds = effectsList().cmds;
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].size, Vec2(kW, kH)) << "the flash covers the screen";
    EXPECT_GT(cmds[0].color.w, 0.5f);
    ASSERT_TRUE(cmds[1].image) << "the burst is a picture";
    EXPECT_NEAR(cmds[1].center.x, expected.x, 1.f);
    EXPECT_NEAR(cmds[1].center.y, expected.y, 1.f);
    // The burst stays where the cars met while the camera flies past the spot.
    flyOn(static_cast<int>(effects->flashSeconds * 60.f) + 1);
    ASSERT_EQ(cmds.size(), 1u) << "the flash is over, the burst is not";
    EXPECT_NEAR(cmds[0].center.x, expected.x, 1.f);
    EXPECT_NEAR(cmds[0].center.y, expected.y, 1.f);
    flyOn(static_cast<int>((effects->burstSeconds - effects->flashSeconds) * 60.f) + 1);
    EXPECT_TRUE(cmds.empty()) << "both are gone";
}

TEST_F(CrashEffectsTest, DebrisAheadOfTheCameraSettlesOnTheRoadAndIsPassed) {
    GameStateManager::carState = CarState::CRASHED;
    engine->frame();
    ASSERT_EQ(effects->debris().size(), static_cast<size_t>(effects->debrisCount));
    flyOn(6);
    int ahead = 0;
    for (GameObject* d : effects->debris()) ahead += d->transform.position().z > cam->transform().position().z;
    EXPECT_GT(ahead, effects->debrisCount / 2) << "the debris flies on ahead of the view";
    flyOn(120);
    for (GameObject* d : effects->debris()) {
        const Vec3 p = d->transform.position();
        EXPECT_GT(p.y, 0.f) << "debris never sinks into the road";
        EXPECT_LT(p.y, 1.f) << "and it has come down onto it";
        EXPECT_GT(p.z, effects->impactPoint().z) << "thrown forward";
        EXPECT_LT(p.z, cam->transform().position().z) << "the camera has passed over it";
    }
    // Smoke puffs strung out along the road ahead of the spot, then cleared with the debris.
    ASSERT_FALSE(effects->smoke().empty());
    flyOn(static_cast<int>(effects->lifeSeconds * 60.f));
    EXPECT_FALSE(effects->active());
    EXPECT_TRUE(effects->debris().empty() && effects->smoke().empty());
}

TEST_F(CrashEffectsTest, TheJoltEndsWhereTheViewWasAndTheGameIsUntouched) {
    const Quat before = cam->transform().rotation();
    Random::seed(99);
    GameStateManager::carState = CarState::CRASHED;
    engine->frame();
    flyOn(3);
    const Quat during = cam->transform().rotation();
    EXPECT_GT(1.f - std::abs(glm::dot(during, before)), 1e-6f) << "the view jolts";
    flyOn(static_cast<int>(effects->shakeSeconds * 60.f) + 2);
    const Quat after = cam->transform().rotation();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.z, before.z);
    EXPECT_EQ(after.w, before.w);
    const float withEffects = Random::value();
    const Vec3 carAt = car->transform().position(), camAt = cam->transform().position();

    // The same crash without the effects: the same numbers drawn, the same places.
    SetUp();
    effects->setEnabled(false);
    Random::seed(99);
    GameStateManager::carState = CarState::CRASHED;
    engine->frame();
    flyOn(3 + static_cast<int>(effects->shakeSeconds * 60.f) + 2);
    EXPECT_EQ(Random::value(), withEffects) << "the effects drew from the game's random numbers";
    EXPECT_EQ(car->transform().position(), carAt);
    EXPECT_EQ(cam->transform().position(), camAt);
}

}  // namespace
}  // namespace dravio::test
