#pragma once
// A headless engine with the rewarded videos installed as the program installs them, over a
// backend of the test's choice and a settings file the test writes.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "../../platform/log_capture.hpp"
#include "../../platform/temp_dir.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "game/services/my_admob_manager.hpp"
#include "game/services/my_video_ad_manager.hpp"
#include "game/session/ads_install.hpp"
#include "platform/ads/scripted_ads_service.hpp"

namespace dravio::test {

class AdsTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void TearDown() override {
        if (token_) MyVideoAdManager::videoCompleted.unsubscribe(token_);
        ads.reset();
        audio = nullptr;
        engine.reset();
        Time::setTimeScale(1.f);
    }
    // Writes {"ads": <section>} as the settings and installs the videos.
    void start(const std::string& backend, const std::string& adsSection = "{}", bool withAudio = false) {
        std::ofstream(dir.path() / "settings.json") << R"({"ads": )" << adsSection << "}";
        EngineOptions o;
        o.frameDt = kFrame;
        o.input = true;
        if (withAudio) o.audio = std::make_unique<SilentAudioBackend>();
        engine = bootEngine(std::move(o));
        audio = engine->system<AudioSystem>();
        ads = installAdsServices(*engine, dir.path(), backend);
        token_ = MyVideoAdManager::videoCompleted.subscribe([this] {
            ++paid;
            if (!MyAdmobManager::onMainThread()) ++paidOffMain;
        });
    }
    platform::ScriptedAdsService& scripted() { return *platform::ScriptedAdsService::current(); }
    void frames(int n) { engine->runFrames(n); }
    void seconds(double s) { engine->runFor(s); }
    // Runs frames until `done` holds, for at most `wallSeconds` of wall time (the house backend
    // answers from its thread after a real delay).
    template <class F>
    bool framesUntil(F done, double wallSeconds = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Shows the loaded video and plays it through: reward (or not), then close.
    void watch(bool withReward) {
        MyVideoAdManager::DisplayVideo();
        frames(1);
        scripted().earnReward(withReward);
        frames(1);
        scripted().closeAd();
        frames(1);
    }

    testing::TempDir dir;
    testing::LogCapture logs;
    std::unique_ptr<Engine> engine;
    AudioSystem* audio = nullptr;  // with `withAudio`, owned by the engine
    std::unique_ptr<AdsServicesHandle> ads;
    int paid = 0;         // completions heard by a listening screen
    int paidOffMain = 0;  // of those, heard off the main thread

private:
    Event<>::Token token_ = 0;
};

}  // namespace dravio::test
