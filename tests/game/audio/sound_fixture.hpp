#pragma once
// A fresh install running the real sound manager template (assets/prefabs/sound_manager.json)
// in small menu and run scenes, over the silent output, with tones standing in for the
// synthesized clips so that nothing waits on synthesis.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../engine/audio/audio_fixture.hpp"
#include "../save/save_fixture.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/tween_system.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/save/save_game_manager.hpp"

namespace dravio::test {

class SoundTest : public testing::FreshInstall {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override {
        FreshInstall::SetUp();  // the game's statics as at start-up, a fresh store
        namespace fs = std::filesystem;
        fs::create_directories(assets.path() / "scenes");
        fs::create_directories(assets.path() / "prefabs");
        fs::copy_file(fs::path(DRAVIO_SOURCE_ASSETS) / "prefabs" / "sound_manager.json",
                      assets.path() / "prefabs" / "sound_manager.json");
        const char* withManager = R"({"objects": [{"template": "prefabs/sound_manager"}]})";
        for (const char* scene : {"menu", "carselect_new", "gamemode", "lvl_son2_truck", "lvl_son4"})
            writeScene(scene, withManager);
        writeScene("bare_run", R"({"objects": [{"name": "SoundManager", "components": [{"type": "SoundManager"}]}]})");

        // Every clip of the bank as a short tone, the music a little longer; "sounds/gone_*" is
        // known to no one.
        clipLibrary().setCacheDir({});
        clipLibrary().setProviders({{[](const std::string& path, PcmClip& out) {
                                         if (path.rfind("sounds/gone", 0) == 0) return false;
                                         if (path.rfind("music/", 0) == 0)
                                             out = tone(4000, 0.3f, 2);
                                         else if (path.rfind("sounds/", 0) == 0)
                                             out = tone(300);
                                         else
                                             return false;
                                         return true;
                                     },
                                     1}});
        makeEngine();
    }
    void TearDown() override {
        clipLibrary().waitIdle(10);
        audio = nullptr;
        engine.reset();
        Time::setTimeScale(1.f);
        clipLibrary().useRegisteredProviders();
        FreshInstall::TearDown();
    }
    void makeEngine() {
        audio = nullptr;
        engine.reset();
        EngineOptions o;
        o.frameDt = kDt;
        o.assets = assets.path();
        o.tweens = true;
        o.audio = std::make_unique<SilentAudioBackend>();
        engine = bootEngine(std::move(o));
        audio = engine->system<AudioSystem>();
    }
    void writeScene(const std::string& name, const std::string& json) {
        std::ofstream(assets.path() / "scenes" / (name + ".json")) << json;
    }
    World& w() { return engine->world(); }
    SoundManager* load(const std::string& scene) {
        EXPECT_TRUE(w().loadSceneNow(scene)) << w().lastLoadError();
        GameObject* go = w().find("SoundManager");
        return go ? go->getComponent<SoundManager>() : nullptr;
    }
    AudioSource* menuMusic() {
        GameObject* go = w().find("MenuMusic");
        return go ? go->getComponent<AudioSource>() : nullptr;
    }
    // Waits (real time, bounded) until every clip asked for so far is loaded.
    void settle() { ASSERT_TRUE(clipLibrary().waitIdle(10)); }
    // A returning player with these stored volumes.
    void storedVolumes(float sound, float music) {
        SaveGameManager::savePlayedOnce(true);
        SaveGameManager::saveSoundVolume(sound);
        SaveGameManager::saveMusicVolume(music);
    }

    testing::TempDir assets;
    std::unique_ptr<Engine> engine;
    AudioSystem* audio = nullptr;
};

}  // namespace dravio::test
