// A line of the game's texts in each of its thirteen languages, drawn by the GL renderer
// offscreen: every line reaches the screen inside the box its label measured, so labels are
// laid out as wide as they are drawn in every script. The picture is kept for a human to look
// at when DRAVIO_PICTURES_DIR names a folder.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../../param_names.hpp"
#include "../../platform/temp_dir.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/localization.hpp"
#include "ui_fixture.hpp"

namespace dravio::test {
namespace {

constexpr int kW = 1280, kH = 720;

std::string replaced(std::string s, const std::string& what, const std::string& with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

class LanguagePicture : public UiTest {
protected:
    // The screen's height in pixels (the sheets of every text need more than one screen's).
    virtual int screenHeight() const { return kH; }
    void SetUp() override {
        WindowOptions opt;
        opt.width = kW;
        opt.height = screenHeight();
        opt.hidden = true;
        opt.vsync = false;
        opt.msaaSamples = 0;
        auto backend = makeRenderBackend(false, opt);
        if (!backend)
            GTEST_SKIP() << "no OpenGL 3.3 context can be created here (see the log); the picture is not made";
        EngineOptions o = options();
        o.screenWidth = kW;
        o.screenHeight = screenHeight();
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
    // Draws the frame, keeps the picture, and checks each label's ink against its box: inside
    // it, and filling it but for the letters' side bearings (a box measured wider than the text
    // is a fault too).
    void shootAndCheck(const std::vector<Label*>& labels, const std::vector<std::string>& names,
                       const std::string& file) {
        const auto dir = dravio::testing::processTempDir();
        const std::string path = (dir / file).string();
        bool written = false;
        engine->frame();  // lays the labels out
        ASSERT_TRUE(renderer->requestScreenshot(path, [&](bool ok) { written = ok; }));
        engine->frame();
        ASSERT_TRUE(written);
        if (const char* keep = std::getenv("DRAVIO_PICTURES_DIR"); keep && *keep)
            std::filesystem::copy_file(path, std::filesystem::path(keep) / file,
                                       std::filesystem::copy_options::overwrite_existing);
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr);
        for (size_t i = 0; i < labels.size(); ++i) {
            // The label's ink: bright pixels in its rows, within its half of the screen.
            const Vec4 r = labels[i]->screenRect();  // x0, y0, x1, y1 in pixels, y up
            const int half = (r.x + r.z) * 0.5f < w * 0.5f || r.z - r.x > w * 0.5f ? 0 : 1;
            const bool whole = r.z - r.x > w * 0.5f || labels.size() <= 13;
            const int xFrom = whole ? 0 : half * w / 2, xTo = whole ? w : (half + 1) * w / 2;
            int inkMin = w, inkMax = -1;
            for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(h, static_cast<int>(r.w)); ++y)
                for (int x = xFrom; x < xTo; ++x) {
                    const unsigned char* c = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
                    if (c[0] + c[1] + c[2] > 3 * 160) inkMin = std::min(inkMin, x), inkMax = std::max(inkMax, x);
                }
            ASSERT_GE(inkMax, inkMin) << names[i] << " drew nothing";
            const float slack = 4.f;  // antialiased edges and side bearings
            EXPECT_GE(static_cast<float>(inkMin), r.x - slack) << names[i] << ": drawn left of its box";
            EXPECT_LE(static_cast<float>(inkMax), r.z + slack) << names[i] << ": drawn right of its box";
            // The side bearings of the first and last letters are in the box but not inked.
            const float fontPx = labels[i]->fontSize * labels[i]->placement().pixelScale().y;
            EXPECT_GT(static_cast<float>(inkMax - inkMin), (r.z - r.x) - 0.3f * fontPx - slack)
                << names[i] << ": its box is too wide";
        }
        stbi_image_free(px);
    }
    RenderSystem* renderer = nullptr;
};

TEST_F(LanguagePicture, EveryLanguageIsDrawnInsideItsMeasuredBox) {
    const auto languages = Localization::languages();
    ASSERT_EQ(languages.size(), 13u);
    std::vector<Label*> rows;
    std::vector<std::string> names = languages;
    const float rowH = 56.f, top = 768.f / 2 - 36.f;
    for (size_t i = 0; i < languages.size(); ++i) {
        Localization::setLanguage(languages[i]);
        GameObject* go = w().create("line_" + languages[i], root);
        go->transform.setLocalPosition({0.f, top - rowH * static_cast<float>(i), 0.f});
        auto* l = go->addComponent<Label>();
        l->fontSize = 30.f;
        l->bold = i % 2 == 1;  // both faces in every script across the sheet
        l->setText(replaced(Localization::get("label_reward"), "%1", "500") + "  " +
                   Localization::get("label_watch_to_continue"));
        rows.push_back(l);
    }

    shootAndCheck(rows, names, "languages.png");
}

// Every text of the table in one language, in two columns on a tall screen: the sheets a
// translator checks.
class LanguageSheet : public LanguagePicture, public ::testing::WithParamInterface<const char*> {
protected:
    int screenHeight() const override { return 2 * kH; }
};

TEST_P(LanguageSheet, EveryTextIsDrawnInsideItsMeasuredBox) {
    Localization::setLanguage(GetParam());
    ASSERT_EQ(Localization::language(), GetParam());
    std::ifstream in(std::filesystem::path(DRAVIO_SOURCE_ASSETS) / "localization.json");
    const Json table = Json::parse(in);
    std::vector<Label*> labels;
    std::vector<std::string> names;
    // UI units: the screen is 768 high whatever its pixels.
    const float screenW = 768.f * kW / static_cast<float>(screenHeight());
    const size_t count = table.at("keys").size(), perColumn = (count + 1) / 2;
    const float rowH = 768.f / static_cast<float>(perColumn + 1), columnW = screenW / 2.f - 20.f;
    size_t i = 0;
    for (auto& [key, texts] : table.at("keys").items()) {
        GameObject* go = w().create(key, root);
        const float x = i < perColumn ? -screenW / 4.f : screenW / 4.f;
        go->transform.setLocalPosition({x, 768.f / 2 - rowH * static_cast<float>(i % perColumn + 1), 0.f});
        auto* l = go->addComponent<Label>();
        l->fontSize = rowH * 0.62f;
        l->setKey(key);
        // Long texts and texts of several lines are set smaller so that each keeps to its place.
        const Vec2 size = l->layoutSize();
        l->fontSize *= std::min({1.f, columnW / size.x, rowH * 0.95f / size.y});
        labels.push_back(l);
        names.push_back(key);
        ++i;
    }
    shootAndCheck(labels, names, std::string("texts_") + GetParam() + ".png");
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageSheet,
                         ::testing::Values("English", "Arabic", "Dutch", "French", "German", "Hungarian", "Italian",
                                           "Polish", "Brazilian_Portuguese", "Russian", "Spanish", "Swedish",
                                           "Turkish"),
                         PrintedName());

}  // namespace
}  // namespace dravio::test
