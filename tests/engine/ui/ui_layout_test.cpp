// Layout from UI units to pixels, anchors, depth order, alpha down the hierarchy and the
// drawing of the widgets into the frame's draw list.
#include <gtest/gtest.h>

#include "engine/core/registry.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/ui_shapes.hpp"
#include "engine/ui/ui_text.hpp"
#include "ui_fixture.hpp"

namespace dravio::test {
namespace {

struct Screen {
    int w, h;
};

class UiLayoutOnScreen : public UiTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Input::setScreen(GetParam().w, GetParam().h, 0.f);
    }
    float unit() const { return GetParam().h / 768.f; }
};

void expectRect(const Widget* wdg, float x0, float y0, float x1, float y1) {
    const Vec4 r = wdg->screenRect();
    EXPECT_NEAR(r.x, x0, 0.01f);
    EXPECT_NEAR(r.y, y0, 0.01f);
    EXPECT_NEAR(r.z, x1, 0.01f);
    EXPECT_NEAR(r.w, y1, 0.01f);
}

TEST_P(UiLayoutOnScreen, UiUnitsScaleWithTheScreenHeightAroundItsCentre) {
    Sprite* s = sprite("s", {100, -50}, {200, 80});
    ui->afterRoutines();
    const float cx = GetParam().w * 0.5f, cy = GetParam().h * 0.5f, u = unit();
    expectRect(s, cx + 0 * u, cy - 90 * u, cx + 200 * u, cy - 10 * u);
}

TEST_P(UiLayoutOnScreen, ParentsMoveScaleAndTurnTheirChildren) {
    GameObject* panel = &sprite("panel", {-300, 0}, {10, 10})->gameObject();
    panel->transform.setLocalScale({2, 2, 1});
    Sprite* child = sprite("child", {10, 10}, {20, 20}, 0, panel);
    GameObject* turned = w().create("turned", root);
    turned->transform.setLocalEulerAngles({0, 0, 90});
    Sprite* onTurned = sprite("onTurned", {50, 0}, {10, 30}, 0, turned);
    ui->afterRoutines();
    const float cx = GetParam().w * 0.5f, cy = GetParam().h * 0.5f, u = unit();
    // Child centre at -300 + 2 * 10 = -280, half size 2 * 10.
    expectRect(child, cx - 300 * u, cy + 0 * u, cx - 260 * u, cy + 40 * u);
    // Turned a quarter counter-clockwise: +x of the parent points up; the box lies on its side.
    expectRect(onTurned, cx - 15 * u, cy + 45 * u, cx + 15 * u, cy + 55 * u);
    EXPECT_NEAR(onTurned->placement().rotationDeg(), 90.f, 0.01f);
}

TEST_P(UiLayoutOnScreen, AnchorsHoldWidgetsToTheScreenEdgesOnAnyAspectRatio) {
    Sprite* tl = sprite("tl", {20, -10}, {100, 50});
    tl->anchor = UiAnchor::TopLeft;
    tl->pivot = {0, 1};
    Sprite* br = sprite("br", {-20, 10}, {100, 50});
    br->anchor = UiAnchor::BottomRight;
    br->pivot = {1, 0};
    ui->afterRoutines();
    const float W = GetParam().w, H = GetParam().h, u = unit();
    expectRect(tl, 20 * u, H - 60 * u, 120 * u, H - 10 * u);
    expectRect(br, W - 120 * u, 10 * u, W - 20 * u, 60 * u);
}

INSTANTIATE_TEST_SUITE_P(Screens, UiLayoutOnScreen, ::testing::Values(Screen{1280, 720}, Screen{2048, 1536}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// A fitting panel of 800 x 400 units with a 12-unit margin, on screens 768 units high.
struct FitCase {
    int w, h;
    float scale;  // what its subtree is scaled by
};
class PanelFit : public UiTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(PanelFit, ShrinksToTheScreenButNeverGrows) {
    Input::setScreen(GetParam().w, GetParam().h, 0.f);
    GameObject* go = w().create("dialog", root);
    auto* p = go->addComponent<Panel>();
    p->setSize({800, 400});
    p->fitScreen = true;
    p->fitMargin = 12;
    Sprite* child = sprite("child", {100, 0}, {800, 400}, 0, go);
    ui->afterRoutines();
    const float u = GetParam().h / 768.f, k = GetParam().scale, cx = GetParam().w * 0.5f, cy = GetParam().h * 0.5f;
    expectRect(child, cx + (100 - 400) * k * u, cy - 200 * k * u, cx + (100 + 400) * k * u, cy + 200 * k * u);
}
INSTANTIATE_TEST_SUITE_P(Screens, PanelFit,
                         ::testing::Values(FitCase{1280, 720, 1.f},                     // 16:9: room to spare
                                           FitCase{768, 768, (768.f - 24.f) / 800.f},   // square: by the width
                                           FitCase{720, 1280, (432.f - 24.f) / 800.f},  // upright phone
                                           FitCase{3000, 600, 1.f}),                    // very wide
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

using UiDrawing = UiTest;

TEST_F(UiDrawing, AlphaMultipliesDownTheHierarchy) {
    GameObject* panelGo = w().create("panel", root);
    auto* panel = panelGo->addComponent<Panel>();
    panel->alpha = 0.5f;
    Sprite* s = sprite("s", {0, 0}, {10, 10}, 0, panelGo);
    s->alpha = 0.8f;
    s->color = {1, 0, 0, 0.5f};
    GameObject* hidden = w().create("hidden", root);
    hidden->addComponent<Panel>()->alpha = 0.f;
    sprite("underHidden", {0, 0}, {10, 10}, 0, hidden);
    ui->afterRoutines();
    ASSERT_EQ(ui->drawList().cmds.size(), 1u);
    EXPECT_NEAR(ui->drawList().cmds[0].color.w, 0.5f * 0.8f * 0.5f, 1e-6f);
    EXPECT_EQ(ui->drawList().cmds[0].color.x, 1.f);

    panel->alpha = 1.f;  // a fade in progress shows at the next frame
    ui->afterRoutines();
    EXPECT_NEAR(ui->drawList().cmds[0].color.w, 0.4f, 1e-6f);
}

TEST_F(UiDrawing, HigherDepthDrawsLaterAndAPanelsDepthLiftsItsChildren) {
    sprite("top", {0, 0}, {10, 10}, 5)->color = {1, 0, 0, 1};
    sprite("bottom", {0, 0}, {10, 10}, 0)->color = {0, 1, 0, 1};
    GameObject* dialog = &sprite("dialog", {0, 0}, {20, 20}, 10)->gameObject();
    sprite("onDialog", {0, 0}, {10, 10}, 0, dialog)->color = {0, 0, 1, 1};
    GameObject* hiddenGo = &sprite("inactive", {0, 0}, {10, 10}, 100)->gameObject();
    hiddenGo->setActive(false);
    ui->afterRoutines();
    const auto& cmds = ui->drawList().cmds;
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].color, Vec4(0, 1, 0, 1));  // depth 0
    EXPECT_EQ(cmds[1].color, Vec4(1, 0, 0, 1));  // depth 5
    EXPECT_EQ(cmds[2].color, Vec4(1, 1, 1, 1));  // the dialog, depth 10
    EXPECT_EQ(cmds[3].color, Vec4(0, 0, 1, 1));  // its child, 10 + 0, after its parent
}

TEST_F(UiDrawing, ShapesAreDrawnCleanFromGeneratedImages) {
    Input::setScreen(768, 768, 0.f);  // one pixel per UI unit
    Sprite* rounded = sprite("rounded", {0, 0}, {200, 100});
    rounded->shape = SpriteShape::Rounded;
    rounded->cornerRadius = 20;
    ui->afterRoutines();
    const auto& cmds = ui->drawList().cmds;
    ASSERT_EQ(cmds.size(), 9u);
    float area = 0.f;
    Vec4 box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& c : cmds) {
        area += c.size.x * c.size.y;
        box = {std::min(box.x, c.center.x - c.size.x / 2), std::min(box.y, c.center.y - c.size.y / 2),
               std::max(box.z, c.center.x + c.size.x / 2), std::max(box.w, c.center.y + c.size.y / 2)};
    }
    EXPECT_FLOAT_EQ(area, 200.f * 100.f);  // the nine pieces tile the rectangle, no overlap
    EXPECT_EQ(box, Vec4(284, 334, 484, 434));
    ASSERT_TRUE(cmds[0].image);
    EXPECT_GE(cmds[0].image->width, 40);  // corner pieces come from a disc at least 2r wide
    EXPECT_FALSE(cmds[4].image);          // the flat middle needs no image

    rounded->shape = SpriteShape::Ring;
    rounded->setSize({300, 300});
    rounded->thickness = 50;  // a third of the radius
    ui->afterRoutines();
    ASSERT_EQ(cmds.size(), 1u);
    const auto& img = *cmds[0].image;
    ASSERT_GE(img.width, 300);
    auto alphaAt = [&](int x, int y) { return img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3]; };
    const int c = img.width / 2;
    EXPECT_EQ(alphaAt(c, c), 0);                         // the hole
    EXPECT_EQ(alphaAt(c + img.width * 5 / 12, c), 255);  // on the band, 5/6 of the radius out
    EXPECT_EQ(alphaAt(0, 0), 0);                         // outside the ring
    EXPECT_EQ(img.rgba.size(), static_cast<size_t>(img.width) * img.height * 4);
}

TEST_F(UiDrawing, RoundSpritesTakeTouchesOnTheirDiscOnly) {
    Input::setScreen(768, 768, 0.f);
    Sprite* s = sprite("pedal", {0, 0}, {100, 100});
    s->setColliderEnabled(true);
    s->shape = SpriteShape::Circle;
    ui->afterRoutines();
    EXPECT_EQ(ui::objectUnder({384 + 45, 384}), &s->gameObject());
    EXPECT_EQ(ui::objectUnder({384 + 45, 384 + 45}), nullptr);  // the square's corner
}

// A text wider than its label's widest is drawn smaller to fit; one that fits keeps its size.
TEST_F(UiDrawing, ALabelsWidestShrinksOnlyATextThatWouldRunOver) {
    Input::setScreen(1536, 1536, 0.f);  // two pixels per UI unit
    auto* label = w().create("caption", root)->addComponent<Label>();
    label->fontSize = 30;
    label->setText("MENU");
    const float natural = label->layoutSize().x;
    label->maxWidth = natural * 2.f;
    ui->afterRoutines();
    EXPECT_FLOAT_EQ(ui->drawList().cmds.back().fontPx, 60.f) << "a text that fits keeps its size";
    label->maxWidth = natural * 0.5f;
    ui->afterRoutines();
    const UiDrawCmd& text = ui->drawList().cmds.back();
    EXPECT_NEAR(text.fontPx, 30.f, 0.5f) << "half as wide, half as high";
    EXPECT_NEAR(label->layoutSize().x, natural * 0.5f, 0.5f);
    EXPECT_NEAR(label->layoutSize().y, 1.2f * 15.f, 0.1f);
    EXPECT_NEAR(text.size.x, natural, 1.f) << "the box drawn is the shrunk one, in pixels";
}

// A text that would have to be drawn under its smallest size on one line takes two, broken at
// the space that leaves the shorter longest line, as large as its widest and tallest allow; a
// text with no space to break at, or that two lines would not draw larger, keeps one line.
TEST_F(UiDrawing, ATextThatWouldShrinkPastItsSmallestTakesTwoLines) {
    Input::setScreen(1536, 1536, 0.f);  // two pixels per UI unit
    auto* label = w().create("caption", root)->addComponent<Label>();
    label->fontSize = 30;
    label->minFontSize = 24;
    auto widthOf = [](const char* t) { return ui_text::lineWidth(t, 30.f, false); };
    struct Case {
        const char* text;
        float maxWidthShare;  // maxWidth as a share of the one-line width
        float maxHeight;
        const char* drawn;
        const char* widest;  // its longest line, which sets its size
    };
    const Case cases[] = {
        {"GO FREE CASH", 0.5f, 0.f, "GO FREE\nCASH", "GO FREE"},       // the break leaving the shorter longest line
        {"GO FREE CASH", 0.9f, 0.f, "GO FREE CASH", "GO FREE CASH"},   // one line is still large enough
        {"GOFREECASH", 0.5f, 0.f, "GOFREECASH", "GOFREECASH"},         // nothing to break at: it shrinks
        {"GO FREE CASH", 0.5f, 30.f, "GO FREE CASH", "GO FREE CASH"},  // two lines that low would be smaller
    };
    for (const Case& c : cases) {
        label->setText(c.text);
        label->maxWidth = widthOf(c.text) * c.maxWidthShare;
        label->maxHeight = c.maxHeight;
        ui->afterRoutines();
        const UiDrawCmd& cmd = ui->drawList().cmds.back();
        EXPECT_EQ(cmd.text, c.drawn) << c.text << " at " << c.maxWidthShare;
        const float font = std::min(30.f, 30.f * label->maxWidth / widthOf(c.widest));
        EXPECT_NEAR(cmd.fontPx, 2.f * font, 0.1f) << c.text << " at " << c.maxWidthShare;
        const float lines = std::string(c.drawn).find('\n') == std::string::npos ? 1.f : 2.f;
        EXPECT_NEAR(label->layoutSize().y, 1.2f * font * lines, 0.05f) << c.text;
        EXPECT_EQ(label->text(), c.text) << "the label's own text stays as it was set";
    }
}

TEST_F(UiDrawing, LabelsBecomeTextRunsWithTheirOutlineUnderneath) {
    Input::setScreen(1536, 1536, 0.f);  // two pixels per UI unit
    GameObject* go = w().create("score", root);
    auto* label = go->addComponent<Label>();
    label->setText("1234");
    label->fontSize = 30;
    label->alignment = TextAlignment::Right;
    label->bold = true;
    label->outline = true;
    label->color = {1, 0.8f, 0, 1};
    label->alpha = 0.5f;
    ui->afterRoutines();
    const auto& cmds = ui->drawList().cmds;
    ASSERT_EQ(cmds.size(), 9u);
    const auto& text = cmds.back();
    EXPECT_EQ(text.kind, UiDrawCmd::Kind::Text);
    EXPECT_EQ(text.text, "1234");
    EXPECT_FLOAT_EQ(text.fontPx, 60.f);
    EXPECT_EQ(text.alignH, 1);
    EXPECT_TRUE(text.bold);
    EXPECT_NEAR(text.color.w, 0.5f, 1e-6f);
    EXPECT_GT(text.size.x, 2 * 30 * 4 * 0.4f);  // a label without a width measures its text
    // The rim fades faster than the text, so a fading label does not turn dark.
    const float rimAlpha = 1.f - std::pow(1.f - 0.75f * 0.25f, 1.f / 3.f);
    for (size_t i = 0; i + 1 < cmds.size(); ++i) {
        EXPECT_EQ(cmds[i].text, "1234");
        EXPECT_EQ(Vec3(cmds[i].color), Vec3(0.f));
        EXPECT_NEAR(cmds[i].color.w, rimAlpha, 1e-5f);
        EXPECT_LT(cmds[i].color.w, text.color.w);
        EXPECT_NE(cmds[i].center, text.center);
    }
}

TEST_F(UiDrawing, ShapeImagesAreSharedBetweenSpritesOfSimilarSize) {
    EXPECT_EQ(ui_shapes::bucketSize(10), 16);
    EXPECT_EQ(ui_shapes::bucketSize(100), 128);
    EXPECT_EQ(ui_shapes::bucketSize(5000), 512);
    EXPECT_EQ(ui_shapes::disc(100), ui_shapes::disc(120));
    EXPECT_NE(ui_shapes::ring(100, 0.2f), ui_shapes::ring(100, 0.4f));
}

}  // namespace
}  // namespace dravio::test
