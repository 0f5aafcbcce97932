// The driver's view of each car, drawn offscreen by the GL renderer: the needles are drawn where
// the speed and the engine speed put them, the road lies ahead under the horizon, and the sky
// is above it. The pictures are kept in the test's temporary folder to look at.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>

#include "car_fixture.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "game/save/globals.hpp"
#include "../../platform/temp_dir.hpp"
#include "../../engine/render/picture_window.hpp"
#include "../../param_names.hpp"

namespace dravio::test {
namespace {

constexpr int kW = 960, kH = 540;
constexpr float kCarSpeeds[5] = {95.f, 135.f, 115.f, 150.f, 158.f};

using Image = dravio::testing::Picture;

class Cockpit : public CarTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        auto backend = dravio::testing::hiddenPictureWindow(kW, kH);
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context can be created here; the driver's view is not drawn";
        makeEngine(1.0 / 60.0, kW, kH, 0.f, std::move(backend));
        renderer = engine->system<RenderSystem>();
    }
    Image shoot(const std::string& path) { return dravio::testing::shootPicture(*engine, *renderer, path); }
    // Screen pixel of a point of `object`, in its own space.
    Vec2 onScreen(GameObject* object, Vec3 local) {
        const Vec3 p = Camera::main()->worldToScreenPoint(object->transform.transformPoint(local), Vec2(kW, kH));
        return Vec2(p.x, p.y);
    }
    // Whether a pixel near `at` has the colour `want`.
    static bool seenNear(const Image& img, Vec2 at, glm::ivec3 want, int radius = 3, int tol = 40) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const glm::ivec3 c = img.at(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
                if (std::abs(c.x - want.x) <= tol && std::abs(c.y - want.y) <= tol && std::abs(c.z - want.z) <= tol)
                    return true;
            }
        return false;
    }
    RenderSystem* renderer = nullptr;
};

TEST_P(Cockpit, NeedlesPointAtTheSpeedWithTheRoadAhead) {
    const int index = GetParam();
    Globals::selectedCar = index;
    GameStateManager::carSpeed = kCarSpeeds[index];
    ASSERT_TRUE(w().loadSceneNow("lvl_son2_truck"));
    engine->frame();
    if (GameObject* sp = w().find("RandomCarSpawner")) sp->setActive(false);  // an empty road
    CarMover* car = w().findWithTag("body")->getComponent<CarMover>();
    car->gearbox.curGear = 5;
    car->curSpeed = 140.f;
    engine->runFrames(20);

    const std::string path =
        (dravio::testing::processTempDir() / ("dravio_cockpit_car" + std::to_string(index) + ".png")).string();
    const Image img = shoot(path);
    ASSERT_EQ(img.w, kW) << path;
    RecordProperty("screenshot", path);

    // The needle's colour, as the template paints it: unlit, its glow on top.
    GameObject* speedNeedle = car->gameObject().findChild("needle_speed");
    GameObject* rpmNeedle = car->gameObject().findChild("needle_rpm");
    ASSERT_TRUE(speedNeedle && rpmNeedle);
    const Material& m = speedNeedle->findChild("needle_bar")->getComponent<MeshRenderer>()->material();
    const Vec3 shown = glm::min(Vec3(m.color) + m.emission, Vec3(1.f)) * 255.f;
    const glm::ivec3 needleColour(shown);
    // Near the tip of each needle, along its own length, and not where the needle would rest at 0.
    const float tip = 0.7f * 0.95f;  // dial radii
    EXPECT_TRUE(seenNear(img, onScreen(speedNeedle, Vec3(0, tip, -0.03f)), needleColour)) << "speed needle, " << path;
    EXPECT_TRUE(seenNear(img, onScreen(rpmNeedle, Vec3(0, tip, -0.03f)), needleColour)) << "engine needle, " << path;
    const Vec3 zeroTip = angleAxis(135.f, Vec3(0, 0, 1)) * Vec3(0, tip, 0);
    GameObject* speedDial = speedNeedle->parent();
    EXPECT_FALSE(seenNear(img, onScreen(speedDial, zeroTip), needleColour, 1, 25)) << "the needle has left 0, " << path;

    // Sky at the top, grey road straight ahead between the horizon and the bonnet.
    const Vec3 up = Camera::main()->worldToScreenPoint(car->transform().position() + Vec3(-20, 150, 1500), Vec2(kW, kH));
    const glm::ivec3 sky = img.at(static_cast<int>(up.x), static_cast<int>(up.y));
    EXPECT_GT(sky.z, sky.x + 30) << "blue sky over the horizon, " << path;
    const Vec3 ahead = Camera::main()->worldToScreenPoint(car->transform().position() + Vec3(11, 0, 150), Vec2(kW, kH));
    const glm::ivec3 road = img.at(static_cast<int>(ahead.x), static_cast<int>(ahead.y));
    EXPECT_LT(std::abs(road.x - road.z), 25) << "grey asphalt 150 units ahead in the next lane, " << path;
    EXPECT_LT(road.x, 120);
    EXPECT_GT(ahead.y, kH * 0.4f) << "the road ahead shows above the dashboard";
}

INSTANTIATE_TEST_SUITE_P(Cars, Cockpit, ::testing::Range(0, 5), PrintedName());

}  // namespace
}  // namespace dravio::test
