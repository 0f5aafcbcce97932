// The frame's last pass: which way the 3D picture reaches the window at each quality level and
// render scale, the sizes and viewports of a scaled picture, and, in a real GL window, edges
// smoothed on the high level while the HUD stays sharp, a scaled picture stretched over the
// whole window (also after a resize, with an inset camera and a mirror picture in it).
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <limits>

#include "../../param_names.hpp"
#include "../../platform/log_capture.hpp"
#include "../../platform/temp_dir.hpp"
#include "../engine_fixture.hpp"
#include "engine/automation/paths.hpp"
#include "engine/backends/gl/gl_post_process.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/backends/sdl_window/sdl_window.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/graphics_quality.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "picture_window.hpp"

namespace glm {
// Colours read back print as colours in a failure.
inline void PrintTo(const ivec3& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ", " << c.z << ")"; }
}  // namespace glm

namespace dravio::test {
namespace {

using gl::AntiAliasing;
using gl::FinalPass;
using gl::PictureSize;

struct PassCase {
    const char* name;
    int quality;
    float scale;
    AntiAliasing aa;
    bool software;
    int samples;
    FinalPass want;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class FinalPassChoice : public ::testing::TestWithParam<PassCase> {};

TEST_P(FinalPassChoice, FollowsTheQualityTheScaleAndTheDriver) {
    const PassCase& c = GetParam();
    EXPECT_EQ(gl::chooseFinalPass(c.quality, c.scale, c.aa, c.software, c.samples), c.want)
        << "got " << gl::finalPassName(gl::chooseFinalPass(c.quality, c.scale, c.aa, c.software, c.samples));
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
INSTANTIATE_TEST_SUITE_P(
    Cases, FinalPassChoice,
    ::testing::Values(
        // The low level at full size draws straight into the window, as it always did.
        PassCase{"low_software", 0, 1.f, AntiAliasing::ByDriver, true, 0, FinalPass::Direct},
        PassCase{"low_gpu", 0, 1.f, AntiAliasing::ByDriver, false, 4, FinalPass::Direct},
        PassCase{"low_forced_multisample", 0, 1.f, AntiAliasing::Multisample, false, 4, FinalPass::Direct},
        PassCase{"low_scaled", 0, 0.5f, AntiAliasing::ByDriver, true, 0, FinalPass::Copy},
        PassCase{"low_not_a_number", 0, kNaN, AntiAliasing::ByDriver, true, 0, FinalPass::Direct},
        PassCase{"high_software", 1, 1.f, AntiAliasing::ByDriver, true, 4, FinalPass::EdgeBlend},
        PassCase{"high_software_scaled", 1, 0.5f, AntiAliasing::ByDriver, true, 0, FinalPass::Fxaa},
        PassCase{"high_gpu", 1, 1.f, AntiAliasing::ByDriver, false, 4, FinalPass::Multisample},
        PassCase{"high_gpu_no_samples", 1, 1.f, AntiAliasing::ByDriver, false, 0, FinalPass::Fxaa},
        PassCase{"high_gpu_scaled", 1, 0.75f, AntiAliasing::ByDriver, false, 4, FinalPass::Multisample},
        PassCase{"high_off", 1, 1.f, AntiAliasing::Off, true, 0, FinalPass::Direct},
        PassCase{"high_off_scaled", 1, 1.5f, AntiAliasing::Off, false, 4, FinalPass::Copy},
        PassCase{"high_forced_fxaa_on_gpu", 1, 1.f, AntiAliasing::Fxaa, false, 4, FinalPass::Fxaa},
        PassCase{"high_forced_fxaa_software", 1, 1.f, AntiAliasing::Fxaa, true, 0, FinalPass::Fxaa},
        PassCase{"high_forced_edge_blend_on_gpu", 1, 1.f, AntiAliasing::EdgeBlend, false, 4, FinalPass::EdgeBlend},
        PassCase{"high_forced_multisample_software", 1, 1.f, AntiAliasing::Multisample, true, 0,
                 FinalPass::Multisample}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
    PictureSize window;
    float scale;
    int maxSide;
    PictureSize want;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.window.w << " x " << c.window.h << " at " << c.scale << " (limit " << c.maxSide << ")";
}

class ScenePictureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ScenePictureSize, ScalesEachSideWithinTheDriversLimits) {
    const SizeCase& c = GetParam();
    const PictureSize got = gl::scenePictureSize(c.window, c.scale, c.maxSide);
    EXPECT_EQ(got.w, c.want.w);
    EXPECT_EQ(got.h, c.want.h);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScenePictureSize,
                         ::testing::Values(SizeCase{{1280, 720}, 1.f, 16384, {1280, 720}},
                                           SizeCase{{1280, 720}, 0.5f, 16384, {640, 360}},
                                           SizeCase{{1279, 719}, 0.5f, 16384, {640, 360}},   // odd sides round
                                           SizeCase{{720, 1280}, 0.75f, 16384, {540, 960}},  // portrait
                                           SizeCase{{1920, 1080}, 2.f, 2048, {2048, 2048}},  // the driver's limit
                                           SizeCase{{1280, 720}, 0.f, 16384, {320, 180}},    // the lowest scale
                                           SizeCase{{1280, 720}, 9.f, 16384, {2560, 1440}},  // the highest
                                           SizeCase{{1280, 720}, kNaN, 16384, {1280, 720}},
                                           SizeCase{{0, 3}, 0.25f, 16384, {1, 1}}),
                         PrintedName());  // never empty

// Cameras that split the window between them still tile the smaller picture exactly: every
// pixel of it belongs to one view, none to two, at odd sizes where rounding the sizes would not.
TEST(SceneViewport, ViewsSideBySideStillMeetWithoutGapsOrOverlaps) {
    const PictureSize window{1279, 717};
    for (float scale : {0.5f, 0.37f, 0.75f, 1.33f}) {
        const PictureSize scene = gl::scenePictureSize(window, scale, 16384);
        // Three columns of uneven width over two uneven rows, as Camera rects would give them.
        const int xs[] = {0, 333, 854, window.w}, ys[] = {0, 401, window.h};
        std::vector<int> owners(static_cast<size_t>(scene.w) * scene.h, 0);
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 2; ++r) {
                const int vp[4] = {xs[c], ys[r], xs[c + 1] - xs[c], ys[r + 1] - ys[r]};
                const auto s = gl::sceneViewport(vp, window, scene);
                for (int y = s[1]; y < s[1] + s[3]; ++y)
                    for (int x = s[0]; x < s[0] + s[2]; ++x) {
                        ASSERT_TRUE(x >= 0 && x < scene.w && y >= 0 && y < scene.h) << "scale " << scale;
                        ++owners[static_cast<size_t>(y) * scene.w + x];
                    }
            }
        for (size_t i = 0; i < owners.size(); ++i)
            ASSERT_EQ(owners[i], 1) << "scale " << scale << ", pixel " << i % scene.w << ", " << i / scene.w;
    }
    // The picture of the window's own size leaves a viewport as it is; a view a pixel or two
    // wide keeps a pixel rather than vanishing.
    const int inset[4] = {7, 5, 101, 33};
    EXPECT_EQ(gl::sceneViewport(inset, window, window), (std::array<int, 4>{7, 5, 101, 33}));
    const int sliver[4] = {10, 10, 1, 1};
    const auto s = gl::sceneViewport(sliver, window, gl::scenePictureSize(window, 0.25f, 16384));
    EXPECT_EQ(s[2], 1);
    EXPECT_EQ(s[3], 1);
}

// The render scale is reached by scripts as GraphicsQuality.renderScale, within its range.
class RenderScaleSetting : public EngineTest {};

TEST_F(RenderScaleSetting, RenderScaleKeepsToItsRangeAndRefusesWhatIsNotANumber) {
    struct Restore {
        ~Restore() { GraphicsQuality::setRenderScale(1.f); }
    } restore;
    GraphicsQuality::setRenderScale(0.6f);
    EXPECT_FLOAT_EQ(GraphicsQuality::renderScale(), 0.6f);
    GraphicsQuality::setRenderScale(0.01f);
    EXPECT_FLOAT_EQ(GraphicsQuality::renderScale(), GraphicsQuality::kMinRenderScale);
    GraphicsQuality::setRenderScale(40.f);
    EXPECT_FLOAT_EQ(GraphicsQuality::renderScale(), GraphicsQuality::kMaxRenderScale);
    {
        dravio::testing::LogCapture log;
        GraphicsQuality::setRenderScale(kNaN);
        EXPECT_FLOAT_EQ(GraphicsQuality::renderScale(), GraphicsQuality::kMaxRenderScale) << "kept";
        EXPECT_FALSE(log.lines().empty()) << "and said why";
    }
    std::string error;
    EXPECT_TRUE(automation::writePath("GraphicsQuality.renderScale", Json(0.5), error)) << error;
    EXPECT_FLOAT_EQ(GraphicsQuality::renderScale(), 0.5f);
    EXPECT_FALSE(automation::writePath("GraphicsQuality.renderScale", Json(3.0), error));
    EXPECT_FALSE(automation::writePath("GraphicsQuality.renderScale", Json("half"), error));
    EXPECT_FLOAT_EQ(GraphicsQuality::renderScale(), 0.5f);
    EXPECT_EQ(automation::readPath("GraphicsQuality.renderScale", error), Json(0.5f));
}

// ---- In a real GL window ----

constexpr int kW = 480, kH = 270;

using dravio::testing::Picture;

bool grey(glm::ivec3 c, int lo, int hi) {
    for (int i = 0; i < 3; ++i)
        if (c[i] < lo || c[i] > hi) return false;
    return true;
}

class FinalPassPicture : public EngineTest {
protected:
    void SetUp() override {
        auto backend = dravio::testing::hiddenPictureWindow(kW, kH);
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context can be created here (see the log)";
        EngineOptions o = options();
        o.render = std::move(backend);
        boot(std::move(o));
        renderer = engine->system<RenderSystem>();
        gl = dynamic_cast<GlBackend*>(&renderer->backend());
        ASSERT_NE(gl, nullptr);
    }
    void TearDown() override {
        GraphicsQuality::setLevel(GraphicsQuality::kHighest);
        GraphicsQuality::setRenderScale(1.f);
        GraphicsQuality::setAntiAliasing(true);
        EngineTest::TearDown();
    }
    Camera* addEye(Color clear) {
        GameObject* eye = w().create("Eye");
        eye->tag = "MainCamera";
        auto* cam = eye->addComponent<Camera>();
        cam->clearColor = clear;
        return cam;
    }
    MeshRenderer* addBlock(const char* name, Vec3 pos, Vec3 scale, Color color, float rollDeg = 0.f) {
        GameObject* go = w().create(name);
        go->transform.setPosition(pos);
        go->transform.setLocalScale(scale);
        go->transform.setEulerAngles(Vec3(0, 0, rollDeg));
        auto* r = go->addComponent<MeshRenderer>();
        r->material().lit = false;
        r->material().color = color;
        return r;
    }
    // The UI toolkit fills the list during the frame; a tiny stand-in does it here.
    void setUi(std::vector<UiDrawCmd> cmds) {
        struct UiFiller : EngineSystem {
            RenderSystem* r = nullptr;
            std::vector<UiDrawCmd> cmds;
            void afterRoutines() override { r->uiDrawList().cmds = cmds; }
        };
        if (!filler_) {
            filler_ = &engine->install<UiFiller>(SystemOrder::kUi);
            static_cast<UiFiller*>(filler_)->r = renderer;
        }
        static_cast<UiFiller*>(filler_)->cmds = std::move(cmds);
    }
    Picture shoot(const std::string& name) {
        const std::string path = (dravio::testing::processTempDir() / ("dravio_final_" + name + ".png")).string();
        return dravio::testing::shootPicture(*engine, *renderer, path);
    }
    RenderSystem* renderer = nullptr;
    GlBackend* gl = nullptr;
    EngineSystem* filler_ = nullptr;
};

struct EdgeCase {
    const char* name;
    int quality;
    AntiAliasing aa;
    FinalPass want;
    bool smooth;
    bool setting = true;  // GraphicsQuality.antiAliasing
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class FinalPassEdges : public FinalPassPicture, public ::testing::WithParamInterface<EdgeCase> {};

// A white block turned about the view axis on black: its slanted edge is a staircase of pure
// white and black pixels unless the edges are smoothed, which leaves greys along it. The HUD, a
// turned square and a label over the black part, is drawn after the smoothing: pixel for pixel
// what the unsmoothed frame shows, its square's slanted edges as hard as they are drawn.
TEST_P(FinalPassEdges, SmoothedEdgesHaveGreysAndTheHudStaysSharp) {
    const EdgeCase& c = GetParam();
    addEye(Color(0, 0, 0));
    addBlock("Slab", Vec3(-4.f, 0, 10), Vec3(8.f, 16.f, 1.f), Color(1, 1, 1), 25.f);
    UiDrawCmd diamond;
    diamond.center = Vec2(400, 70);
    diamond.size = Vec2(60, 60);
    diamond.rotationDeg = 30;
    diamond.color = Vec4(1, 1, 1, 1);
    UiDrawCmd label;
    label.kind = UiDrawCmd::Kind::Text;
    label.text = "88 km/h";
    label.center = Vec2(400, 200);
    label.size = Vec2(140, 40);
    label.fontPx = 26;
    setUi({diamond, label});

    GraphicsQuality::setLevel(GraphicsQuality::kLowest);
    gl->setAntiAliasing(AntiAliasing::ByDriver);
    const Picture plain = shoot(std::string(c.name) + "_plain");
    ASSERT_EQ(gl->finalPass(), FinalPass::Direct);
    GraphicsQuality::setLevel(c.quality);
    GraphicsQuality::setAntiAliasing(c.setting);
    gl->setAntiAliasing(c.aa);
    const Picture pic = shoot(c.name);
    EXPECT_EQ(gl->finalPass(), c.want) << gl::finalPassName(gl->finalPass());
    ASSERT_EQ(pic.w, kW);
    ASSERT_EQ(pic.h, kH);

    // The slab's right edge runs through the left part of the window.
    int greys = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < 330; ++x)
            if (grey(pic.at(x, y), 24, 231)) ++greys;
    if (c.smooth)
        EXPECT_GT(greys, kH / 2) << "greys along the slanted edge";
    else
        EXPECT_EQ(greys, 0) << "a hard edge, white or black";
    EXPECT_TRUE(grey(pic.at(40, kH / 2), 250, 255)) << "the slab's inside stays white";
    EXPECT_TRUE(grey(pic.at(320, 20), 0, 4)) << "and the black beside it black";

    int hudGreys = 0, hudDiffers = 0;
    for (int y = 30; y < 230; ++y)
        for (int x = 340; x < kW; ++x) {
            if (pic.at(x, y) != plain.at(x, y)) ++hudDiffers;
            if (y < 110 && grey(pic.at(x, y), 24, 231)) ++hudGreys;
        }
    EXPECT_EQ(hudDiffers, 0) << "the HUD is drawn after the last pass, not through it";
    EXPECT_EQ(hudGreys, 0) << "the turned square's edges stay hard";
    EXPECT_TRUE(grey(pic.at(400, 70), 250, 255)) << "and the screenshot holds the HUD";
    EXPECT_EQ(renderer->drawCalls(), renderer->lastFrame().plannedDrawCalls());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FinalPassEdges,
    ::testing::Values(EdgeCase{"low", GraphicsQuality::kLowest, AntiAliasing::ByDriver, FinalPass::Direct, false},
                      EdgeCase{"high_by_driver", GraphicsQuality::kHighest, AntiAliasing::ByDriver,
                               FinalPass::EdgeBlend, true},
                      EdgeCase{"high_fxaa", GraphicsQuality::kHighest, AntiAliasing::Fxaa, FinalPass::Fxaa, true},
                      EdgeCase{"high_multisample", GraphicsQuality::kHighest, AntiAliasing::Multisample,
                               FinalPass::Multisample, true},
                      EdgeCase{"high_off", GraphicsQuality::kHighest, AntiAliasing::Off, FinalPass::Direct, false},
                      EdgeCase{"high_turned_off_by_the_setting", GraphicsQuality::kHighest, AntiAliasing::ByDriver,
                               FinalPass::Direct, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// At half scale the views draw into a picture a quarter the size and it is stretched over the
// whole window: the objects where they belong, an inset camera in its corner, a mirror
// picture on a block, the HUD at the window's own sharpness; after a resize to odd sides too.
TEST_F(FinalPassPicture, AScaledPictureFillsTheWholeWindowUnderASharpHud) {
    Camera* eye = addEye(Color(0, 0.5f, 0));
    addBlock("Red", Vec3(0, 0, 10), Vec3(2.f), Color(1, 0, 0));
    // The mirror picture: a camera seeing nothing but its blue clear colour, shown on a block.
    dravio::testing::addClearPictureCamera(w(), "rt/test_mirror", 32, Color(0, 0, 1));
    addBlock("Mirror", Vec3(-4, 0, 10), Vec3(2.f), Color(1, 1, 1))->material().texture = "rt/test_mirror";
    // An inset camera in the top right quarter, seeing only its grey clear colour.
    GameObject* inset = w().create("Inset");
    auto* small = inset->addComponent<Camera>();
    small->rect = Vec4(0.75f, 0.75f, 0.25f, 0.25f);
    small->depth = 1;
    small->farClip = 0.5f;
    small->clearColor = Color(0.5f, 0.5f, 0.5f);
    UiDrawCmd line;  // one pixel wide, on pixel column 100
    line.center = Vec2(100.5f, 60);
    line.size = Vec2(1, 80);
    line.color = Vec4(1, 1, 1, 1);
    setUi({line});

    GraphicsQuality::setLevel(GraphicsQuality::kLowest);
    GraphicsQuality::setRenderScale(0.5f);
    auto check = [&](const Picture& p, const char* when) {
        SCOPED_TRACE(when);
        const PictureSize scene = gl->sceneSize();
        EXPECT_EQ(scene, gl::scenePictureSize({p.w, p.h}, 0.5f, 1 << 14));
        auto onScreen = [&](const char* o) {
            const Vec3 s = eye->worldToScreenPoint(w().find(o)->transform.position(),
                                                   Vec2(static_cast<float>(p.w), static_cast<float>(p.h)));
            return p.at(static_cast<int>(s.x), static_cast<int>(s.y));
        };
        EXPECT_EQ(onScreen("Red"), glm::ivec3(255, 0, 0)) << "the block where it stands";
        EXPECT_EQ(onScreen("Mirror"), glm::ivec3(0, 0, 255)) << "the mirror picture on its block";
        EXPECT_EQ(p.at(p.w - 1, p.h - 1), glm::ivec3(128, 128, 128)) << "the inset reaches the window's corner";
        EXPECT_EQ(p.at(p.w * 3 / 4 + 3, p.h * 3 / 4 + 3), glm::ivec3(128, 128, 128));
        EXPECT_EQ(p.at(p.w * 3 / 4 - 3, p.h * 3 / 4 - 3), glm::ivec3(0, 128, 0)) << "and stops at its edge";
        EXPECT_EQ(p.at(0, 0), glm::ivec3(0, 128, 0)) << "the main camera's picture reaches the other corner";
        EXPECT_EQ(p.at(100, 60), glm::ivec3(255, 255, 255)) << "the HUD line";
        EXPECT_EQ(p.at(99, 60), glm::ivec3(0, 128, 0)) << "one window pixel wide, not stretched";
        EXPECT_EQ(p.at(101, 60), glm::ivec3(0, 128, 0));
        EXPECT_EQ(renderer->drawCalls(), renderer->lastFrame().plannedDrawCalls());
    };
    const Picture half = shoot("half");
    EXPECT_EQ(gl->finalPass(), FinalPass::Copy);
    EXPECT_EQ(gl->sceneSize(), (PictureSize{kW / 2, kH / 2}));
    ASSERT_EQ(half.w, kW);
    ASSERT_EQ(half.h, kH);
    check(half, "half scale");
    EXPECT_EQ(gl->clears(), 3) << "one per camera, the mirror's included, none for the window";

    SDL_SetWindowSize(dynamic_cast<SdlWindow&>(gl->window()).sdlWindow(), 401, 203);
    const Picture resized = shoot("half_resized");
    ASSERT_EQ(resized.w, 401);
    ASSERT_EQ(resized.h, 203);
    EXPECT_EQ(gl->sceneSize(), (PictureSize{201, 102}));
    check(resized, "resized");

    // The high level smooths the scaled picture on its way up; scale 1 on the low level is
    // straight into the window again.
    GraphicsQuality::setLevel(GraphicsQuality::kHighest);
    check(shoot("half_high"), "high");
    EXPECT_EQ(gl->finalPass(), FinalPass::Fxaa);
    GraphicsQuality::setLevel(GraphicsQuality::kLowest);
    GraphicsQuality::setRenderScale(1.f);
    shoot("full");
    EXPECT_EQ(gl->finalPass(), FinalPass::Direct);
    EXPECT_EQ(gl->sceneSize(), (PictureSize{401, 203}));
}

}  // namespace
}  // namespace dravio::test
