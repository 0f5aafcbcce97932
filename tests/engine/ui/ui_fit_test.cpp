// A block of the interface keeps to the screen: scaled down (never up) to fit its design size,
// with its own size for upright screens; a widget takes its portrait placement only upright.
#include <gtest/gtest.h>

#include "../../param_names.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/ui_fit.hpp"
#include "engine/ui/ui_portrait.hpp"

namespace dravio::test {
namespace {

struct FitCase {
    int w, h;
    float expected;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }
class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, ScalesDownToTheNarrowerSide) {
    UiFit fit;
    fit.designWidth = 1200;
    fit.designHeight = 400;
    fit.margin = 10;
    fit.portraitDesignWidth = 600;
    fit.portraitDesignHeight = 700;
    EXPECT_NEAR(fit.scaleFor(GetParam().w, GetParam().h), GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, Fit,
                         ::testing::Values(FitCase{1280, 720, 1.f},  // 1365 units wide: fits as it is
                                           FitCase{1680, 720, 1.f},  // 21:9 never scales up
                                           FitCase{1024, 768, (1024.f - 20.f) / 1200.f},  // 4:3: 1024 units wide
                                           FitCase{540, 960,
                                                   (432.f - 20.f) / 600.f},  // upright: the portrait width rules
                                           FitCase{1280, 1280, (768.f - 20.f) / 1200.f}),
                         PrintedName());  // square: not upright, the landscape width rules

TEST(Portrait, TakesItsPlacementOnlyOnAnUprightScreen) {
    EngineOptions o;
    o.input = o.ui = true;
    auto engine = bootEngine(std::move(o));
    GameObject* go = engine->world().create("block");
    go->transform.setLocalPosition(Vec3(150, -60, 0));
    auto* panel = go->addComponent<Panel>();
    panel->anchor = UiAnchor::TopLeft;
    auto* p = go->addComponent<UiPortrait>();
    p->portraitPosition = Vec3(0, 200, 0);
    p->portraitAnchor = UiAnchor::Bottom;
    p->portraitScale = 0.5f;
    Input::setScreen(1280, 720, 0);
    engine->frame();
    EXPECT_EQ(go->transform.localPosition(), Vec3(150, -60, 0));
    Input::setScreen(540, 960, 0);
    engine->frame();
    EXPECT_EQ(go->transform.localPosition(), Vec3(0, 200, 0));
    EXPECT_EQ(go->transform.localScale(), Vec3(0.5f, 0.5f, 1.f));
    EXPECT_EQ(panel->anchor, UiAnchor::Bottom);
    Input::setScreen(1280, 720, 0);
    engine->frame();
    EXPECT_EQ(go->transform.localPosition(), Vec3(150, -60, 0));
    EXPECT_EQ(go->transform.localScale(), Vec3(1.f));
    EXPECT_EQ(panel->anchor, UiAnchor::TopLeft);
    Input::reset();
}

// Upright, a title may get a narrower widest than the wide screen gives it; back on a wide
// screen it has its own again.
TEST(Portrait, GivesALabelItsUprightWidest) {
    EngineOptions o;
    o.input = o.ui = true;
    auto engine = bootEngine(std::move(o));
    GameObject* go = engine->world().create("title");
    auto* label = go->addComponent<Label>();
    label->maxWidth = 900.f;
    go->addComponent<UiPortrait>()->portraitMaxWidth = 300.f;
    Input::setScreen(1280, 720, 0);
    engine->frame();
    EXPECT_EQ(label->maxWidth, 900.f);
    Input::setScreen(540, 960, 0);
    engine->frame();
    EXPECT_EQ(label->maxWidth, 300.f);
    Input::setScreen(1280, 720, 0);
    engine->frame();
    EXPECT_EQ(label->maxWidth, 900.f);
    Input::reset();
}

}  // namespace
}  // namespace dravio::test
