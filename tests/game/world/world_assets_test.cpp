// The road, scenery, weather and sprite templates load cleanly from the game's data and every
// texture they name is there.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../platform/log_capture.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"

namespace dravio::test {
namespace {

namespace fs = std::filesystem;

// Loads every JSON template found under three asset folders, one test per template. The list is
// read straight from disk when the tests are registered, before any engine exists; each test then
// boots its own engine, instantiates its template and looks through the logs, the mesh materials
// and the particle systems.
std::vector<std::string> ownTemplates() {
    std::vector<std::string> out;
    const fs::path root(DRAVIO_SOURCE_ASSETS);
    for (const char* folder : {"world", "particles", "sprites"}) {
        // Iterating a folder that does not exist would throw.
        if (!fs::exists(root / folder)) continue;
        for (auto& e : fs::recursive_directory_iterator(root / folder))
            if (e.is_regular_file() && e.path().extension() == ".json")
                out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    }
    // Directory order is unspecified; sorting keeps the test order the same between runs.
    std::sort(out.begin(), out.end());
    return out;
}

class GameTemplate : public ::testing::TestWithParam<std::string> {};

TEST_P(GameTemplate, LoadsWithoutErrorsAndItsTexturesExist) {
    EngineOptions o;
    o.assets = DRAVIO_SOURCE_ASSETS;
    const std::unique_ptr<Engine> owned = bootEngine(std::move(o));
    Engine& engine = *owned;
    // Starts after the boot and before the template is instantiated, so errors from loading it and
    // from its first two frames are caught.
    dravio::testing::LogCapture logs;
    GameObject* go = engine.world().instantiate(GetParam());
    ASSERT_NE(go, nullptr);
    engine.runFrames(2);
    EXPECT_EQ(logs.errors(), std::vector<std::string>{});
    for (auto* r : go->getComponentsInChildren<MeshRenderer>(true)) {
        for (auto& m : r->materials) {
            if (!m.texture.empty()) {
                EXPECT_TRUE(Assets::exists(m.texture, ".png")) << r->gameObject().name << ": " << m.texture;
            }
        }
    }
    for (auto* p : go->getComponentsInChildren<ParticleSystem>(true)) {
        if (!p->texture.empty()) {
            EXPECT_TRUE(Assets::exists(p->texture, ".png")) << p->texture;
        }
    }
}

// GoogleTest allows only letters, digits and underscores here, so "world/a-b" becomes "world_a_b".
// Names must also be unique: templates differing only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Assets, GameTemplate, ::testing::ValuesIn(ownTemplates()), [](const auto& info) {
    std::string n = info.param;
    for (auto& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
}  // namespace dravio::test
