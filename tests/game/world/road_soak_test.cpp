// Ten minutes of game time at top speed in each location, as the program runs it: after every
// physics step the road from the eye to the far clip plane must be there, piece after piece,
// with no gap and no overlap; and in every frame, from the count-in on, the road and roadside
// as far back as the mirrors see.
#include <gtest/gtest.h>

#include <memory>

#include "../../platform/log_capture.hpp"
#include "../run_scene_fixture.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/live_list.hpp"
#include "engine/tween/tween_system.hpp"
#include "game/car/car_mover.hpp"
#include "game/traffic/random_car_spawner.hpp"
#include "game/world/location_look.hpp"
#include "road_check.hpp"

namespace dravio::test {
namespace {

// Looks at the road after every physics step and keeps the first fault; and in every frame, as
// it is drawn, at the road the mirrors look back over.
class RoadWatcher : public EngineSystem {
public:
    void afterPhysicsStep() override {
        if (!problem.empty() || !hasWorld()) return;
        auto* road = world().findComponent<YolManager2>();
        Camera* cam = Camera::main();
        if (!road || !cam) return;
        const float z = cam->transform().position().z;
        const std::string err = roadCoverageError(*road, z, z + cam->farClip);
        ++checked;
        if (!err.empty()) problem = "at camera z " + std::to_string(z) + ": " + err;
    }
    // A mirror sees no farther than its far clip plane, nor past its fog's end (the fog goes by
    // distance from the glass): all of that, back to the eye, must be laid road with its roadside.
    void render() override {
        if (!problem.empty() || !hasWorld() || GameStateManager::carState == CarState::CRASHED) return;
        auto* road = world().findComponent<YolManager2>();
        Camera* cam = Camera::main();
        if (!road || !cam) return;
        const float eyeZ = cam->transform().position().z;
        for (Camera* mirror : LiveList<Camera>::items()) {
            if (mirror->targetTexture.empty() || !mirror->isActiveAndEnabled()) continue;
            const float reach = mirror->fogEnabled ? std::min(mirror->farClip, mirror->fogEnd) : mirror->farClip;
            const float glassZ = mirror->transform().position().z;
            const std::string err = roadCoverageError(*road, std::min(glassZ - reach, eyeZ), eyeZ);
            ++mirrorFrames;
            if (reach < LocationLook::MIRROR_MIN_REACH)
                problem = "mirror '" + mirror->gameObject().name + "' sees only " + std::to_string(reach) + " back";
            if (!err.empty())
                problem = "frame " + std::to_string(mirrorFrames) + ", mirror '" + mirror->gameObject().name +
                          "' at z " + std::to_string(glassZ) + " seeing " + std::to_string(reach) + " back: " + err;
        }
    }
    long checked = 0;
    long mirrorFrames = 0;
    std::string problem;
};

class RoadSoak : public RunSceneTest<::testing::TestWithParam<Level>> {
protected:
    void SetUp() override {
        RunSceneTest::SetUp();
        EngineOptions o;
        o.frameDt = 0.1;  // five physics steps per frame: ten minutes go by quickly
        o.assets = DRAVIO_SOURCE_ASSETS;
        o.input = o.triggers = true;
        o.tweens = true;  // the rain loop fades in
        engine_ = bootEngine(std::move(o));
        watcher = &engine_->install<RoadWatcher>(SystemOrder::kWatchers);
    }
    RoadWatcher* watcher = nullptr;
};

TEST_P(RoadSoak, TenMinutesAtTopSpeedNeverLeaveAGapOrAnOverlapUnderTheEye) {
    GameStateManager::selectedLevel = GetParam();
    Globals::selectedCar = 4;  // the fastest car
    GameStateManager::carSpeed = 158.f;
    dravio::testing::LogCapture logs;
    ASSERT_TRUE(loadRun());
    // An empty road: no traffic to end the run.
    if (GameObject* sp = engine_->world().find("RandomCarSpawner"))
        for (auto& c : sp->components()) c->setEnabled(false);
    Globals::trafficWarmedUp = true;  // no pool to wait for: the HUD's count-in goes on at once

    double topSpeedSince = -1;
    while (Time::time() < 600.0) {
        GameStateManager::accelerationMode = AccelerationMode::AUTO;
        engine_->frame();
        ASSERT_EQ(watcher->problem, "");
        if (topSpeedSince < 0 && GameStateManager::gameState == GameState::RUNNING) {
            GameObject* body = engine_->world().findWithTag("body");
            if (body && body->getComponent<CarMover>()->getSpeed() >=
                            GameStateManager::getMaxSpeed() - 1.f)  // less the rolling drag of a frame
                topSpeedSince = Time::time();
        }
    }
    EXPECT_GT(watcher->checked, 29000);
    EXPECT_GT(watcher->mirrorFrames, 5900) << "the rear view was looked at in every frame";
    ASSERT_GE(topSpeedSince, 0) << "the car reached its top speed";
    EXPECT_LT(topSpeedSince, 120);
    const float camZ = Camera::main()->transform().position().z;
    EXPECT_GT(camZ, 400000.f) << "about 160 km of road went by";
    auto* road = engine_->world().findComponent<YolManager2>();
    ASSERT_NE(road, nullptr);
    EXPECT_TRUE(road->isRunning());
    EXPECT_EQ(logs.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Locations, RoadSoak, ::testing::Values(Level::SUBURB, Level::DESERT),
                         [](const auto& i) { return i.param == Level::SUBURB ? "Suburb" : "Desert"; });

}  // namespace
}  // namespace dravio::test
