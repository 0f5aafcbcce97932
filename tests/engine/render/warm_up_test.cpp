// The renderer's warm-up before the first frame: the scene is drawn once with every camera,
// the mirrors' too on the lowest quality, and nothing of it is shown, counted or taken as a
// screenshot; a renderer without pixels (headless) skips it.
#include <gtest/gtest.h>

#include "engine/render/graphics_quality.hpp"
#include "render_fixture.hpp"

namespace dravio::test {
namespace {

// A backend that "draws pixels" and counts what it is asked.
class CountingBackend final : public RenderBackend {
public:
    const char* name() const override { return "counting"; }
    int width() const override { return 640; }
    int height() const override { return 360; }
    void drawFrame(const RenderFrame& f) override {
        ++drawn;
        lastViews = f.views.size();
    }
    int drawCalls() const override { return 0; }
    bool writeScreenshot(const std::string&) override {
        ++shots;
        return true;
    }
    void present() override { ++presented; }
    void finish() override { ++finished; }
    int drawn = 0, presented = 0, finished = 0, shots = 0;
    size_t lastViews = 0;
};

class WarmUp : public RenderTest {
protected:
    void SetUp() override {
        EngineOptions o = options();
        auto b = std::make_unique<CountingBackend>();
        backend = b.get();
        o.render = std::move(b);
        boot(std::move(o));
        renderer = engine->system<RenderSystem>();
        GraphicsQuality::setLevel(GraphicsQuality::kLowest);
        addCamera(Vec3(0, 2, 0));
        GameObject* back = w().create("Rear");
        auto* rear = back->addComponent<Camera>();
        rear->targetTexture = "rt/rear_view";
        rear->lowQualityEvery = 3;
        addShape("ahead", Vec3(0, 2, 20));
    }
    void TearDown() override { GraphicsQuality::setLevel(GraphicsQuality::kHighest); }
    CountingBackend* backend = nullptr;
};

TEST_F(WarmUp, DrawsEveryViewOnceUnseenAndUncounted) {
    engine->frame();  // the mirror's picture is due again three frames on
    ASSERT_EQ(backend->lastViews, 2u);
    engine->frame();
    ASSERT_EQ(backend->lastViews, 1u) << "on the lowest quality the mirror waits its turn";
    const int frames = renderer->framesRendered();
    renderer->requestScreenshot("shot.png");

    renderer->warmUp();
    EXPECT_EQ(backend->drawn, 3);
    EXPECT_EQ(backend->lastViews, 2u) << "the mirror's view is made too";
    EXPECT_EQ(backend->finished, 1) << "the driver's work is done before the frames start";
    EXPECT_EQ(backend->presented, 2) << "nothing of it is shown";
    EXPECT_EQ(renderer->framesRendered(), frames);
    EXPECT_EQ(backend->shots, 0) << "the screenshot is of the next frame the player sees";

    engine->frame();
    EXPECT_EQ(backend->shots, 1);
    EXPECT_EQ(backend->presented, 3);
    EXPECT_EQ(backend->lastViews, 1u) << "the mirror's turn still counts the frames shown";
}

TEST_F(RenderTest, WarmUpIsSkippedWithoutPixels) {
    addCamera();
    addShape("ahead", Vec3(0, 0, 10));
    auto& headless = static_cast<HeadlessBackend&>(renderer->backend());
    renderer->warmUp();
    EXPECT_EQ(headless.framesDrawn(), 0);
}

}  // namespace
}  // namespace dravio::test
