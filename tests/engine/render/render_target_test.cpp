// Cameras that draw into a picture (the mirrors): their view comes before the screen's, fills
// its own picture whatever the screen's size, shows what is behind, is drawn every frame on the
// high quality and only every few frames on the lowest, and is never taken for the main camera.
#include <gtest/gtest.h>

#include "../../param_names.hpp"
#include "engine/render/graphics_quality.hpp"
#include "render_fixture.hpp"

namespace dravio::test {
namespace {

class RenderTarget : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        eye = addCamera(Vec3(0, 2, 0));
        GameObject* back = w().create("Rear");  // untagged, created after the eye
        back->transform.setPosition(Vec3(0, 2, -1));
        back->transform.setEulerAngles(Vec3(0, 180, 0));  // looking down -z
        rear = back->addComponent<Camera>();
        rear->targetTexture = "rt/rear_view";
        rear->targetWidth = 200;
        rear->targetHeight = 60;
        rear->lowQualityEvery = 3;
        addShape("ahead", Vec3(0, 2, 20), "box", Color(1, 0, 0));
        addShape("behind", Vec3(0, 2, -20), "box", Color(0, 0, 1));
    }
    void TearDown() override { GraphicsQuality::setLevel(GraphicsQuality::kHighest); }
    static bool shows(const CameraView& v, Color c) {
        for (const auto& b : v.opaque)
            if (b.material.color == c) return true;
        return false;
    }
    Camera* eye = nullptr;
    Camera* rear = nullptr;
};

TEST_F(RenderTarget, DrawnFirstIntoItsOwnPictureShowingWhatIsBehind) {
    rear->depth = 5.f;  // a higher depth does not put it after the screen: the screen shows it
    engine->frame();
    EXPECT_EQ(Camera::main(), eye);
    const RenderFrame& f = renderer->lastFrame();
    ASSERT_EQ(f.views.size(), 2u);
    const CameraView& pic = f.views[0];
    EXPECT_EQ(pic.target, "rt/rear_view");
    EXPECT_EQ(pic.viewport[0], 0);
    EXPECT_EQ(pic.viewport[1], 0);
    EXPECT_EQ(pic.viewport[2], 200);
    EXPECT_EQ(pic.viewport[3], 60);
    EXPECT_TRUE(shows(pic, Color(0, 0, 1)));
    EXPECT_FALSE(shows(pic, Color(1, 0, 0)));
    const CameraView& screen = f.views[1];
    EXPECT_TRUE(screen.target.empty());
    EXPECT_EQ(screen.viewport[2], 640);
    EXPECT_TRUE(shows(screen, Color(1, 0, 0)));
    EXPECT_FALSE(shows(screen, Color(0, 0, 1)));
}

struct RateCase {
    int quality;
    std::vector<int> drawnInFrames;  // of the first six frames
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << "quality " << c.quality; }

class RenderTargetRate : public RenderTarget, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RenderTargetRate, DrawnEveryFrameOrEveryFewOnTheLowest) {
    GraphicsQuality::setLevel(GetParam().quality);
    std::vector<int> drawn;
    for (int i = 0; i < 6; ++i) {
        engine->frame();
        for (const CameraView& v : renderer->lastFrame().views)
            if (!v.target.empty()) drawn.push_back(i);
        EXPECT_TRUE(renderer->lastFrame().views.back().target.empty()) << "the screen is drawn every frame";
    }
    EXPECT_EQ(drawn, GetParam().drawnInFrames);
}

INSTANTIATE_TEST_SUITE_P(Qualities, RenderTargetRate,
                         ::testing::Values(RateCase{GraphicsQuality::kHighest, {0, 1, 2, 3, 4, 5}},
                                           RateCase{GraphicsQuality::kLowest, {0, 3}}),
                         PrintedName());

TEST_F(RenderTarget, NeverTheMainCameraEvenAlone) {
    eye->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    engine->frame();
    for (const CameraView& v : renderer->lastFrame().views) EXPECT_FALSE(v.target.empty());
}

}  // namespace
}  // namespace dravio::test
