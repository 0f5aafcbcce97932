// The camera's view on screens of other shapes than the scenes were made for.
#include <gtest/gtest.h>

#include <cmath>

#include "render_fixture.hpp"

namespace dravio::test {
namespace {

struct ScreenCase {
    const char* name;
    int w, h;
};

class CameraScreens : public RenderTest, public ::testing::WithParamInterface<ScreenCase> {};

// A point at 95% of the way to the side edge of a 16:9 view stays on screen, as far out, on
// any narrower screen; on a wider one the vertical view stays.
TEST_P(CameraScreens, NarrowScreensKeepTheSidesOfTheRoad) {
    const ScreenCase sc = GetParam();
    Camera* cam = addCamera();
    cam->fieldOfView = 60.f;
    const float halfWidth = std::tan(glm::radians(30.f)) * Camera::kDesignAspect;  // at unit distance
    const float z = 50.f;
    const Vec2 screen(static_cast<float>(sc.w), static_cast<float>(sc.h));
    const float aspect = screen.x / screen.y;
    for (float side : {-1.f, 1.f}) {
        const Vec3 p = cam->worldToScreenPoint(Vec3(side * 0.95f * halfWidth * z, 0, z), screen);
        ASSERT_GT(p.z, 0.f);
        if (aspect <= Camera::kDesignAspect) {
            EXPECT_NEAR(p.x / screen.x, 0.5f + side * 0.475f, 1e-3f) << "as far out as on the design screen";
        } else {
            EXPECT_GT(p.x, 0.f);
            EXPECT_LT(p.x, screen.x);
        }
    }
    // Up and down: narrower screens see more, wider ones the scene's own vertical angle.
    const float vfov = cam->verticalFieldOfView(aspect);
    if (aspect >= Camera::kDesignAspect)
        EXPECT_FLOAT_EQ(vfov, 60.f);
    else
        EXPECT_GT(vfov, 60.f);
    EXPECT_LT(vfov, 179.f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraScreens,
                         ::testing::Values(ScreenCase{"Landscape1280x720", 1280, 720},
                                           ScreenCase{"Portrait720x1280", 720, 1280}, ScreenCase{"Square800", 800, 800},
                                           ScreenCase{"Narrow400x900", 400, 900},
                                           ScreenCase{"Ultrawide2560x1080", 2560, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

// A camera with its own upright view takes it on screens taller than wide only: there it looks
// with that vertical angle, further down, from the moved eye; square and wide screens keep the
// scene's own view.
TEST_F(RenderTest, AnUprightViewIsTakenOnlyOnScreensTallerThanWide) {
    Camera* cam = addCamera();
    cam->fieldOfView = 60.f;
    cam->portraitFieldOfView = 70.f;
    cam->portraitPitch = 10.f;
    cam->portraitOffset = Vec3(0.f, 1.f, 0.5f);
    const Vec3 ahead(0.f, 0.f, 100.f);  // straight ahead of the camera's own place and turn
    for (const auto& [w, h] : {std::pair{1280, 720}, {800, 800}, {960, 720}, {2560, 1080}}) {
        const float aspect = float(w) / float(h);
        EXPECT_EQ(cam->eyePosition(aspect), cam->transform().position()) << w << "x" << h;
        const Vec3 p = cam->worldToScreenPoint(ahead, Vec2(w, h));
        EXPECT_NEAR(p.y, h / 2.f, 1e-2f) << w << "x" << h << ": the middle of the screen looks ahead";
    }
    const Vec2 upright(720, 1280);
    EXPECT_FLOAT_EQ(cam->verticalFieldOfView(upright.x / upright.y), 70.f);
    EXPECT_EQ(cam->eyePosition(upright.x / upright.y), cam->transform().position() + Vec3(0.f, 1.f, 0.5f));
    // Turned 10 degrees further down, what lies ahead shows above the middle.
    const Vec3 p = cam->worldToScreenPoint(ahead + Vec3(0.f, 1.f, 0.5f), upright);
    const float focal = upright.y / 2.f / std::tan(glm::radians(35.f));
    EXPECT_NEAR(p.y - upright.y / 2.f, focal * std::tan(glm::radians(10.f)), 0.5f);
    EXPECT_NEAR(p.x, upright.x / 2.f, 1e-2f);
}

}  // namespace
}  // namespace dravio::test
