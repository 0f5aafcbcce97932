// The driver's view of each car, drawn offscreen by the GL renderer: the needles are drawn where
// the speed and the engine speed put them, the road lies ahead under the horizon, and the sky
// is above it. The pictures are kept in the test's temporary folder to look at.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>

#include "../../engine/render/picture_window.hpp"
#include "../../param_names.hpp"
#include "../../platform/temp_dir.hpp"
#include "car_fixture.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "game/core/globals.hpp"
#include "game/world/location_look.hpp"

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
    const Vec3 up =
        Camera::main()->worldToScreenPoint(car->transform().position() + Vec3(-20, 150, 1500), Vec2(kW, kH));
    const glm::ivec3 sky = img.at(static_cast<int>(up.x), static_cast<int>(up.y));
    EXPECT_GT(sky.z, sky.x + 30) << "blue sky over the horizon, " << path;
    const Vec3 ahead = Camera::main()->worldToScreenPoint(car->transform().position() + Vec3(11, 0, 150), Vec2(kW, kH));
    const glm::ivec3 road = img.at(static_cast<int>(ahead.x), static_cast<int>(ahead.y));
    EXPECT_LT(std::abs(road.x - road.z), 25) << "grey asphalt 150 units ahead in the next lane, " << path;
    EXPECT_LT(road.x, 120);
    EXPECT_GT(ahead.y, kH * 0.4f) << "the road ahead shows above the dashboard";
}

INSTANTIATE_TEST_SUITE_P(Cars, Cockpit, ::testing::Range(0, 5), PrintedName());

// At night, with the far lights off, the car's own lights lay light on the road ahead, and the
// cockpit is lit like the night around it: no part of the wheel glows in its paint.
struct NightCase {
    const char* scene;
    int car;
};

class NightDrive : public Cockpit {};

float luma(Vec3 c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; }

// Mean colour (0..1) of the pixels around a screen point.
Vec3 meanAround(const Image& img, Vec2 at, int r) {
    Vec3 s(0.f);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) s += Vec3(img.at(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy));
    return s / (255.f * static_cast<float>((2 * r + 1) * (2 * r + 1)));
}

TEST_P(NightDrive, LowBeamsLightTheRoadAndTheWheelIsLitLikeTheCabin) {
    static const NightCase kCases[] = {{"lvl_son2_truck", 0}, {"lvl_son4", 3}};
    const NightCase c = kCases[GetParam()];
    Globals::selectedCar = c.car;
    GameStateManager::carSpeed = kCarSpeeds[c.car];
    LocationLook::forcedVariant = "night";
    ASSERT_TRUE(w().loadSceneNow(c.scene));
    engine->frame();
    if (GameObject* sp = w().find("RandomCarSpawner")) sp->setActive(false);  // an empty road
    CarMover* car = w().findWithTag("body")->getComponent<CarMover>();
    car->curSpeed = 120.f;
    engine->runFrames(20);
    ASSERT_FALSE(w().find("Spotlight")->getComponent<Light>()->enabled()) << "no flash of the far lights";
    car->setEnabled(false);  // both pictures of one moment
    engine->frame();

    const std::string stem = (dravio::testing::processTempDir() / (std::string("dravio_night_") + c.scene)).string();
    const Image lit = shoot(stem + ".png");
    ASSERT_EQ(lit.w, kW) << stem;
    RecordProperty("screenshot", stem + ".png");
    // The same moment without any light of the car's own: its lamps off, its pools of light on the
    // road gone.
    GameObject* root = &car->gameObject();
    while (root->parent()) root = root->parent();
    for (Light* l : root->getComponentsInChildren<Light>()) l->setEnabled(false);
    for (MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>()) {
        const auto* p = r->placement();
        if (p && p->bounds.max.y < 1.f && r->material().transparent && !r->material().lit) r->setEnabled(false);
    }
    const Image dark = shoot(stem + "_no_car_lights.png");
    ASSERT_EQ(dark.w, kW);

    // The road in the car's own lane, 40 units ahead of the bumper.
    const Vec3 road = car->transform().position() + Vec3(0, 0, car->getFrontLength() + 40.f);
    const Vec3 at = Camera::main()->worldToScreenPoint(road, Vec2(kW, kH));
    ASSERT_GT(at.z, 0.f);
    const float withLights = luma(meanAround(lit, Vec2(at), 6)), without = luma(meanAround(dark, Vec2(at), 6));
    EXPECT_GT(withLights, without * 1.5f + 0.04f)
        << "the road ahead at night is no brighter in the car's own lights (" << withLights << ") than without them ("
        << without << "), " << stem << ".png";

    // The rim's marker and the rim beside it: each as bright as its paint and the light on it.
    GameObject* wheel = root->findChild("steering_wheel");
    ASSERT_NE(wheel, nullptr);
    auto shownOverPaint = [&](const char* part) {
        GameObject* g = wheel->findChild(part);
        EXPECT_NE(g, nullptr) << part;
        if (!g) return 0.f;
        const Vec3 paint = Vec3(g->getComponent<MeshRenderer>()->material().color);
        return luma(meanAround(lit, onScreen(g, Vec3(0.f)), 0)) / std::max(0.02f, luma(paint));
    };
    const float marker = shownOverPaint("rim_marker");
    const float rim = std::max(shownOverPaint("rim_05"), shownOverPaint("rim_07"));
    RecordProperty("road", std::to_string(withLights) + " lit, " + std::to_string(without) + " unlit");
    RecordProperty("wheel", std::to_string(marker) + " marker, " + std::to_string(rim) + " rim");
    EXPECT_LT(marker, rim * 1.6f + 0.05f)
        << "the rim's marker glows (" << marker << " of its paint) while the rim is lit (" << rim << " of its paint), "
        << stem << ".png";
}

INSTANTIATE_TEST_SUITE_P(Locations, NightDrive, ::testing::Range(0, 2),
                         [](const auto& info) { return std::string(info.param == 0 ? "suburb" : "desert"); });

}  // namespace
}  // namespace dravio::test
