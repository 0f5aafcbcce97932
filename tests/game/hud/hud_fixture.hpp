#pragma once
// A run's HUD as the run scenes carry it (the HUD template), over a headless engine with tweens,
// the UI toolkit, silent audio, the sound manager and the scripted rewarded videos, and a player
// car that stands still until the test moves it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "../../platform/temp_dir.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/label.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/hud/hud_manager.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/session/ads_install.hpp"
#include "game/session/game_reset.hpp"
#include "platform/ads/scripted_ads_service.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::test {

// The memory store, counting every write.
class CountingStore : public platform::MemoryKeyValueStore {
public:
    int writes = 0;

protected:
    void changed(const std::string&, const platform::StoredValue*) override { ++writes; }
};

class HudTest : public ::testing::Test {
protected:
    using GSM = GameStateManager;
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        auto s = std::make_unique<CountingStore>();
        store = s.get();
        previous_ = platform::setStore(std::move(s));
        ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
        fgStorage::Reload();
        resetGame();
    }
    void TearDown() override {
        ads.reset();
        engine.reset();
        Input::reset();
        Time::setTimeScale(1.f);
        platform::setStore(std::move(previous_));
        fgStorage::Reload();
        resetGame();
    }

    // Builds the run's objects and runs the HUD's first frame. With `videoReady` the scripted
    // service has a video loaded; otherwise it answers every load with "no fill".
    void start(bool videoReady = true) {
        std::ofstream(dir.path() / "settings.json") << R"({"ads": {}})";
        EngineOptions o;
        o.frameDt = kFrame;
        o.assets = DRAVIO_SOURCE_ASSETS;
        o.input = o.tweens = o.ui = true;
        o.audio = std::make_unique<SilentAudioBackend>();
        engine = bootEngine(std::move(o));
        ads = installAdsServices(*engine, dir.path(), "scripted");
        if (!videoReady) platform::ScriptedAdsService::current()->loadResult = "neither";
        World& w = engine->world();
        GameObject* body = w.create("body");
        body->tag = "body";
        car = body->addComponent<CarMover>();
        car->setEnabled(false);
        w.instantiate("prefabs/sound_manager");
        Globals::trafficWarmedUp = warmedUp;
        GSM::carState = CarState::GOING;
        w.instantiate("prefabs/hud");
        hud = w.find("HUDManager")->getComponent<HUDManager>();
        engine->frame();
    }
    // Runs until "go" (the count-in from a warmed-up pool is 1.7 s).
    void untilRunning() {
        for (int i = 0; i < 600 && GSM::gameState != GameState::RUNNING; ++i) engine->frame();
        ASSERT_EQ(GSM::gameState, GameState::RUNNING);
    }
    void realSeconds(double s) {
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; ++i) engine->frame();
    }
    void back() {
        Input::keyEvent("escape", true);
        engine->frame();
        Input::keyEvent("escape", false);
    }
    void crash() {
        GSM::carState = CarState::CRASHED;
        engine->frame();
        engine->frame();
    }
    // Plays a rewarded video through to its reward.
    void watchVideo() {
        engine->frame();
        auto* s = platform::ScriptedAdsService::current();
        s->earnReward(true);
        engine->frame();
        s->closeAd();
        engine->frame();
    }
    GameObject* obj(const char* name) const { return engine->world().find(name); }
    bool active(const char* name) const {
        GameObject* go = obj(name);
        return go && go->activeInHierarchy();
    }
    std::string text(const char* name) const { return obj(name)->getComponent<Label>()->text(); }

    bool warmedUp = true;  // the traffic pool has settled before the run starts
    testing::TempDir dir;
    CountingStore* store = nullptr;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AdsServicesHandle> ads;
    CarMover* car = nullptr;
    HUDManager* hud = nullptr;

private:
    std::unique_ptr<platform::KeyValueStore> previous_;
};

}  // namespace dravio::test
