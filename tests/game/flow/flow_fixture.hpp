#pragma once
// The start-up chain over the game's own scenes: a headless engine with one physics step per
// frame (0.02 s), a fresh in-memory save store, and a log of every scene load with the game
// time it happened at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../save/save_fixture.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/graphics_quality.hpp"

namespace dravio::test {

class FlowTest : public dravio::testing::FreshInstall {
protected:
    struct Load {
        std::string scene;
        double time;  // game seconds when the new scene was in place
        int64_t frame;
    };

    void SetUp() override {
        FreshInstall::SetUp();
        quality_ = GraphicsQuality::level();
        boot();
    }
    // The program started again over the same saved progress.
    void relaunchProgram() {
        engine.reset();
        Input::reset();
        resetGame();
        relaunch();
        loads.clear();
        boot();
    }
    void boot() {
        EngineOptions o;
        o.frameDt = Time::kFixedDeltaTime;  // one physics step per frame
        o.assets = DRAVIO_SOURCE_ASSETS;
        o.input = o.triggers = true;
        engine = bootEngine(std::move(o));
        engine->world().onSceneLoaded.push_back([this](const std::string& name) {
            loads.push_back({name, Time::time(), Time::frameCount()});
        });
    }
    void TearDown() override {
        engine.reset();
        Input::reset();
        GraphicsQuality::setLevel(quality_);
        FreshInstall::TearDown();
    }

    World& w() { return engine->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame();
    }
    // Scene loads after the first (the one a test starts with).
    std::vector<std::string> laterLoads() const {
        std::vector<std::string> out;
        for (size_t i = 1; i < loads.size(); ++i) out.push_back(loads[i].scene);
        return out;
    }

    std::unique_ptr<Engine> engine;
    std::vector<Load> loads;

private:
    int quality_ = GraphicsQuality::kHighest;
};

}  // namespace dravio::test
