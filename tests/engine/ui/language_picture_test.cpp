// A line of the game's texts in each of its thirteen languages, drawn by the GL renderer
// offscreen: every line reaches the screen inside the box its label measured, so labels are
// laid out as wide as they are drawn in every script. The picture is kept for a human to look
// at when DRAVIO_PICTURES_DIR names a folder.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/localization.hpp"
#include "ui_fixture.hpp"
#include "../../platform/temp_dir.hpp"

namespace dravio::test {
namespace {

constexpr int kW = 1280, kH = 720;

std::string replaced(std::string s, const std::string& what, const std::string& with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) s.replace(at, what.size(), with);
    return s;
}

class LanguagePicture : public UiTest {
protected:
    void SetUp() override {
        WindowOptions opt;
        opt.width = kW;
        opt.height = kH;
        opt.hidden = true;
        opt.vsync = false;
        opt.msaaSamples = 0;
        auto backend = makeRenderBackend(false, opt);
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context can be created here (see the log); the picture is not made";
        EngineOptions o = options();
        o.screenWidth = kW;
        o.screenHeight = kH;
        o.render = std::move(backend);
        bootUi(std::move(o));
        renderer = engine->system<RenderSystem>();
        std::ifstream in(std::filesystem::path(DRAVIO_SOURCE_ASSETS) / "localization.json");
        ASSERT_TRUE(Localization::loadJson(Json::parse(in), "localization.json"));
    }
    void TearDown() override {
        Localization::reset();
        UiTest::TearDown();
    }
    RenderSystem* renderer = nullptr;
};

TEST_F(LanguagePicture, EveryLanguageIsDrawnInsideItsMeasuredBox) {
    const auto languages = Localization::languages();
    ASSERT_EQ(languages.size(), 13u);
    std::vector<Label*> rows;
    const float rowH = 56.f, top = 768.f / 2 - 36.f;
    for (size_t i = 0; i < languages.size(); ++i) {
        Localization::setLanguage(languages[i]);
        GameObject* go = w().create("line_" + languages[i], root);
        go->transform.setLocalPosition({0.f, top - rowH * static_cast<float>(i), 0.f});
        auto* l = go->addComponent<Label>();
        l->fontSize = 30.f;
        l->bold = i % 2 == 1;  // both faces in every script across the sheet
        l->setText(replaced(Localization::get("label_reward"), "%1", "500") + "  " + Localization::get("label_watch_to_continue"));
        rows.push_back(l);
    }

    const auto dir = dravio::testing::processTempDir();
    const std::string path = (dir / "languages.png").string();
    bool written = false;
    engine->frame();  // lays the labels out
    ASSERT_TRUE(renderer->requestScreenshot(path, [&](bool ok) { written = ok; }));
    engine->frame();
    ASSERT_TRUE(written);
    if (const char* keep = std::getenv("DRAVIO_PICTURES_DIR"); keep && *keep)
        std::filesystem::copy_file(path, std::filesystem::path(keep) / "languages.png",
                                   std::filesystem::copy_options::overwrite_existing);

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The row's ink: pixels much brighter than the clear colour, within its line.
        const Vec4 r = rows[i]->screenRect();  // x0, y0, x1, y1 in pixels, y up
        int inkMin = w, inkMax = -1;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(h, static_cast<int>(r.w)); ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* c = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
                if (c[0] + c[1] + c[2] > 3 * 160) inkMin = std::min(inkMin, x), inkMax = std::max(inkMax, x);
            }
        ASSERT_GE(inkMax, inkMin) << languages[i] << " drew nothing";
        const float slack = 4.f;  // antialiased edges and side bearings
        EXPECT_GE(static_cast<float>(inkMin), r.x - slack) << languages[i] << ": drawn left of its box";
        EXPECT_LE(static_cast<float>(inkMax), r.z + slack) << languages[i] << ": drawn right of its box";
        EXPECT_GT(static_cast<float>(inkMax - inkMin), (r.z - r.x) * 0.9f) << languages[i] << ": its box is too wide";
    }
    stbi_image_free(px);
}

}  // namespace
}  // namespace dravio::test
