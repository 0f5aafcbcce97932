// The GL window's picture, drawn offscreen and read back from the screenshot it writes: the
// right colours where the objects stand, blending, texture orientation, lighting, fog, sky, the
// UI on top, and the same draws as planned.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "../../platform/temp_dir.hpp"
#include "../engine_fixture.hpp"
#include "engine/automation/paths.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/backends/sdl_window/sdl_window.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/graphics_quality.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_stats.hpp"
#include "engine/render/render_system.hpp"
#include "picture_window.hpp"

namespace dravio::test {
namespace {

constexpr int kW = 480, kH = 270;

using Image = dravio::testing::Picture;

::testing::AssertionResult near(glm::ivec3 got, glm::ivec3 want, int tol = 12) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tol)
            return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
                                                 << want.x << ", " << want.y << ", " << want.z << ")";
    return ::testing::AssertionSuccess();
}

class GlRender : public EngineTest {
protected:
    void SetUp() override {
        auto backend = dravio::testing::hiddenPictureWindow(kW, kH);
        if (!backend)
            GTEST_SKIP() << "no OpenGL 3.3 context can be created here (see the log); the GL picture is not checked";
        // Exact colours at the sample points: no edge smoothing either (final_pass_test.cpp
        // checks that on its own pictures).
        if (auto* gl = dynamic_cast<GlBackend*>(backend.get())) gl->setAntiAliasing(gl::AntiAliasing::Off);
        EngineOptions o = options();
        o.render = std::move(backend);
        boot(std::move(o));
        renderer = engine->system<RenderSystem>();
    }
    // Renders one frame and reads its screenshot back.
    Image shoot(const std::string& name) {
        const std::string path = (dravio::testing::processTempDir() / ("dravio_" + name + ".png")).string();
        Image img = dravio::testing::shootPicture(*engine, *renderer, path);
        lastShot = path;
        return img;
    }
    Vec3 onScreen(const char* object, Vec3 offset = Vec3(0.f)) {
        return Camera::main()->worldToScreenPoint(w().find(object)->transform.position() + offset,
                                                  Vec2(static_cast<float>(kW), static_cast<float>(kH)));
    }
    // A camera looking at nothing, its clear colour dark green.
    void addEye() {
        GameObject* eye = w().create("Eye");
        eye->tag = "MainCamera";
        eye->addComponent<Camera>()->clearColor = Color(0, 0.5f, 0);
    }
    RenderSystem* renderer = nullptr;
    std::string lastShot;
};

TEST_F(GlRender, ProbeSceneShowsEachObjectInItsColour) {
    ASSERT_TRUE(w().loadSceneNow("render_probe")) << w().lastLoadError();
    UiDrawCmd box;
    box.center = Vec2(30, 30);
    box.size = Vec2(30, 30);
    box.color = Vec4(1, 1, 0, 1);
    UiDrawCmd label;
    label.kind = UiDrawCmd::Kind::Text;
    label.text = "888";
    label.center = Vec2(280, 30);
    label.size = Vec2(60, 30);
    label.fontPx = 28;
    label.bold = true;
    // The UI toolkit fills the list during the frame; a tiny component-free stand-in does it here.
    struct UiFiller : EngineSystem {
        RenderSystem* r;
        std::vector<UiDrawCmd> cmds;
        void afterRoutines() override { r->uiDrawList().cmds = cmds; }
    };
    UiFiller& filler = engine->install<UiFiller>(SystemOrder::kUi);
    filler.r = renderer;
    filler.cmds = {box, label};
    const Image img = shoot("probe");
    engine->uninstall<UiFiller>();
    ASSERT_EQ(img.w, kW);
    ASSERT_EQ(img.h, kH);

    EXPECT_TRUE(near(img.at(onScreen("RedBlock", Vec3(0, 0.6f, 0))), {255, 0, 0}));
    EXPECT_TRUE(near(img.at(onScreen("GreenBlock")), {0, 255, 0}));
    EXPECT_TRUE(near(img.at(onScreen("Glass")), {128, 0, 128}, 16)) << "half see-through blue over the red block";
    EXPECT_TRUE(near(img.at(onScreen("Checker", Vec3(0, 0.3f, 0))), {255, 255, 0})) << "the image's top half up";
    EXPECT_TRUE(near(img.at(onScreen("Checker", Vec3(0, -0.3f, 0))), {0, 255, 255}));

    // The sun comes from the upper left behind the camera: the ball's left is the bright side.
    const glm::ivec3 left = img.at(onScreen("LitBall", Vec3(-0.6f, 0.2f, -0.5f)));
    const glm::ivec3 right = img.at(onScreen("LitBall", Vec3(0.6f, -0.2f, -0.5f)));
    EXPECT_GT(left.x, right.x + 40) << "lit side " << left.x << ", shaded side " << right.x;
    EXPECT_GT(right.x, 40) << "ambient light keeps the shaded side from black";

    // Sky: deep blue overhead, lighter at the horizon.
    const glm::ivec3 top = img.at(kW / 2, kH - 2);
    EXPECT_GT(top.z, top.x + 60);
    const glm::ivec3 horizon = img.at(onScreen("Eye", Vec3(-170, 2, 189)));
    EXPECT_GT(horizon.x, top.x + 40);

    EXPECT_TRUE(near(img.at(30, 30), {255, 255, 0})) << "UI quad drawn last, in pixels from the bottom-left";
    int inked = 0;
    for (int y = 18; y < 42; ++y)
        for (int x = 252; x < 308; ++x)
            if (img.at(x, y).x > 230 && img.at(x, y).y > 230 && img.at(x, y).z > 230) ++inked;
    EXPECT_GT(inked, 60) << "the label's glyphs are drawn in white";
    EXPECT_LT(inked, 56 * 24 / 2) << "and they are glyphs, not a filled box";

    EXPECT_EQ(renderer->drawCalls(), renderer->lastFrame().plannedDrawCalls());
    RecordProperty("screenshot", lastShot);
}

TEST_F(GlRender, FogHidesFarThingsAndParticlesShow) {
    GameObject* eye = w().create("Eye");
    eye->tag = "MainCamera";
    auto* cam = eye->addComponent<Camera>();
    cam->clearColor = Color(0, 0, 0);
    cam->fogEnabled = true;
    cam->fogColor = Color(0.5f, 0.6f, 0.7f);
    cam->fogStart = 20;
    cam->fogEnd = 60;
    cam->farClip = 500;
    auto block = [&](const char* n, Vec3 p, float s) {
        GameObject* go = w().create(n);
        go->transform.setPosition(p);
        go->transform.setLocalScale(Vec3(s));
        auto* r = go->addComponent<MeshRenderer>();
        r->material().lit = false;
        r->material().color = Color(1, 1, 1);
    };
    block("Near", Vec3(-3, 0, 10), 2);
    block("Far", Vec3(30, 0, 200), 40);
    GameObject* smoke = w().create("Smoke");
    smoke->transform.setPosition(Vec3(3, 0, 10));
    auto* ps = smoke->addComponent<ParticleSystem>();
    ps->speed = 0;
    ps->size = 2;
    ps->startColor = ps->endColor = Color(1, 0, 0, 1);
    ps->emit(1);

    const Image img = shoot("fog");
    EXPECT_TRUE(near(img.at(onScreen("Near")), {255, 255, 255}));
    EXPECT_TRUE(near(img.at(onScreen("Far")), {128, 153, 178}, 6)) << "past the fog's end only fog is seen";
    EXPECT_TRUE(near(img.at(onScreen("Smoke")), {255, 0, 0}, 20)) << "the particle's solid centre";
    EXPECT_TRUE(near(img.at(onScreen("Smoke", Vec3(0, 1.5f, 0))), {0, 0, 0}, 4)) << "a round dot, not a square";
    EXPECT_EQ(renderer->drawCalls(), renderer->lastFrame().plannedDrawCalls());
}

// Round sprites come out the same wherever they are: far ones tiny, near ones bigger than the
// driver's largest point, and one whose centre lies off the picture's edge.
struct SpriteCase {
    const char* name;
    float size, depth;  // world units; in front of the eye
    float screenX;      // where its centre lands, in sprite diameters from the left edge
};

class GlSprites : public GlRender, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(GlSprites, RoundSpritesKeepTheirShapeAndColour) {
    const SpriteCase c = GetParam();
    GameObject* eye = w().create("Eye");
    eye->tag = "MainCamera";
    auto* cam = eye->addComponent<Camera>();
    cam->clearColor = Color(0, 0, 0);
    cam->nearClip = 0.1f;
    // Where on the screen a point at `depth` lands, to place the sprite by pixels.
    const float aspect = static_cast<float>(kW) / kH;
    const float halfWidth = c.depth * std::tan(glm::radians(cam->verticalFieldOfView(aspect)) * 0.5f) * aspect;
    const float pxPerUnit = kW * 0.5f / halfWidth;
    const float diameterPx = c.size * pxPerUnit;
    const float x = (c.screenX * diameterPx - kW * 0.5f) / pxPerUnit;
    GameObject* go = w().create("Sprite");
    go->transform.setPosition(Vec3(x, 0, c.depth));
    auto* ps = go->addComponent<ParticleSystem>();
    ps->speed = 0;
    ps->size = ps->sizeEnd = c.size;
    ps->startColor = ps->endColor = Color(1, 0, 0, 1);
    ps->emit(1);

    const Image img = shoot(std::string("sprite_") + c.name);
    const Vec3 centre = onScreen("Sprite");
    ASSERT_EQ(renderer->lastFrame().views.at(0).particles.size(), 1u) << "the sprite is in sight";
    // Brightness falls off as 1 - r^2 from the centre to the rim.
    auto red = [&](float dx, float dy) {
        return img.at(Vec3(centre.x + dx * diameterPx, centre.y + dy * diameterPx, 0)).x;
    };
    const bool centreShows = centre.x >= 0;
    if (centreShows) {
        EXPECT_GT(red(0, 0), 235) << "solid centre";
        EXPECT_NEAR(red(0, -0.25f), 191, 16);
    }
    EXPECT_NEAR(red(0.25f, 0), 191, 16) << "half way to the rim: r = 0.5";
    EXPECT_LT(red(0.42f, 0.42f), 4) << "a round dot, not a square";
    EXPECT_LT(red(0.6f, 0), 4) << "nothing past the rim";
}

INSTANTIATE_TEST_SUITE_P(Sizes, GlSprites,
                         ::testing::Values(SpriteCase{"mid", 2.f, 10.f, 2.f}, SpriteCase{"near", 1.f, 0.8f, 0.5f},
                                           SpriteCase{"small", 0.5f, 12.f, 8.f},
                                           SpriteCase{"off_the_edge", 2.f, 10.f, -0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlRender, WindowEventsResizeThePictureAndTheInputAndF11TogglesFullscreen) {
    addEye();
    auto* gl = dynamic_cast<GlBackend*>(&renderer->backend());
    ASSERT_NE(gl, nullptr);
    auto* window = dynamic_cast<SdlWindow*>(&gl->window());
    ASSERT_NE(window, nullptr);
    int seen = 0;
    window->setEventHook([&seen](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT) ++seen;
    });
    SDL_Event ping{};
    ping.type = SDL_USEREVENT;
    SDL_PushEvent(&ping);
    SDL_SetWindowSize(window->sdlWindow(), 400, 200);
    const Image img = shoot("resized");
    EXPECT_EQ(seen, 1) << "the app's hook sees the window's events";
    EXPECT_EQ(img.w, 400);
    EXPECT_EQ(img.h, 200);
    EXPECT_EQ(renderer->lastFrame().width, 400);
    EXPECT_EQ(Input::screenWidth(), 400);
    EXPECT_EQ(Input::screenHeight(), 200);
    EXPECT_TRUE(near(img.at(399, 199), {0, 128, 0})) << "the whole new picture is drawn";

    // F11 switches to fullscreen and back.
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    const bool before = window->fullscreen();
    SDL_PushEvent(&f11);
    engine->frame();
    EXPECT_NE(window->fullscreen(), before);
    SDL_PushEvent(&f11);
    engine->frame();
    EXPECT_EQ(window->fullscreen(), before);
}

// A buffer refilled while draws still read from it makes the driver wait for them; each
// stream (instances, particles, UI vertices) goes up once a frame, and a full-screen camera
// clears the screen once. Two cameras, two particle systems and several UI batches here, so
// that a per-view, per-system or per-batch upload shows.
TEST_F(GlRender, AFrameFillsEachBufferOnceAndClearsOncePerCamera) {
    ASSERT_TRUE(w().loadSceneNow("render_probe")) << w().lastLoadError();
    GameObject* inset = w().create("Inset");
    inset->transform.setPosition(w().find("Eye")->transform.position());
    auto* small = inset->addComponent<Camera>();
    small->rect = Vec4(0.75f, 0.75f, 0.25f, 0.25f);
    small->depth = 1;
    small->farClip = 0.5f;  // sees nothing but the sky
    for (float x : {-2.f, 2.f}) {
        GameObject* go = w().create("Smoke");
        go->transform.setPosition(w().find("Eye")->transform.position() + Vec3(x, 0, 8));
        auto* ps = go->addComponent<ParticleSystem>();
        ps->speed = 0;
        ps->size = 1;
        ps->startColor = ps->endColor = Color(1, 0, 0, 1);
        ps->emit(3);
    }
    struct UiFiller : EngineSystem {
        RenderSystem* r;
        std::vector<UiDrawCmd> cmds;
        void afterRoutines() override { r->uiDrawList().cmds = cmds; }
    };
    UiFiller& filler = engine->install<UiFiller>(SystemOrder::kUi);
    filler.r = renderer;
    UiDrawCmd box;
    box.center = Vec2(30, 30);
    box.size = Vec2(30, 30);
    box.color = Vec4(1, 1, 0, 1);
    UiDrawCmd label;
    label.kind = UiDrawCmd::Kind::Text;
    label.text = "42";
    label.center = Vec2(100, 30);
    label.size = Vec2(60, 30);
    label.fontPx = 24;
    UiDrawCmd box2 = box;
    box2.center = Vec2(170, 30);
    box2.texture = "textures/updown";
    filler.cmds = {box, label, box2};
    const Image img = shoot("streams");
    engine->uninstall<UiFiller>();
    auto* gl = dynamic_cast<GlBackend*>(&renderer->backend());
    ASSERT_NE(gl, nullptr);

    ASSERT_EQ(renderer->lastFrame().views.size(), 2u);
    ASSERT_GE(renderer->lastFrame().uiBatches.size(), 3u);
    EXPECT_EQ(gl->instanceUploads(), 1);
    EXPECT_EQ(gl->particleUploads(), 1);
    EXPECT_EQ(gl->uiUploads(), 1);
    EXPECT_EQ(gl->clears(), 2) << "one per camera, none before them";
    EXPECT_EQ(renderer->drawCalls(), renderer->lastFrame().plannedDrawCalls());
    // Drawn from the shared buffers, each part still lands where it belongs.
    EXPECT_TRUE(near(img.at(onScreen("GreenBlock")), {0, 255, 0}));
    EXPECT_TRUE(near(img.at(onScreen("Glass")), {128, 0, 128}, 16));
    EXPECT_TRUE(near(img.at(30, 30), {255, 255, 0}));
    EXPECT_TRUE(near(img.at(onScreen("Smoke")), {255, 0, 0}, 20));
}

// Screenshots written in the background: the frame only reads the pixels, the file follows,
// whole and in order, and each is reported once.
TEST_F(GlRender, BackgroundScreenshotsArriveWholeAfterTheFrame) {
    addEye();
    renderer->setBackgroundScreenshots(true);
    std::vector<std::string> paths;
    int reported = 0, ok = 0;
    for (int i = 0; i < 3; ++i) {
        paths.push_back((dravio::testing::processTempDir() / ("dravio_bg_" + std::to_string(i) + ".png")).string());
        std::filesystem::remove(paths.back());
        ASSERT_TRUE(renderer->requestScreenshot(paths.back(), [&](bool good) {
            ++reported;
            ok += good ? 1 : 0;
        }));
        engine->frame();
    }
    renderer->finishScreenshots();
    EXPECT_EQ(reported, 3);
    EXPECT_EQ(ok, 3);
    for (const std::string& p : paths) {
        int iw = 0, ih = 0, n = 0;
        unsigned char* data = stbi_load(p.c_str(), &iw, &ih, &n, 3);
        ASSERT_NE(data, nullptr) << p;
        EXPECT_EQ(iw, kW);
        EXPECT_EQ(ih, kH);
        EXPECT_TRUE(near({data[0], data[1], data[2]}, {0, 128, 0})) << "the camera's clear colour";
        stbi_image_free(data);
    }
    renderer->finishScreenshots();
    EXPECT_EQ(reported, 3) << "reported once each";
}

// A software rasteriser pays for every shaded pixel: solid things go near to far, batch by
// batch and inside each batch, so that the nearest hide the rest from the shading.
TEST_F(GlRender, SolidInstancesAreDrawnNearToFar) {
    addEye();
    for (float z : {40.f, 10.f, 25.f, 5.f}) {
        GameObject* go = w().create("Block");
        go->transform.setPosition(Vec3(0, 0, z));
        go->addComponent<MeshRenderer>()->material().color = Color(0.5f, 0.5f, 0.5f);
    }
    shoot("near_to_far");
    const auto& opaque = renderer->lastFrame().views.at(0).opaque;
    ASSERT_EQ(opaque.size(), 1u) << "one batch of four";
    std::vector<float> zs;
    for (const MeshInstance& in : opaque[0].instances) zs.push_back(in.model[3].z);
    EXPECT_EQ(zs, (std::vector<float>{5.f, 10.f, 25.f, 40.f}));
}

// The frame's counts: indices and draws always, each kind of view on its own; the pixels shaded
// and written only once asked for, where the driver counts them, and readable by scripts. A
// wall fills both the screen and a 16 x 16 picture, a block in front of it only the screen:
// each pixel is written once, the nearest first.
TEST_F(GlRender, TheDriverCountsWhatEachViewShadesAndWrites) {
    struct CountingOff {
        ~CountingOff() { RenderStats::reset(); }
    } off;
    addEye();
    GameObject* wall = w().create("Wall");
    wall->transform.setPosition(Vec3(0, 0, 10));
    wall->transform.setLocalScale(Vec3(200, 200, 1));
    auto* r = wall->addComponent<MeshRenderer>();
    r->mesh = "quad";
    r->material().lit = false;
    GameObject* block = w().create("Block");
    block->transform.setPosition(Vec3(0, 0, 5));
    block->addComponent<MeshRenderer>()->material().lit = false;
    GameObject* rear = w().create("Rear");
    rear->transform.setPosition(Vec3(0, 0, 7));  // past the block
    auto* cam = rear->addComponent<Camera>();
    cam->targetTexture = "rt/count_test";
    cam->targetWidth = cam->targetHeight = 16;
    auto* gl = dynamic_cast<GlBackend*>(&renderer->backend());
    ASSERT_NE(gl, nullptr);
    const auto indices = [](PrimitiveShape s) { return static_cast<long long>(buildPrimitive(s, 0).indices.size()); };

    engine->frame();
    FrameCounts c = renderer->frameCounts();
    EXPECT_EQ(c.frame, renderer->framesRendered() - 1);
    EXPECT_EQ(c.main.indices, indices(PrimitiveShape::Quad) + indices(PrimitiveShape::Box));
    EXPECT_EQ(c.mirror.indices, indices(PrimitiveShape::Quad));
    EXPECT_EQ(c.main.drawCalls, 2);
    EXPECT_EQ(c.mirror.drawCalls, 1);
    EXPECT_EQ(c.main.shaded, -1) << "not counted unless asked for";
    EXPECT_EQ(c.main.written, -1);
    EXPECT_EQ(c.shadingsPerPixel(), -1.);

    std::string err;
    ASSERT_TRUE(automation::writePath("RenderStats.counting", true, err)) << err;
    for (int i = 0; i < 3; ++i) engine->frame();
    renderer->backend().finish();
    c = renderer->frameCounts();
    EXPECT_EQ(c.frame, renderer->framesRendered() - 1) << "all in once the driver has finished";
    if (gl->countsWritten()) {
        EXPECT_EQ(c.main.written, kW * kH);
        EXPECT_EQ(c.mirror.written, 16 * 16);
    }
    if (gl->countsShading()) {
        // A driver may shade whole blocks of pixels at a time along the edges: a little more.
        EXPECT_GE(c.main.shaded, c.main.written);
        EXPECT_LE(c.main.shaded, c.main.written * 11 / 10);
        EXPECT_GE(c.mirror.shaded, 16 * 16);
        EXPECT_NEAR(c.shadingsPerPixel(), 1.0, 0.1);
        const auto read = automation::readPath("RenderStats.mainShaded", err);
        ASSERT_TRUE(read.has_value()) << err;
        EXPECT_EQ(*read, Json(c.main.shaded));
    }
    RenderStats::setCounting(false);
    engine->frame();
    EXPECT_EQ(renderer->frameCounts().main.shaded, -1);
    EXPECT_EQ(renderer->frameCounts().frame, renderer->framesRendered() - 1);
}

// A mirror's camera draws into one of two pictures while the screen shows the other, finished
// in an earlier frame: the first picture is on the screen at once, each later one from the
// frame after it is drawn, and on the lowest level, drawn every few frames, the last one stays.
TEST_F(GlRender, AMirrorShowsItsLastFinishedPicture) {
    addEye();
    Camera* rear = dravio::testing::addClearPictureCamera(w(), "rt/test_mirror", 16, Color(0, 0, 0));
    rear->lowQualityEvery = 3;
    GameObject* glass = w().create("Glass");
    glass->transform.setPosition(Vec3(0, 0, 10));
    glass->transform.setLocalScale(Vec3(3.f));
    auto* r = glass->addComponent<MeshRenderer>();
    r->material().texture = "rt/test_mirror";
    r->material().lit = false;
    struct Step {
        int quality;
        Color clear;  // the mirror camera's, this frame
        glm::ivec3 shown;
    };
    const std::vector<Step> steps = {
        {GraphicsQuality::kHighest, Color(0, 0, 1), {0, 0, 255}},  // the first picture, at once
        {GraphicsQuality::kHighest, Color(1, 0, 0), {0, 0, 255}},  // red is being drawn
        {GraphicsQuality::kHighest, Color(1, 1, 0), {255, 0, 0}},
        {GraphicsQuality::kHighest, Color(1, 1, 0), {255, 255, 0}},
        // The lowest level draws it in every third frame (the sixth is one) and keeps it between.
        {GraphicsQuality::kLowest, Color(1, 0, 1), {255, 255, 0}},
        {GraphicsQuality::kLowest, Color(1, 0, 1), {255, 255, 0}},
        {GraphicsQuality::kLowest, Color(0, 1, 1), {255, 255, 0}},
        {GraphicsQuality::kLowest, Color(1, 0, 1), {0, 255, 255}},
        {GraphicsQuality::kLowest, Color(1, 0, 1), {0, 255, 255}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        GraphicsQuality::setLevel(steps[i].quality);
        rear->clearColor = steps[i].clear;
        const Image img = shoot("mirror_" + std::to_string(i));
        EXPECT_TRUE(near(img.at(onScreen("Glass")), steps[i].shown)) << "frame " << i;
    }
    GraphicsQuality::setLevel(GraphicsQuality::kHighest);
}

// Textures come with their mipmaps: a surface that repeats its texture far finer than the
// pixels shows the texture's average (not black, as a texture without its levels samples).
TEST_F(GlRender, ATextureRepeatedFinerThanThePixelsShowsItsAverage) {
    addEye();
    GameObject* go = w().create("Tiles");
    go->transform.setPosition(Vec3(0, 0, 20));
    go->transform.setLocalScale(Vec3(6, 6, 1));
    auto* r = go->addComponent<MeshRenderer>();
    r->mesh = "quad";
    r->material().texture = "textures/updown";  // yellow over cyan
    r->material().lit = false;
    r->material().uvScale = Vec2(256, 256);
    const Image img = shoot("fine_tiles");
    EXPECT_TRUE(near(img.at(onScreen("Tiles")), {128, 255, 128}, 10));
}

// The shaders go through only as many lamp slots as the instances of a draw fill: a box lit by
// two lamps still gets both when it shares its draw with unlit boxes, nearer ones first, at
// both quality levels.
TEST_F(GlRender, EveryInstanceOfADrawGetsAllItsLamps) {
    addEye();
    for (float x : {-6.f, 0.f, 6.f}) {
        GameObject* go = w().create(x < 0 ? "Left" : x > 0 ? "Right" : "Middle");
        go->transform.setPosition(Vec3(x, 0, 20));
        go->addComponent<MeshRenderer>()->material().color = Color(1, 1, 1);
    }
    for (const Color& c : {Color(1, 0, 0), Color(0, 1, 0)}) {
        GameObject* lamp = w().create("Lamp");
        lamp->transform.setPosition(Vec3(c == Color(1, 0, 0) ? 5.8f : 6.2f, 0, 18.5f));
        auto* l = lamp->addComponent<Light>();
        l->color = c;
        l->range = 3;
    }
    struct Restore {
        int level = GraphicsQuality::level();
        ~Restore() { GraphicsQuality::setLevel(level); }
    } restore;
    for (int level : {GraphicsQuality::kLowest, GraphicsQuality::kHighest}) {
        GraphicsQuality::setLevel(level);
        const Image img = shoot(std::string("two_lamps_") + GraphicsQuality::name(level));
        const auto& opaque = renderer->lastFrame().views.at(0).opaque;
        ASSERT_EQ(opaque.size(), 1u) << "the three boxes share one draw";
        EXPECT_EQ(opaque[0].instances.at(0).lamps, Vec4(-1.f)) << "the unlit middle box comes first";
        const glm::ivec3 lit = img.at(onScreen("Right", Vec3(0, 0, -0.5f)));
        const glm::ivec3 unlit = img.at(onScreen("Middle", Vec3(0, 0, -0.5f)));
        EXPECT_GT(lit.x, unlit.x + 60) << GraphicsQuality::name(level) << ": the red lamp";
        EXPECT_GT(lit.y, unlit.y + 60) << GraphicsQuality::name(level) << ": the green lamp in the second slot";
        EXPECT_NEAR(lit.z, unlit.z, 4) << "neither lamp is blue";
        EXPECT_TRUE(near(img.at(onScreen("Left", Vec3(0, 0, -0.5f))), unlit, 4)) << "out of both lamps' reach";
    }
}

// A software driver gets the frame in parts, so that its workers fill pixels while the rest is
// still being set up; the parts land in the same picture.
TEST_F(GlRender, ABigFrameReachesASoftwareRasteriserInParts) {
    auto* gl = dynamic_cast<GlBackend*>(&renderer->backend());
    ASSERT_NE(gl, nullptr);
    addEye();
    std::vector<GameObject*> balls;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = w().create("Ball");
        go->transform.setPosition(
            Vec3(static_cast<float>(i % 8) * 1.2f - 4.2f, static_cast<float>(i / 8) * 1.2f - 2.4f, 12.f));
        auto* r = go->addComponent<MeshRenderer>();
        r->mesh = "sphere";
        r->segments = 32;
        r->material().color = Color(0.9f, 0.3f, 0.1f);
        balls.push_back(go);
    }
    const Image many = shoot("handed_over");
    size_t corners = 0;
    for (const MeshBatch& b : renderer->lastFrame().views.at(0).opaque)
        corners += b.instances.size() * buildPrimitive(b.shape, b.segments).indices.size();
    ASSERT_GT(corners, 2 * GlBackend::kHandOverCorners);
    if (!gl->softwareRenderer()) {
        EXPECT_EQ(gl->handOvers(), 0) << "a GPU takes the frame whole";
        return;
    }
    // No part holds more than the budget (whole balls in each, so a little less).
    EXPECT_GE(gl->handOvers(), static_cast<int>(corners / GlBackend::kHandOverCorners));
    EXPECT_LE(gl->handOvers(), static_cast<int>(2 * corners / GlBackend::kHandOverCorners));
    // The same balls in one part: the first one alone is drawn where it was.
    for (size_t i = 1; i < balls.size(); ++i) balls[i]->setActive(false);
    const Image one = shoot("one_part");
    EXPECT_EQ(gl->handOvers(), 0);
    const Vec3 at = onScreen("Ball");
    EXPECT_TRUE(near(one.at(at), many.at(at), 2));
    EXPECT_TRUE(near(many.at(at), {0, 128, 0}, 200)) << "not the clear colour's green";
}

// The low quality level lights the shapes per corner: cheaper, and the picture reads the same.
TEST_F(GlRender, TheLowQualityLevelDrawsTheSamePicture) {
    ASSERT_TRUE(w().loadSceneNow("render_probe")) << w().lastLoadError();
    // A glowing block and a lit sign seen from its back, its front turned to the sun: the low
    // level works their colour out per corner and must keep the glow and the right face.
    auto addLit = [&](const char* name, const char* mesh, Vec3 at, Vec3 turn) {
        GameObject* go = w().create(name);
        go->transform.setPosition(at);
        go->transform.setEulerAngles(turn);
        auto* r = go->addComponent<MeshRenderer>();
        r->mesh = mesh;
        r->material().color = Color(0.3f, 0.3f, 0.3f);
        return r;
    };
    addLit("Glow", "box", Vec3(-2.5f, -1.2f, -3), Vec3(0.f))->material().emission = Vec3(0.6f, 0.f, 0.f);
    addLit("SignBack", "quad", Vec3(2.5f, -1.2f, -3), Vec3(0, 160, 0));
    struct Restore {
        int level = GraphicsQuality::level();
        ~Restore() { GraphicsQuality::setLevel(level); }
    } restore;
    GraphicsQuality::setLevel(GraphicsQuality::kHighest);
    const Image high = shoot("quality_high");
    GraphicsQuality::setLevel(GraphicsQuality::kLowest);
    const Image low = shoot("quality_low");
    EXPECT_EQ(renderer->lastFrame().quality, GraphicsQuality::kLowest);
    for (const char* o : {"GreenBlock", "Checker", "Glow", "SignBack"})
        EXPECT_TRUE(near(low.at(onScreen(o)), high.at(onScreen(o)), 8)) << o;
    EXPECT_TRUE(near(low.at(onScreen("Glass")), {128, 0, 128}, 16)) << "see-through surfaces blend as before";
    const glm::ivec3 left = low.at(onScreen("LitBall", Vec3(-0.6f, 0.2f, -0.5f)));
    const glm::ivec3 right = low.at(onScreen("LitBall", Vec3(0.6f, -0.2f, -0.5f)));
    EXPECT_GT(left.x, right.x + 40) << "lit side " << left.x << ", shaded side " << right.x;
    EXPECT_TRUE(near(left, high.at(onScreen("LitBall", Vec3(-0.6f, 0.2f, -0.5f))), 24));
    // Scripts set it too, within its range.
    EXPECT_EQ(GraphicsQuality::parse("high"), GraphicsQuality::kHighest);
    EXPECT_EQ(GraphicsQuality::parse("0"), GraphicsQuality::kLowest);
    EXPECT_FALSE(GraphicsQuality::parse("ultra"));
    GraphicsQuality::setLevel(7);
    EXPECT_EQ(GraphicsQuality::level(), GraphicsQuality::kHighest);
}

// Anisotropic filtering stalls a software rasteriser for seconds per frame; it is left to GPUs.
TEST_F(GlRender, SoftwareDriversFilterTexturesWithoutAnisotropy) {
    auto* gl = dynamic_cast<GlBackend*>(&renderer->backend());
    ASSERT_NE(gl, nullptr);
    if (!gl->softwareRenderer()) GTEST_SKIP() << "a hardware driver: " << gl->driverInfo();
    EXPECT_EQ(gl->textureAnisotropy(), 1.f) << gl->driverInfo();
}

// Far down the road the world's coordinates are large, and a float rounds them to a few
// thousandths: the cockpit's dial face, 0.02 in front of its bezel, must still hide the bezel
// whole, every triangle of it.
TEST_F(GlRender, ADialFarDownTheRoadStillHidesItsBezel) {
    GameObject* car = w().create("Car");
    car->transform.setEulerAngles(Vec3(0, 4, 0));  // changing lanes: no longer square to the road
    GameObject* eye = w().create("Eye");
    eye->tag = "MainCamera";
    eye->transform.setParent(&car->transform, false);
    eye->transform.setLocalPosition(Vec3(0, 8, 0));
    auto* cam = eye->addComponent<Camera>();
    cam->clearColor = Color(0, 0.5f, 0);
    cam->nearClip = 0.25f;
    cam->farClip = 1500;
    cam->fieldOfView = 62;
    // Laid out as in the cars: a face, and 0.02 behind it a wider bezel, tilted to the eye.
    GameObject* dial = w().create("Dial");
    dial->transform.setParent(&car->transform, false);
    dial->transform.setLocalPosition(Vec3(-1.2f, 4.45f, 6.2f));
    dial->transform.setLocalEulerAngles(Vec3(23.8f, 0, 0));
    auto addPart = [&](const char* name, const char* mesh, Vec3 at, Vec3 size, Vec3 turn, Color c) {
        GameObject* go = w().create(name);
        go->transform.setParent(&dial->transform, false);
        go->transform.setLocalPosition(at);
        go->transform.setLocalScale(size);
        go->transform.setLocalEulerAngles(turn);
        auto* r = go->addComponent<MeshRenderer>();
        r->mesh = mesh;
        r->segments = 32;
        r->material().color = c;
        r->material().lit = false;
    };
    addPart("Face", "quad", Vec3(0.f), Vec3(1.9f, 1.9f, 1), Vec3(0.f), Color(1, 1, 1));
    addPart("Bezel", "cylinder", Vec3(0, 0, 0.08f), Vec3(2.12f, 0.12f, 2.12f), Vec3(90, 0, 0), Color(1, 0, 0));
    for (float z : {0.f, 20000.f, 40000.f, 60000.f}) {
        car->transform.setPosition(Vec3(-14.2f, 0, z));
        const Image img = shoot("dial_far_" + std::to_string(static_cast<int>(z)));
        const Vec3 centre = onScreen("Face");
        const float radius = glm::distance(Vec2(centre), Vec2(onScreen("Face", Vec3(0.8f, 0, 0))));
        ASSERT_GT(radius, 20.f) << "the face is " << radius << " pixels across";
        ASSERT_TRUE(near(img.at(centre), {255, 255, 255})) << "at z " << z;
        int bezel = 0;
        const int r = static_cast<int>(radius);
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x) {
                const glm::ivec3 c = img.at(static_cast<int>(centre.x) + x, static_cast<int>(centre.y) + y);
                if (x * x + y * y <= r * r && c.x > 200 && c.y < 100) ++bezel;
            }
        EXPECT_EQ(bezel, 0) << "pixels of the bezel through the face at z " << z << " (" << lastShot << ")";
    }
}

// Brightness of a pixel, 0..765.
int lum(glm::ivec3 c) { return c.x + c.y + c.z; }

TEST_F(GlRender, HighwayByDayAndByNightInTheRain) {
    ASSERT_TRUE(w().loadSceneNow("render_highway")) << w().lastLoadError();
    const Image day = shoot("highway_day");
    const int renderers = static_cast<int>(w().findComponents<MeshRenderer>().size());
    EXPECT_GT(renderers, 400);
    EXPECT_LT(renderers - renderer->drawCalls(), renderers) << "sanity";
    EXPECT_LT(renderer->drawCalls(), renderers / 4) << "the repeated road pieces share their draws";
    EXPECT_EQ(renderer->drawCalls(), renderer->lastFrame().plannedDrawCalls());
    EXPECT_GT(lum(day.at(kW / 2, kH - 3)), 200) << "a daylight sky";

    // Night: dark sky, little ambient light, no sun; the street lamps and the high beam light the road.
    auto* rs = w().find("Settings")->getComponent<RenderSettings>();
    rs->ambientColor = Color(0.06f, 0.07f, 0.1f);
    rs->skyTopColor = Color(0.01f, 0.01f, 0.03f);
    rs->skyHorizonColor = Color(0.05f, 0.06f, 0.1f);
    rs->skyBottomColor = Color(0.02f, 0.02f, 0.03f);
    w().find("Sun")->setActive(false);
    auto* cam = Camera::main();
    cam->fogColor = Color(0.05f, 0.06f, 0.1f);
    cam->fogStart = 30;
    cam->fogEnd = 400;
    w().find("HighBeam")->getComponent<Light>()->setEnabled(true);
    const Image night = shoot("highway_night");
    const glm::ivec3 underLamp = night.at(Camera::main()->worldToScreenPoint(Vec3(6.5f, 0, 35), {kW, kH}));
    const glm::ivec3 betweenLamps = night.at(Camera::main()->worldToScreenPoint(Vec3(6.5f, 0, 53), {kW, kH}));
    EXPECT_GT(lum(underLamp), lum(betweenLamps) + 60) << "the lamp's pool of light on the road";
    EXPECT_LT(lum(night.at(kW / 2, kH - 3)), 60) << "a night sky";

    w().find("Rain")->setActive(true);
    engine->runFor(0.5);  // let the first drops fall
    const Image rain = shoot("highway_rain");
    auto* drops = w().find("Rain")->getComponent<ParticleSystem>();
    EXPECT_GT(drops->particleCount(), 500);
    int changed = 0;
    for (int y = 0; y < kH; y += 2)
        for (int x = 0; x < kW; x += 2)
            if (lum(rain.at(x, y)) > lum(night.at(x, y)) + 30) ++changed;
    EXPECT_GT(changed, 100) << "rain streaks over the night picture";

    // Lightning lights everything up for a moment.
    rs->lightningFlash = 1.f;
    const Image flash = shoot("highway_flash");
    EXPECT_GT(lum(flash.at(kW / 2, kH - 3)), lum(rain.at(kW / 2, kH - 3)) + 200);
}

}  // namespace
}  // namespace dravio::test
