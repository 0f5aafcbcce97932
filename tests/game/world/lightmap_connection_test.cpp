// Baked-lighting data handed to a renderer on its first frame.
#include <gtest/gtest.h>

#include "game/world/lightmap_connection.hpp"
#include "world_fixture.hpp"

namespace dravio::test {
namespace {

// Checks which source a LightmapConnection takes its renderer's baked data from: the override when
// it is switched on and present, else the connected renderer, else the values stored through
// AddData. A row says which sources exist; the test links them to an inactive piece, activates it
// and reads its renderer back. Every source carries its own number, so the index found at the end
// tells which one was used.
struct LightmapCase {
    const char* name;
    bool useOverride;
    bool overrideExists;
    bool connectedExists;
    bool connectedDestroyed;
    int expectedIndex;  // 1: from the override, 2: from the connected renderer, 7: stored values
};

class Lightmap : public WorldTest, public ::testing::WithParamInterface<LightmapCase> {};

TEST_P(Lightmap, TakesItsDataFromTheRightSource) {
    const LightmapCase c = GetParam();
    auto makeRenderer = [this](const char* name, int index) {
        auto* r = w().create(name)->addComponent<MeshRenderer>();
        r->lightmapIndex = index;
        // The index fills the scale and offset too, so a mix of one source's index with another's
        // offset fails the test.
        r->lightmapScaleOffset = Vec4(static_cast<float>(index));
        return r;
    };
    MeshRenderer* over = c.overrideExists ? makeRenderer("override", 1) : nullptr;
    MeshRenderer* connected = c.connectedExists ? makeRenderer("connected", 2) : nullptr;

    GameObject* go = w().create("piece");
    go->setActive(false);  // comes to life after the connected renderer is gone
    auto* own = go->addComponent<MeshRenderer>();
    auto* link = go->addComponent<LightmapConnection>();
    link->useoverrideObject = c.useOverride;
    link->overrideObject.reset(over);
    link->AddRendererConnection(connected);
    link->AddData(7, 7.f, 7.f, 7.f, 7.f);
    // Needs connectedExists as well, since the pointer is dereferenced here. The frame after it
    // runs while the piece is still inactive.
    if (c.connectedDestroyed) w().destroy(&connected->gameObject());
    engine->frame();
    go->setActive(true);
    engine->runFrames(2);

    EXPECT_EQ(own->lightmapIndex, c.expectedIndex);
    EXPECT_EQ(own->lightmapScaleOffset, Vec4(static_cast<float>(c.expectedIndex)));
}

// In the third row the override exists but its switch is off, so the expected index is 2, not 1.
INSTANTIATE_TEST_SUITE_P(Sources, Lightmap,
                         ::testing::Values(LightmapCase{"override", true, true, true, false, 1},
                                           LightmapCase{"overrideMissingFallsToConnected", true, false, true, false, 2},
                                           LightmapCase{"connected", false, true, true, false, 2},
                                           LightmapCase{"connectedDestroyedUsesStored", false, false, true, true, 7},
                                           LightmapCase{"nothingUsesStored", false, false, false, false, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dravio::test
