// Both locations drawn offscreen in each of their looks from the driver's seat: the sky above,
// the road below and the scenery at the sides must read as such. The pictures are kept (in
// $DRAVIO_SHOT_DIR when set) so they can be looked at.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "../../platform/temp_dir.hpp"
#include "../run_scene_fixture.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/tween/tween_system.hpp"
#include "game/car/car_mover.hpp"
#include "game/world/location_look.hpp"
#include "game/world/look_variant.hpp"

namespace dravio::test {
namespace {

namespace fs = std::filesystem;

struct ShotCase {
    Level level;
    const char* look;
    int car;         // the car driven
    double seconds;  // of driving before the picture
    bool highBeam = false;
};
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    Vec3 at(int x, int y) const {  // y from the top
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return Vec3(p[0], p[1], p[2]) / 255.f;
    }
    Vec3 mean(int x0, int y0, int x1, int y1) const {
        Vec3 s(0.f);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) s += at(x, y);
        return s / static_cast<float>((x1 - x0) * (y1 - y0));
    }
};

class LocationShots : public RunSceneTest<::testing::TestWithParam<ShotCase>> {};

// Segment distance: how far a colour is from the gradient between two sky colours.
float offGradient(Vec3 c, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float t = clamp01(glm::dot(c - a, ab) / std::max(1e-6f, glm::dot(ab, ab)));
    return glm::length(c - (a + t * ab));
}

TEST_P(LocationShots, SkyRoadAndSceneryReadAtAGlance) {
    const ShotCase c = GetParam();
    WindowOptions opt;
    opt.width = 960;
    opt.height = 540;
    opt.hidden = true;
    opt.vsync = false;
    // The game draws without multisampling on a software driver; the pictures compare alike.
    opt.msaaSamples = 0;
    auto backend = makeRenderBackend(false, opt);
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context can be created here; the locations are not drawn";
    EngineOptions eo;
    eo.headless = false;
    eo.frameDt = 0.05;  // the drive up to speed runs undrawn, in big steps
    eo.assets = DRAVIO_SOURCE_ASSETS;
    eo.seed = 3;
    eo.screenWidth = 960;
    eo.screenHeight = 540;
    eo.input = eo.triggers = eo.tweens = true;
    const std::unique_ptr<Engine> owned = bootEngine(std::move(eo));
    Engine& engine = *owned;

    LocationLook::forcedVariant = c.look;
    GameStateManager::selectedLevel = c.level;
    driveCar(c.car);  // at speed through the traffic, as a player would drive
    ASSERT_TRUE(engine.world().loadSceneNow(GameStateManager::getSelectedLevelName()))
        << engine.world().lastLoadError();
    engine.runFor(c.seconds);
    if (c.highBeam) {
        GameStateManager::selektorEnabled = true;
        engine.world().findWithTag("body")->getComponent<CarMover>()->turnSelektorOn(true);
    }

    RenderSystem& render = engine.install<RenderSystem>(SystemOrder::kRender, std::move(backend));
    engine.runFrames(3);  // textures up, the eye settled at the frame rate drawn
    const char* dir = std::getenv("DRAVIO_SHOT_DIR");
    const fs::path out =
        (dir ? fs::path(dir) : dravio::testing::processTempDir()) /
        (GameStateManager::getSelectedLevelName() + "_" + c.look + (c.highBeam ? "_high_beam" : "") + ".png");
    std::filesystem::remove(out);
    bool written = false;
    ASSERT_TRUE(render.requestScreenshot(out.string(), [&](bool ok) { written = ok; }));
    engine.frame();
    ASSERT_TRUE(written) << out;
    engine.uninstall<RenderSystem>();

    Picture pic;
    int n = 0;
    unsigned char* data = stbi_load(out.string().c_str(), &pic.w, &pic.h, &n, 4);
    ASSERT_NE(data, nullptr);
    pic.px.assign(data, data + static_cast<size_t>(pic.w) * pic.h * 4);
    stbi_image_free(data);

    auto* look = engine.world().findComponent<LocationLook>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->applied(), nullptr);
    EXPECT_EQ(look->applied()->variantName, c.look);
    GameObject* body = engine.world().findWithTag("body");
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->getComponent<CarMover>()->getSpeed(), 50.f) << "the picture is taken on the move";

    // Sky: a good part of the upper third (around the cockpit's pillars and mirror) lies on the
    // look's gradient from the zenith to the horizon.
    const Vec3 skyTop = look->applied()->skyTopColor.rgb(), skyLow = look->applied()->skyHorizonColor.rgb();
    int skyPixels = 0, upper = 0;
    for (int y = 0; y < pic.h / 3; y += 2)
        for (int x = 0; x < pic.w; x += 2, ++upper)
            if (offGradient(pic.at(x, y), skyTop, skyLow) < 0.12f) ++skyPixels;
    EXPECT_GT(skyPixels, upper / 10) << "sky pixels " << skyPixels << " of " << upper;
    // Road: straight ahead, over the bonnet and under the horizon, the picture is mostly a grey
    // road (markings and traffic may cross it).
    int grey = 0, band = 0;
    for (int y = pic.h * 38 / 100; y < pic.h * 46 / 100; ++y)
        for (int x = pic.w * 35 / 100; x < pic.w * 65 / 100; ++x, ++band) {
            const Vec3 p = pic.at(x, y);
            if (std::max({p.x, p.y, p.z}) - std::min({p.x, p.y, p.z}) < 0.18f) ++grey;  // sunlit asphalt is warm
        }
    EXPECT_GT(grey, band / 2) << "grey road pixels " << grey << " of " << band;
    // Scenery: the picture holds shapes, not a flat wash of fog.
    double sum = 0, sum2 = 0;
    int count = 0;
    for (int y = 0; y < pic.h; y += 3)
        for (int x = 0; x < pic.w; x += 3) {
            const Vec3 p = pic.at(x, y);
            const double l = 0.3 * p.x + 0.59 * p.y + 0.11 * p.z;
            sum += l;
            sum2 += l * l;
            ++count;
        }
    const double mean = sum / count, sd = std::sqrt(std::max(0.0, sum2 / count - mean * mean));
    EXPECT_GT(sd, 0.05) << "brightness spread " << sd;
}

INSTANTIATE_TEST_SUITE_P(
    Looks, LocationShots,
    ::testing::Values(ShotCase{Level::SUBURB, "day", 1, 14}, ShotCase{Level::SUBURB, "night_rain", 3, 12},
                      ShotCase{Level::SUBURB, "day_rain", 0, 16}, ShotCase{Level::SUBURB, "night", 2, 10},
                      ShotCase{Level::DESERT, "day", 4, 13}, ShotCase{Level::DESERT, "snow", 2, 11},
                      ShotCase{Level::DESERT, "night", 3, 15}, ShotCase{Level::DESERT, "night_rain", 1, 12},
                      ShotCase{Level::SUBURB, "snow", 4, 12}, ShotCase{Level::SUBURB, "night", 4, 9, true}),
    [](const auto& info) {
        return std::string(info.param.level == Level::SUBURB ? "suburb_" : "desert_") + info.param.look +
               (info.param.highBeam ? "_high_beam" : "");
    });

TEST(GaragePicture, TheShowroomCarStandsInTheMiddleOfTheGarage) {
    WindowOptions opt;
    opt.width = 960;
    opt.height = 540;
    opt.hidden = true;
    opt.vsync = false;
    opt.msaaSamples = 0;
    auto backend = makeRenderBackend(false, opt);
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context can be created here; the garage is not drawn";
    EngineOptions eo;
    eo.headless = false;
    eo.assets = DRAVIO_SOURCE_ASSETS;
    eo.tweens = true;
    eo.render = std::move(backend);
    const std::unique_ptr<Engine> owned = bootEngine(std::move(eo));
    Engine& engine = *owned;
    RenderSystem& render = *engine.system<RenderSystem>();
    ASSERT_TRUE(engine.world().loadSceneNow("menu")) << engine.world().lastLoadError();
    engine.runFrames(3);
    const char* dir = std::getenv("DRAVIO_SHOT_DIR");
    const fs::path out = (dir ? fs::path(dir) : dravio::testing::processTempDir()) / "menu_garage.png";
    bool written = false;
    ASSERT_TRUE(render.requestScreenshot(out.string(), [&](bool ok) { written = ok; }));
    engine.frame();
    ASSERT_TRUE(written) << out;
    engine.uninstall<RenderSystem>();

    Picture pic;
    int n = 0;
    unsigned char* data = stbi_load(out.string().c_str(), &pic.w, &pic.h, &n, 4);
    ASSERT_NE(data, nullptr);
    pic.px.assign(data, data + static_cast<size_t>(pic.w) * pic.h * 4);
    stbi_image_free(data);
    // Where the car stands, its paint differs from the garage around it.
    GameObject* body = engine.world().findWithTag("body");
    ASSERT_NE(body, nullptr);
    const Vec3 at = Camera::main()->worldToScreenPoint(body->transform.position() + Vec3(0, 5, 0), Vec2(pic.w, pic.h));
    ASSERT_GT(at.z, 0.f) << "the car is in front of the eye";
    const int cx = static_cast<int>(at.x), cy = pic.h - 1 - static_cast<int>(at.y);
    ASSERT_TRUE(cx > pic.w / 4 && cx < pic.w * 3 / 4 && cy > pic.h / 4 && cy < pic.h * 3 / 4) << cx << " " << cy;
    const Vec3 car = pic.mean(cx - 20, cy - 10, cx + 20, cy + 10);
    const Vec3 wall = pic.mean(0, 0, pic.w, pic.h / 10);
    EXPECT_GT(glm::length(car - wall), 0.1f) << "car " << car.x << " " << car.y << " " << car.z;
}

}  // namespace
}  // namespace dravio::test
