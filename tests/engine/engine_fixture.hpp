#pragma once
// A headless engine over the test data folder (tests/data/assets).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "probe_components.hpp"

namespace dravio::test {

inline std::filesystem::path testAssets() { return std::filesystem::path(DRAVIO_TEST_DATA) / "assets"; }

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { makeEngine(1.0 / 60.0); }
    void TearDown() override { engine.reset(); }
    void makeEngine(double frameDt) {
        engine.reset();
        HookLog::clear();
        EngineConfig cfg;
        cfg.headless = true;
        cfg.frameDt = frameDt;
        cfg.assets = testAssets();
        engine = std::make_unique<Engine>(cfg);
    }
    World& w() { return engine->world(); }
    std::unique_ptr<Engine> engine;
};

}  // namespace dravio::test
