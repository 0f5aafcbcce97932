// The demo HUD drawn by the GL renderer offscreen and read back from its screenshot: the
// toolkit's generated shapes reach the screen (the wheel's hole, rounded corners, round
// buttons) rather than plain rectangles, and the pedals show their colours.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "../../platform/temp_dir.hpp"
#include "../render/picture_window.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/localization.hpp"
#include "engine/ui/texture_widget.hpp"
#include "ui_fixture.hpp"

namespace dravio::test {
namespace {

constexpr int kW = 1280, kH = 720;

class UiPicture : public UiTest {
protected:
    void SetUp() override {
        auto backend = dravio::testing::hiddenPictureWindow(kW, kH);
        if (!backend)
            GTEST_SKIP() << "no OpenGL 3.3 context can be created here (see the log); the UI picture is not checked";
        EngineOptions o = options();
        o.screenWidth = kW;
        o.screenHeight = kH;
        o.render = std::move(backend);
        bootUi(std::move(o));
        renderer = engine->system<RenderSystem>();
        std::ifstream in(std::filesystem::path(DRAVIO_SOURCE_ASSETS) / "localization.json");
        ASSERT_TRUE(Localization::loadJson(Json::parse(in), "localization.json"));
        ASSERT_TRUE(w().loadSceneNow("ui_demo")) << w().lastLoadError();
    }
    void TearDown() override {
        Localization::reset();
        UiTest::TearDown();
    }
    void shoot(const std::string& name) {
        const std::string path = (dravio::testing::processTempDir() / ("dravio_" + name + ".png")).string();
        bool written = false;
        ASSERT_TRUE(renderer->requestScreenshot(path, [&](bool ok) { written = ok; }));
        engine->frame();
        ASSERT_TRUE(written);
        int n = 0;
        unsigned char* data = stbi_load(path.c_str(), &w_, &h_, &n, 4);
        ASSERT_NE(data, nullptr) << path;
        px_.assign(data, data + static_cast<size_t>(w_) * h_ * 4);
        stbi_image_free(data);
    }
    // Colour at a screen pixel, y from the bottom.
    glm::ivec3 at(Vec2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, w_ - 1), y = std::clamp(static_cast<int>(p.y), 0, h_ - 1);
        const unsigned char* c = &px_[(static_cast<size_t>(h_ - 1 - y) * w_ + x) * 4];
        return {c[0], c[1], c[2]};
    }
    // A point given in an object's own UI units, on screen.
    Vec2 point(const std::string& object, Vec2 local) {
        return w().find(object)->getComponent<Widget>()->placement().toScreen(local);
    }
    Vec4 rect(const std::string& object) { return w().find(object)->getComponent<Widget>()->screenRect(); }

    RenderSystem* renderer = nullptr;
    std::vector<unsigned char> px_;
    int w_ = 0, h_ = 0;
};

glm::ivec3 rgb(float r, float g, float b) { return {int(r * 255 + 0.5f), int(g * 255 + 0.5f), int(b * 255 + 0.5f)}; }

::testing::AssertionResult near(glm::ivec3 got, glm::ivec3 want, int tol = 10) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tol)
            return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
                                                 << want.x << ", " << want.y << ", " << want.z << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(UiPicture, GeneratedShapesReachTheScreen) {
    shoot("ui_demo");
    const glm::ivec3 road = rgb(0.24f, 0.25f, 0.27f), sky = rgb(0.42f, 0.58f, 0.74f);
    // The wheel: its hole shows the road, its band is dark.
    EXPECT_TRUE(near(at(point("Sprite_Wheel", {0, 95})), road));
    EXPECT_TRUE(near(at(point("Sprite_Wheel", {94, 94})), rgb(0.1f, 0.1f, 0.12f)));
    // The gas pedal: green (0.92 over the road, under a faint white rim) inside, road in the
    // very corner of its box (the corner is rounded).
    const Vec4 gas = rect("Button_GAS");
    auto pedal = [](float c, float under) { return (c * 0.92f + under * 0.08f) * 0.84f + 0.16f; };
    EXPECT_TRUE(near(at({(gas.x + gas.z) / 2, gas.w - 20}),
                     rgb(pedal(0.18f, 0.24f), pedal(0.66f, 0.25f), pedal(0.32f, 0.27f))));
    EXPECT_TRUE(near(at({gas.x + 1, gas.y + 1}), road));
    // The pause button is round: the corner of its box is sky.
    const Vec4 pause = rect("Pause_Button");
    EXPECT_TRUE(near(at({pause.x + 2, pause.w - 2}), sky));
    EXPECT_FALSE(near(at({(pause.x + pause.z) / 2 - 20, (pause.y + pause.w) / 2}), sky, 30));
}

TEST_F(UiPicture, PicturesChangedWhileShownAreShownAnew) {
    GameObject* go = w().create("crossAd", w().find("UiRoot"));
    go->transform.setLocalPosition({0, 300, 0});
    auto* tile = go->addComponent<TextureWidget>();
    tile->setSize({100, 100});
    tile->depth = 1000;
    auto img = std::make_shared<UiImage>();
    img->width = img->height = 2;
    img->id = UiImage::nextId();
    img->rgba = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    tile->setImage(img);
    shoot("ui_tile_red");
    const Vec2 centre = point("crossAd", {0, 0});  // laid out by the frame just drawn
    EXPECT_TRUE(near(at(centre), {255, 0, 0}));

    for (size_t i = 0; i < img->rgba.size(); i += 4) img->rgba[i] = 0, img->rgba[i + 1] = 255;
    ++img->version;  // same image, new pixels
    shoot("ui_tile_green");
    EXPECT_TRUE(near(at(centre), {0, 255, 0}));

    auto blue = std::make_shared<UiImage>(*img);
    blue->id = UiImage::nextId();
    for (size_t i = 0; i < blue->rgba.size(); i += 4) blue->rgba[i + 1] = 0, blue->rgba[i + 2] = 255;
    tile->setImage(blue);
    shoot("ui_tile_blue");
    EXPECT_TRUE(near(at(centre), {0, 0, 255}));
}

}  // namespace
}  // namespace dravio::test
