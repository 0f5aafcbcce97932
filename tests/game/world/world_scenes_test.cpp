// The run scenes and the menu's garage load cleanly from the game's data; every look hides the
// traffic released far ahead in fog before the far clip plane, and the road always reaches
// the far clip plane.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

#include "../../param_names.hpp"
#include "../../platform/log_capture.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/json_read.hpp"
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

// Boots an engine on the real assets with an in-memory store, then loads whole scenes and inspects
// the objects in them. The fixture swaps the store in and out around each test, and the suites
// built on it check textures, fog distances, snow paint and mirror cameras. Suites that need a
// certain look set the static LocationLook::forcedVariant before loading a scene and clear it in
// TearDown, since it outlives the engine.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is replaced before the reload and before the engine boots, so both work on the
        // empty in-memory one and the player's own save stays out of the test.
        previous_ = platform::setStore(std::make_unique<platform::MemoryKeyValueStore>());
        ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
        fgStorage::Reload();
        EngineOptions o;
        o.assets = DRAVIO_SOURCE_ASSETS;
        o.tweens = true;  // the rain loop fades in
        engine = bootEngine(std::move(o));
    }
    void TearDown() override {
        // The engine goes first, while the in-memory store is still in place, so nothing it does
        // on the way down can reach the restored store.
        engine.reset();
        platform::setStore(std::move(previous_));
        fgStorage::Reload();
    }
    std::unique_ptr<Engine> engine;

private:
    // Owns the displaced store between SetUp and TearDown.
    std::unique_ptr<platform::KeyValueStore> previous_;
};

// Uses WithParamInterface rather than TestWithParam because SceneFixture already brings in
// testing::Test, and a second copy of that base would be ambiguous.
class GameScene : public ::testing::WithParamInterface<std::string>, public SceneFixture {};

TEST_P(GameScene, LoadsWithoutErrorsAndItsTexturesExist) {
    dravio::testing::LogCapture logs;
    ASSERT_TRUE(engine->world().loadSceneNow(GetParam())) << engine->world().lastLoadError();
    engine->runFrames(3);
    EXPECT_EQ(logs.errors(), std::vector<std::string>{});
    // A texture is an image file, or the picture a camera of the scene draws (a mirror's).
    std::set<std::string> drawn;
    // The camera targets are collected before the materials are looked at, since a material may
    // name a picture that has no image file.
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

INSTANTIATE_TEST_SUITE_P(Scenes, GameScene, ::testing::Values("lvl_son2_truck", "lvl_son4", "menu"), PrintedName());

// Every scene and every template of the game's data names only handlers the game declares: each
// is loaded (a template as a copy in an empty scene) and the load reports no unknown handler.
TEST_F(SceneFixture, EveryHandlerTheDataNamesIsDeclared) {
    namespace fs = std::filesystem;
    const fs::path root(DRAVIO_SOURCE_ASSETS);
    std::vector<std::string> scenes, templates;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        const std::string name = fs::relative(e.path(), root).replace_extension().generic_string();
        if (name.rfind("scenes/", 0) == 0) {
            scenes.push_back(name.substr(7));
            continue;
        }
        // A template is one object: a name, components or children (the texts, the promotion
        // list and the other data files are not).
        std::ifstream in(e.path());
        const Json doc = Json::parse(in, nullptr, false);
        if (doc.is_object() && (doc.contains("components") || doc.contains("children"))) templates.push_back(name);
    }
    ASSERT_GE(scenes.size(), 7u);
    ASSERT_GE(templates.size(), 40u);
    std::vector<std::string> unknown;
    auto collect = [&](const dravio::testing::LogCapture& logs) {
        for (const auto& l : logs.lines())
            if (l.find("names a handler the game lacks") != std::string::npos) unknown.push_back(l);
    };
    for (const auto& scene : scenes) {
        dravio::testing::LogCapture logs;
        EXPECT_TRUE(engine->world().loadSceneNow(scene)) << scene << ": " << engine->world().lastLoadError();
        collect(logs);
    }
    for (const auto& t : templates) {
        dravio::testing::LogCapture logs;
        EXPECT_NE(engine->world().instantiate(t), nullptr) << t;
        collect(logs);
    }
    EXPECT_EQ(unknown, std::vector<std::string>{});
}

// A suite of its own, so that it can be instantiated for the run scenes without the menu, which
// GameScene also covers.
class RunLooks : public GameScene {};

TEST_P(RunLooks, FogHidesFarTrafficAndTheRoadReachesTheFarClipPlane) {
    ASSERT_TRUE(engine->world().loadSceneNow(GetParam())) << engine->world().lastLoadError();
    auto* look = engine->world().findComponent<LocationLook>();
    auto* road = engine->world().findComponent<YolManager2>();
    ASSERT_TRUE(look && road);
    ASSERT_NE(look->findVariant(look->variant), nullptr) << "the scene's own look exists";
    // The shortest stretch of road the sets always hold ahead of the eye.
    size_t fewest = SIZE_MAX;
    // The set with the fewest pieces sets the limit, because any set may be the one under the eye.
    for (auto& s : road->yolSetleri) fewest = std::min(fewest, s->getYolParcalari().size());
    // The eye can be yolFarkToPass beyond a piece's centre before that piece counts as passed, and
    // half of that piece lies behind its centre. With 5 pieces of length 100 and a pass distance
    // of 60, (5 - 0.5) * 100 - 60 leaves 390 ahead.
    const float roadAhead = (static_cast<float>(fewest) - 0.5f) * road->yollarArasiFark - road->yolFarkToPass;
    // Traffic is released this far ahead of the player.
    const float release = static_cast<float>(RandomCarSpawner::kSpawnAheadMin);
    // A set, so several looks with rain count once, and one look may supply more than one switch.
    std::set<std::string> switches;
    for (auto* v : look->gameObject().getComponentsInChildren<LookVariant>(true)) {
        SCOPED_TRACE(v->variantName);
        EXPECT_LT(v->fogEnd, release) << "a car released ahead is lost in the fog";
        // Together these keep the order fogStart < fogEnd <= farClip < roadAhead: surfaces are
        // fully fogged by the time the clip plane cuts them off.
        EXPECT_LE(v->fogEnd, v->farClip);
        EXPECT_LT(v->fogStart, v->fogEnd);
        EXPECT_LT(v->farClip, roadAhead) << "the end of the road is never seen";
        if (v->rainOn) switches.insert("rain");
        if (v->snowOn) switches.insert("snow");
        if (v->isNight) switches.insert("night");
    }
    EXPECT_EQ(switches.size(), 3u) << "every location has rain, snow and night looks";
}

INSTANTIATE_TEST_SUITE_P(Scenes, RunLooks, ::testing::Values("lvl_son2_truck", "lvl_son4"), PrintedName());

// The snow look paints the ground, the verges, the sand and the roofs over with snowy stand-ins;
// the other looks keep the scenery as it is made.
struct SnowCase {
    const char* scene;
    const char* dryGround;  // the ground's texture in the other looks
};
void PrintTo(const SnowCase& c, std::ostream* os) { *os << c.scene; }

class SnowOnTheGround : public ::testing::WithParamInterface<SnowCase>, public SceneFixture {
protected:
    void TearDown() override {
        // Cleared before the base tears down, or the next test's scene would load in this test's
        // look.
        LocationLook::forcedVariant.clear();
        SceneFixture::TearDown();
    }
    // Loads the scene in a look; the ground's texture beside the road.
    std::string loadIn(const std::string& look) {
        LocationLook::forcedVariant = look;
        EXPECT_TRUE(engine->world().loadSceneNow(GetParam().scene)) << engine->world().lastLoadError();
        GameObject* ground = engine->world().find("ground_l");
        EXPECT_NE(ground, nullptr);
        // A missing ground gives an empty name, so the caller's comparison fails instead of
        // dereferencing null.
        return ground ? ground->getComponent<MeshRenderer>()->material().texture : "";
    }
    // Returns copies, so the list doesn't depend on the renderers staying alive.
    std::vector<Material> allMaterials() {
        std::vector<Material> out;
        for (auto* r : engine->world().findComponents<MeshRenderer>(true))
            out.insert(out.end(), r->materials.begin(), r->materials.end());
        return out;
    }
};

TEST_P(SnowOnTheGround, TheSnowLookPaintsEverySurfaceItNamesAndTheOthersKeepTheirs) {
    dravio::testing::LogCapture logs;
    const std::string snowGround = loadIn("snow");
    for (const std::string& line : logs.lines()) EXPECT_EQ(line.find("no such surface"), std::string::npos) << line;
    auto* look = engine->world().findComponent<LocationLook>();
    ASSERT_TRUE(look && look->applied());
    ASSERT_EQ(look->applied()->variantName, "snow");
    const auto& swaps = look->applied()->materialSwaps;
    ASSERT_GE(swaps.size(), 4u) << "road, ground, verges or sand, far ground";
    EXPECT_NE(snowGround.find("_snow"), std::string::npos) << snowGround;
    int unpainted = 0;
    std::string example;
    for (const Material& m : allMaterials())
        for (const MaterialSwap& s : swaps)
            if (s.matches(m) && unpainted++ == 0) example = fieldToJson(m).dump();
    EXPECT_EQ(unpainted, 0) << "left unpainted, for one: " << example;

    for (const char* other : {"day", "night"}) {
        SCOPED_TRACE(other);
        const std::string ground = loadIn(other);
        EXPECT_EQ(ground, GetParam().dryGround);
        for (const Material& m : allMaterials()) EXPECT_EQ(m.texture.find("_snow"), std::string::npos) << m.texture;
    }
}

// Scene names can serve as test names unchanged, being made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, SnowOnTheGround,
                         ::testing::Values(SnowCase{"lvl_son2_truck", "world/textures/grass"},
                                           SnowCase{"lvl_son4", "world/textures/sand"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The mirrors show the driver's weather: at night their picture is dark and fogged like the
// windscreen's, whatever sky the car was made with.
class MirrorsInTheLook : public GameScene {
protected:
    void TearDown() override {
        LocationLook::forcedVariant.clear();
        SceneFixture::TearDown();
    }
};

TEST_P(MirrorsInTheLook, MirrorCamerasTakeTheLooksFogAndSky) {
    for (const char* name : {"night", "day"}) {
        SCOPED_TRACE(name);
        LocationLook::forcedVariant = name;
        ASSERT_TRUE(engine->world().loadSceneNow(GetParam())) << engine->world().lastLoadError();
        engine->runFrames(1);
        auto* look = engine->world().findComponent<LocationLook>();
        ASSERT_TRUE(look && look->applied());
        int mirrors = 0;
        for (Camera* c : engine->world().findComponents<Camera>(true)) {
            if (c->targetTexture.empty()) continue;
            ++mirrors;
            EXPECT_TRUE(c->fogEnabled);
            EXPECT_EQ(c->fogColor, look->applied()->fogColor) << c->gameObject().name;
            EXPECT_EQ(c->clearColor, look->applied()->fogColor) << c->gameObject().name;
            // No farther than the driver's fog; nearer where the road behind ends first.
            EXPECT_LE(c->fogEnd, look->applied()->fogEnd);
            EXPECT_LT(c->fogStart, c->fogEnd);
            EXPECT_LE(c->fogEnd, c->farClip);
        }
        EXPECT_GE(mirrors, 1) << "the player's car has a rear-view camera";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, MirrorsInTheLook, ::testing::Values("lvl_son2_truck", "lvl_son4"), PrintedName());

}  // namespace
}  // namespace dravio::test
