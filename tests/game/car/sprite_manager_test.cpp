// Sprite sheets: frame order, the end of a sheet, replays and one-shot removal.
#include <gtest/gtest.h>

#include <set>

#include "../world/world_fixture.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/car/sprite_manager.hpp"

namespace dravio::test {
namespace {

// Builds one sheet per call and records what its renderer shows. makeSheet() has to come before
// watch(), which reads the renderer stored by it.
class SpriteSheet : public WorldTest {
protected:
    SpriteManager* makeSheet(int rows, int cols, float fps, bool destroyable) {
        GameObject* go = w().create("flash");
        // The object stays off until the size, rate and removal flag are set, so that the sheet
        // wakes with its final values and not with the defaults.
        go->setActive(false);
        renderer = go->addComponent<MeshRenderer>();
        renderer->mesh = "quad";
        auto* s = go->addComponent<SpriteManager>();
        s->row = rows;
        s->column = cols;
        s->fps = fps;
        s->destroyable = destroyable;
        go->setActive(true);
        return s;
    }
    // Frames (texture offsets) shown while the renderer is on, in order, and when it went off.
    std::vector<Vec2> watch(double seconds, double* hiddenAt) {
        std::vector<Vec2> shown;
        *hiddenAt = -1;
        const double end = Time::time() + seconds;
        while (Time::time() < end) {
            engine->frame();
            if (!renderer->enabled()) {
                // Only the first hidden frame sets the time, and it stays at -1 if the sheet never
                // goes off. Watching goes on to the end of the period, so a sheet that came back
                // on would add further frames to the list.
                if (*hiddenAt < 0) *hiddenAt = Time::time();
                continue;
            }
            // A sheet frame lasts several engine frames, so an offset is added only when it
            // differs from the last one.
            if (shown.empty() || shown.back() != renderer->mainTextureOffset)
                shown.push_back(renderer->mainTextureOffset);
        }
        return shown;
    }
    MeshRenderer* renderer = nullptr;
};

TEST_F(SpriteSheet, TwoByFourAtEightFpsShowsEightFramesTopRowFirstThenHides) {
    SpriteManager* s = makeSheet(2, 4, 8.f, false);
    const double start = Time::time();
    double hiddenAt;
    const std::vector<Vec2> frames = watch(2.0, &hiddenAt);
    // Four columns give x steps of 1/4 and two rows give y steps of 1/2. Texture y counts up from
    // the bottom, so the top row is the one at 0.5 and comes first.
    const std::vector<Vec2> expected{{0, .5f}, {.25f, .5f}, {.5f, .5f}, {.75f, .5f},
                                     {0, 0},   {.25f, 0},   {.5f, 0},   {.75f, 0}};
    ASSERT_EQ(frames.size(), expected.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_NEAR(frames[i].x, expected[i].x, 1e-4f) << "frame " << i;
        EXPECT_NEAR(frames[i].y, expected[i].y, 1e-4f) << "frame " << i;
    }
    // Eight frames at 8 fps last one second, and the bounds leave room for the engine's frame
    // steps.
    EXPECT_GT(hiddenAt - start, 0.95);
    EXPECT_LT(hiddenAt - start, 1.25);
    EXPECT_FALSE(s->playing);
    EXPECT_FALSE(s->gameObject().destroyed()) << "a kept sheet is only hidden";

    s->Play();  // the next backfire
    EXPECT_TRUE(renderer->enabled());
    const std::vector<Vec2> again = watch(2.0, &hiddenAt);
    EXPECT_EQ(again.size(), expected.size()) << "a replay shows the whole sheet again";
}

TEST_F(SpriteSheet, OneShotSheetRemovesItsObjectTwoSecondsAfterTheLastFrame) {
    SpriteManager* s = makeSheet(2, 2, 10.f, true);
    GameObject* go = &s->gameObject();
    // The object is tracked by its id because the pointers go and s may no longer be valid once it
    // has been removed.
    const uint64_t id = go->id();
    double hiddenAt;
    watch(0.6, &hiddenAt);
    ASSERT_GT(hiddenAt, 0) << "hidden after four frames";
    auto alive = [&] {
        for (auto& o : w().objects())
            if (o->id() == id && !o->destroyed()) return true;
        return false;
    };
    // Four frames at 10 fps end at about 0.4 s, so removal is due at about 2.4 s. The two checks
    // enclose it: about 2.4 s after the start the object is still there, and by 2.8 s it is gone.
    engine->runFor(1.8);
    EXPECT_TRUE(alive());
    engine->runFor(0.4);
    EXPECT_FALSE(alive());
}

// Zero rows, a negative column count and 0 fps give no usable cell size or frame time. The sheet
// must still show a single offset, then hide and stop within the second.
TEST_F(SpriteSheet, BrokenSheetSizesShowOneFrameInsteadOfLooping) {
    SpriteManager* s = makeSheet(0, -3, 0.f, false);
    double hiddenAt;
    const std::vector<Vec2> frames = watch(1.0, &hiddenAt);
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_GT(hiddenAt, 0);
    EXPECT_FALSE(s->playing);
}

}  // namespace
}  // namespace dravio::test
