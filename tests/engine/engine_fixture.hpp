#pragma once
// A headless engine over the test data folder (tests/data/assets).
#include <gtest/gtest.h>

#include <memory>

#include "engine/bootstrap/engine_bootstrap.hpp"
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
    // A headless engine over the test data, without systems; fixtures add theirs.
    static EngineOptions options(double frameDt = 1.0 / 60.0) {
        EngineOptions o;
        o.frameDt = frameDt;
        o.assets = testAssets();
        return o;
    }
    void boot(EngineOptions o) {
        engine.reset();
        HookLog::clear();
        engine = bootEngine(std::move(o));
    }
    void makeEngine(double frameDt) { boot(options(frameDt)); }
    World& w() { return engine->world(); }
    std::unique_ptr<Engine> engine;
};

}  // namespace dravio::test
