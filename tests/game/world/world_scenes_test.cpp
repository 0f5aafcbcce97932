// The run scenes and the menu's garage load cleanly from the game's data; every look hides the
// traffic released far ahead in fog before the far clip plane, and the road always reaches
// the far clip plane.
#include <gtest/gtest.h>

#include <set>

#include "engine/bootstrap/engine_bootstrap.hpp"
#include "../../platform/log_capture.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/tween/tween_system.hpp"
#include "game/car/car_mover.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/traffic/random_car_spawner.hpp"
#include "game/world/location_look.hpp"
#include "game/world/look_variant.hpp"
#include "game/world/yol_manager2.hpp"
#include "game/world/yol_set.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::test {
namespace {

class GameScene : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        previous_ = platform::setStore(std::make_unique<platform::MemoryKeyValueStore>());
        ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
        fgStorage::Reload();
        EngineOptions o;
        o.assets = DRAVIO_SOURCE_ASSETS;
        o.tweens = true;  // the rain loop fades in
        engine = bootEngine(std::move(o));
    }
    void TearDown() override {
        engine.reset();
        platform::setStore(std::move(previous_));
        fgStorage::Reload();
    }
    std::unique_ptr<Engine> engine;

private:
    std::unique_ptr<platform::KeyValueStore> previous_;
};

TEST_P(GameScene, LoadsWithoutErrorsAndItsTexturesExist) {
    dravio::testing::LogCapture logs;
    ASSERT_TRUE(engine->world().loadSceneNow(GetParam())) << engine->world().lastLoadError();
    engine->runFrames(3);
    EXPECT_EQ(logs.errors(), std::vector<std::string>{});
    // A texture is an image file, or the picture a camera of the scene draws (a mirror's).
    std::set<std::string> drawn;
    for (auto* c : engine->world().findComponents<Camera>(true))
        if (!c->targetTexture.empty()) drawn.insert(c->targetTexture);
    for (auto* r : engine->world().findComponents<MeshRenderer>(true))
        for (auto& m : r->materials) {
            if (!m.texture.empty() && !drawn.count(m.texture)) {
                ASSERT_TRUE(Assets::exists(m.texture, ".png")) << r->gameObject().name << ": " << m.texture;
            }
        }
    if (GetParam() == "menu") {
        GameObject* body = engine->world().findWithTag("body");
        ASSERT_NE(body, nullptr) << "the garage shows a car";
        EXPECT_FALSE(body->getComponent<CarMover>()->isStartedUp()) << "and it stands still";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, GameScene, ::testing::Values("lvl_son2_truck", "lvl_son4", "menu"));

class RunLooks : public GameScene {};

TEST_P(RunLooks, FogHidesFarTrafficAndTheRoadReachesTheFarClipPlane) {
    ASSERT_TRUE(engine->world().loadSceneNow(GetParam())) << engine->world().lastLoadError();
    auto* look = engine->world().findComponent<LocationLook>();
    auto* road = engine->world().findComponent<YolManager2>();
    ASSERT_TRUE(look && road);
    ASSERT_NE(look->findVariant(look->variant), nullptr) << "the scene's own look exists";
    // The shortest stretch of road the sets always hold ahead of the eye.
    size_t fewest = SIZE_MAX;
    for (auto& s : road->yolSetleri) fewest = std::min(fewest, s->getYolParcalari().size());
    const float roadAhead = (static_cast<float>(fewest) - 0.5f) * road->yollarArasiFark - road->yolFarkToPass;
    // Traffic is released this far ahead of the player.
    const float release = static_cast<float>(RandomCarSpawner::kSpawnAheadMin);
    std::set<std::string> switches;
    for (auto* v : look->gameObject().getComponentsInChildren<LookVariant>(true)) {
        SCOPED_TRACE(v->variantName);
        EXPECT_LT(v->fogEnd, release) << "a car released ahead is lost in the fog";
        EXPECT_LE(v->fogEnd, v->farClip);
        EXPECT_LT(v->fogStart, v->fogEnd);
        EXPECT_LT(v->farClip, roadAhead) << "the end of the road is never seen";
        if (v->rainOn) switches.insert("rain");
        if (v->snowOn) switches.insert("snow");
        if (v->isNight) switches.insert("night");
    }
    EXPECT_EQ(switches.size(), 3u) << "every location has rain, snow and night looks";
}

INSTANTIATE_TEST_SUITE_P(Scenes, RunLooks, ::testing::Values("lvl_son2_truck", "lvl_son4"));

}  // namespace
}  // namespace dravio::test
