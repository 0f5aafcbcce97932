// The run's first-draw warm-up: every listed object shown beside the car for exactly one frame,
// in order, and put back; and the run scenes' lists, which must not disturb the run.
#include <gtest/gtest.h>

#include <set>

#include "../../param_names.hpp"
#include "../car/car_fixture.hpp"
#include "../traffic/run_fixture.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/headless_backend.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "game/flow/warm_up_graphics.hpp"

namespace dravio::test {
namespace {

class WarmUp : public CarTest, public ::testing::WithParamInterface<int> {};

TEST_P(WarmUp, ShowsEachObjectForOneFrameAndPutsItBack) {
    const int n = GetParam();
    CarMover* car = makeCar();
    car->setPosZ(250.f);  // the car is no longer at the origin
    std::vector<GameObject*> objs;
    std::vector<Vec3> homes;
    auto* warm = w().create("WarmUpGraphics")->addComponent<WarmUpGraphics>();
    for (int i = 0; i < n; ++i) {
        GameObject* o = w().create("warm_" + std::to_string(i));
        homes.push_back(Vec3(-40.f + 7.f * i, 1.5f * i, -3000.f - i));
        o->transform.setPosition(homes.back());
        objs.push_back(o);
        warm->objects.push_back(o);
    }

    // Frame k (from the component's first) shows object k; the rest are home.
    for (int k = 0; k <= n; ++k) {
        // The first object goes out from the component's first frame, before that frame's
        // physics step moves the car; the others from the routine, after it.
        const float zBefore = car->getPosZ();
        engine->frame();
        const float carZ = k == 0 ? zBefore : car->getPosZ();
        for (int i = 0; i < n; ++i) {
            // Beside the car where it is (it drives on from z 250).
            const Vec3 expected = i == k ? Vec3(10.f, homes[i].y, carZ) : homes[i];
            EXPECT_EQ(objs[i]->transform.position(), expected) << "object " << i << " in frame " << k;
        }
        EXPECT_EQ(warm->finished, k == n) << "frame " << k;
        EXPECT_EQ(warm->shownCount, k) << "frame " << k;
    }
    EXPECT_EQ(warm->carMover.get(), car);
    EXPECT_GT(car->getPosZ(), 200.f);
}

INSTANTIATE_TEST_SUITE_P(ListLengths, WarmUp, ::testing::Values(0, 1, 3, 7), PrintedName());

TEST_F(CarTest, WarmUpSkipsAnObjectThatIsGone) {
    makeCar();
    GameObject* a = w().create("a");
    GameObject* b = w().create("b");
    b->transform.setPosition(Vec3(1, 2, 3));
    auto* warm = w().create("WarmUpGraphics")->addComponent<WarmUpGraphics>();
    warm->objects = {b, a};
    w().destroy(a);
    engine->frame();  // b is shown; a goes at the end of this frame, before its turn
    EXPECT_EQ(b->transform.position().x, 10.f);
    engine->frame();
    EXPECT_EQ(b->transform.position(), Vec3(1, 2, 3));
    EXPECT_TRUE(warm->finished) << "nothing left to wait for";
    EXPECT_EQ(warm->shownCount, 1);
}

// ---------------------------------------------------------------- the run scenes' lists

class RunSceneWarmUp : public ::testing::TestWithParam<Level> {};

TEST_P(RunSceneWarmUp, DrawsEveryTrafficModelAndTheCrashWithoutTouchingTheRun) {
    HeadlessRun run(GetParam());
    run.engine->install<RenderSystem>(SystemOrder::kRender, std::make_unique<HeadlessBackend>());
    ASSERT_TRUE(run.start());
    World& w = run.engine->world();
    auto* warm = w.findComponent<WarmUpGraphics>();
    ASSERT_TRUE(warm);
    auto* spawner = w.findComponent<RandomCarSpawner>();
    ASSERT_TRUE(spawner);

    // Every traffic model of the pool and the crash's explosion is on the list.
    std::set<std::string> listed;
    for (const ObjRef& r : warm->objects) {
        ASSERT_TRUE(r.get());
        listed.insert(r->name);
    }
    for (const std::string& t : spawner->traffics) {
        const std::string kind = t.substr(t.find('/') + 1);
        EXPECT_TRUE(listed.count("warm_" + kind)) << kind << " is never drawn before it first drives up";
    }
    EXPECT_TRUE(listed.count("warm_explosion"));
    // Shown, never driven and never hit: no behaviour and no trigger volume of theirs is on.
    for (const ObjRef& r : warm->objects) {
        for (BoxCollider* c : r->getComponentsInChildren<BoxCollider>(true))
            EXPECT_FALSE(c->enabled()) << r->name << "/" << c->gameObject().name;
        if (auto* t = r->getComponentInChildren<TrafficMover>(true)) {
            EXPECT_FALSE(t->enabled()) << r->name;
        }
    }

    std::vector<Vec3> homes;
    for (const ObjRef& r : warm->objects) homes.push_back(r->transform.position());
    for (size_t f = 0; f <= warm->objects.size() + 1; ++f) {
        run.engine->frame();
        if (warm->finished) break;
        // The object out in this frame is in the camera's view, so it is really drawn: shown
        // ahead of the car, and under the road, where the player cannot see it.
        GameObject* out = warm->objects[warm->shownCount].get();
        bool drawn = false;
        for (MeshRenderer* m : out->getComponentsInChildren<MeshRenderer>()) drawn = drawn || m->isVisible();
        EXPECT_TRUE(drawn) << out->name << " was not drawn in its frame";
        EXPECT_LT(out->transform.position().y, 0.f) << out->name;
        EXPECT_GT(out->transform.position().z, w.findWithTag("body")->transform.position().z) << out->name;
    }
    EXPECT_TRUE(warm->finished);
    for (size_t i = 0; i < homes.size(); ++i) EXPECT_EQ(warm->objects[i]->transform.position(), homes[i]);
    EXPECT_EQ(GameStateManager::carState, CarState::GOING) << "the car hit nothing";
    EXPECT_EQ(GameStateManager::timesCrashed, 0);
}

INSTANTIATE_TEST_SUITE_P(BothLocations, RunSceneWarmUp, ::testing::Values(Level::SUBURB, Level::DESERT),
                         [](const auto& info) { return info.param == Level::SUBURB ? "Suburb" : "Desert"; });

}  // namespace
}  // namespace dravio::test
