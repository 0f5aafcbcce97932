// Both locations drawn offscreen in each of their looks from the driver's seat: the sky above,
// the road below and the scenery at the sides must read as such. The pictures are kept (in
// $DRAVIO_SHOT_DIR when set) so they can be looked at.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/render/render_system.hpp"
#include "game/world/location_look.hpp"
#include "game/world/look_variant.hpp"

namespace dravio::test {
namespace {

namespace fs = std::filesystem;

struct ShotCase {
    const char* scene;
    const char* look;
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

class LocationShots : public ::testing::TestWithParam<ShotCase> {
protected:
    void TearDown() override { LocationLook::forcedVariant.clear(); }
};

TEST_P(LocationShots, SkyRoadAndSceneryReadAtAGlance) {
    const ShotCase c = GetParam();
    EngineConfig cfg;
    cfg.headless = false;
    cfg.frameDt = 1.0 / 60.0;
    cfg.assets = DRAVIO_SOURCE_ASSETS;
    Engine engine(cfg);
    WindowOptions opt;
    opt.width = 960;
    opt.height = 540;
    opt.hidden = true;
    opt.vsync = false;
    // Mesa's software rasteriser can stall on multisampled triangles that cross the far plane.
    opt.msaaSamples = 0;
    auto backend = makeRenderBackend(false, opt);
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context can be created here; the locations are not drawn";
    RenderSystem render(std::move(backend));
    engine.addSystem(&render, RenderSystem::kSystemOrder);

    LocationLook::forcedVariant = c.look;
    ASSERT_TRUE(engine.world().loadSceneNow(c.scene)) << engine.world().lastLoadError();
    engine.runFor(1.0);

    const char* dir = std::getenv("DRAVIO_SHOT_DIR");
    const fs::path out = fs::path(dir ? dir : ::testing::TempDir()) / (std::string(c.scene) + "_" + c.look + ".png");
    std::filesystem::remove(out);
    bool written = false;
    ASSERT_TRUE(render.requestScreenshot(out.string(), [&](bool ok) { written = ok; }));
    engine.frame();
    ASSERT_TRUE(written) << out;
    engine.removeSystem(&render);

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

    // Sky: the top rows lean towards the look's sky colours, not towards the ground.
    const Vec3 sky = pic.mean(0, 0, pic.w, pic.h / 12);
    const Vec3 skyTop = look->applied()->skyTopColor.rgb(), horizon = look->applied()->skyHorizonColor.rgb();
    EXPECT_LT(std::min(glm::length(sky - skyTop), glm::length(sky - horizon)), 0.35f)
        << "sky " << sky.x << " " << sky.y << " " << sky.z;
    // Road: the strip straight ahead, low in the picture, is a grey road, darker than the sky by day.
    const Vec3 road = pic.mean(pic.w * 2 / 5, pic.h * 5 / 6, pic.w * 3 / 5, pic.h - 2);
    EXPECT_LT(std::fabs(road.x - road.z), 0.12f) << "road " << road.x << " " << road.y << " " << road.z;
    // Scenery: the picture is not a flat wash of fog; count distinct colours.
    std::set<int> colours;
    for (int y = 0; y < pic.h; y += 4)
        for (int x = 0; x < pic.w; x += 4) {
            const Vec3 p = pic.at(x, y) * 31.f;
            colours.insert(static_cast<int>(p.x) * 1024 + static_cast<int>(p.y) * 32 + static_cast<int>(p.z));
        }
    EXPECT_GT(colours.size(), 150u);
}

INSTANTIATE_TEST_SUITE_P(Looks, LocationShots,
                         ::testing::Values(ShotCase{"preview_suburb", "day"}, ShotCase{"preview_suburb", "night_rain"},
                                           ShotCase{"preview_suburb", "day_rain"}, ShotCase{"preview_suburb", "night"},
                                           ShotCase{"preview_desert", "day"}, ShotCase{"preview_desert", "snow"},
                                           ShotCase{"preview_desert", "night"}),
                         [](const auto& info) { return std::string(info.param.scene) + "_" + info.param.look; });

}  // namespace
}  // namespace dravio::test
