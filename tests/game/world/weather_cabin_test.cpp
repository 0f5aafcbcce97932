// Snow and rain fall around the player's car, never inside it: over two seconds of a run in
// each weather look of both locations, no drop the driver's view draws lies in the cabin (under
// the headliner, above the floor, between the doors), while the same box of air just ahead of
// the bonnet is full of them.
#include <gtest/gtest.h>

#include <memory>

#include "../run_scene_fixture.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/headless_backend.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "game/world/location_look.hpp"

namespace dravio::test {
namespace {

struct WeatherCase {
    Level level;
    const char* look;
    int car;
};
void PrintTo(const WeatherCase& c, std::ostream* os) {
    *os << (c.level == Level::SUBURB ? "suburb " : "desert ") << c.look;
}

class WeatherInTheCabin : public RunSceneTest<::testing::TestWithParam<WeatherCase>> {
protected:
    void SetUp() override {
        RunSceneTest::SetUp();
        EngineOptions o;
        o.assets = DRAVIO_SOURCE_ASSETS;
        o.input = o.triggers = o.tweens = true;
        o.render = std::make_unique<HeadlessBackend>(960, 540);  // frames planned, nothing drawn
        engine_ = bootEngine(std::move(o));
    }
    void TearDown() override {
        engine_.reset();
        LocationLook::forcedVariant.clear();
        RunSceneTest::TearDown();
    }
};

Bounds boundsOf(World& w, const char* name) {
    GameObject* go = w.find(name);
    EXPECT_NE(go, nullptr) << name;
    MeshRenderer* r = go ? go->getComponent<MeshRenderer>() : nullptr;
    const MeshRenderer::Placement* p = r ? r->placement() : nullptr;
    EXPECT_NE(p, nullptr) << name;
    return p ? p->bounds : Bounds{Vec3(0.f), Vec3(0.f)};
}

bool inside(const Bounds& b, const Vec3& p) {
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y && p.z >= b.min.z && p.z <= b.max.z;
}

TEST_P(WeatherInTheCabin, NoDropIsDrawnInsideTheCar) {
    const WeatherCase c = GetParam();
    LocationLook::forcedVariant = c.look;
    GameStateManager::selectedLevel = c.level;
    Globals::selectedCar = c.car;
    ASSERT_TRUE(loadRun());
    // An empty road, the count-in at once, the gas held down.
    if (GameObject* sp = engine_->world().find("RandomCarSpawner"))
        for (auto& comp : sp->components()) comp->setEnabled(false);
    Globals::trafficWarmedUp = true;
    GameStateManager::accelerationMode = AccelerationMode::AUTO;
    engine_->runFor(4.0);

    RenderSystem* render = engine_->system<RenderSystem>();
    ASSERT_NE(render, nullptr);
    int inCabin = 0, ahead = 0, frames = 0;
    Vec3 example(0.f);
    while (frames < 120) {
        engine_->frame();
        ++frames;
        // The cabin as the car is built: between the door panels, over the floor, under the
        // headliner, from its back edge to its front one (short of the windscreen).
        const Bounds liner = boundsOf(engine_->world(), "headliner");
        const Bounds floor = boundsOf(engine_->world(), "floor");
        const Bounds cabin{Vec3(liner.min.x, floor.max.y, liner.min.z), Vec3(liner.max.x, liner.min.y, liner.max.z)};
        const float length = cabin.max.z - cabin.min.z;
        const Bounds front{cabin.min + Vec3(0, 0, length + 25.f), cabin.max + Vec3(0, 0, length + 25.f)};
        for (const CameraView& v : render->lastFrame().views) {
            if (!v.target.empty()) continue;  // the mirrors' camera sits on the roof, outside
            for (const ParticleBatch& b : v.particles)
                for (const ParticleInstance& p : b.particles) {
                    if (inside(cabin, p.position) && inCabin++ == 0) example = p.position;
                    if (inside(front, p.position)) ++ahead;
                }
        }
    }
    EXPECT_GT(ahead, 8) << "the weather falls just ahead of the car";
    EXPECT_EQ(inCabin, 0) << "drops drawn in the cabin over " << frames << " frames; one at " << example.x << ", "
                          << example.y << ", " << example.z;
}

INSTANTIATE_TEST_SUITE_P(
    Looks, WeatherInTheCabin,
    ::testing::Values(WeatherCase{Level::SUBURB, "snow", 0}, WeatherCase{Level::SUBURB, "day_rain", 2},
                      WeatherCase{Level::DESERT, "snow", 4}, WeatherCase{Level::DESERT, "night_rain", 3}),
    [](const auto& info) {
        return std::string(info.param.level == Level::SUBURB ? "suburb_" : "desert_") + info.param.look;
    });

}  // namespace
}  // namespace dravio::test
