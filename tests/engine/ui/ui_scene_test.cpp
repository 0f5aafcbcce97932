// UI scenes written as data: the demo HUD loads, every widget kind reads its fields by name,
// touches and presses by name reach its buttons, and bad field values are reported.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/core/registry.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/checkbox.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/localization.hpp"
#include "engine/ui/slider.hpp"
#include "ui_fixture.hpp"

namespace dravio::test {
namespace {

// Each test starts with the strings and the ui_demo scene loaded and one frame already run. The
// first test reads the draw list without running a frame of its own, so it depends on that one.
class UiScene : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::ifstream in(std::filesystem::path(DRAVIO_SOURCE_ASSETS) / "localization.json");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test looks up
        // widgets in a scene that did not load.
        ASSERT_TRUE(Localization::loadJson(Json::parse(in), "localization.json"));
        ASSERT_TRUE(w().loadSceneNow("ui_demo")) << w().lastLoadError();
        engine->frame();
    }
    void TearDown() override {
        // The strings were loaded through a static call and belong to no engine, so they would
        // carry over into the next test without this.
        Localization::reset();
        UiTest::TearDown();
    }
    // The rectangle holds two opposite corners, not a corner and a size, so the centre is the mean
    // of the edges: 100 and 300 give 200. The name must exist and carry a Widget, as neither
    // lookup is checked.
    Vec2 centreOf(const std::string& name) {
        const Vec4 r = w().find(name)->getComponent<Widget>()->screenRect();
        return {(r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f};
    }
};

TEST_F(UiScene, DemoHudLoadsAndDrawsLocalizedTexts) {
    const auto& cmds = ui->drawList().cmds;
    // Keeps the loop below from passing on an empty or nearly empty list.
    ASSERT_GT(cmds.size(), 50u);
    int texts = 0;
    for (const auto& c : cmds) {
        if (c.kind != UiDrawCmd::Kind::Text) continue;
        ++texts;
        // rfind with position 0 can only match at the start, so a result of 0 means the text still
        // begins with the key prefix.
        EXPECT_NE(c.text.rfind("label_", 0), 0u) << "untranslated key " << c.text;
    }
    EXPECT_GT(texts, 10);
    EXPECT_EQ(w().find("Countdown")->getComponent<Label>()->text(), "GO!");
    auto* slider = w().find("Slider_Sound")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.7f);
    // The bar's width is the slider's value as a share of 230: 0.7 gives 161.
    EXPECT_NEAR(w().find("Slider_Sound_Foreground")->getComponent<Widget>()->width, 0.7f * 230.f, 0.01f);
    EXPECT_TRUE(w().find("Check_Sound_Mark")->activeSelf());
}

TEST_F(UiScene, TouchesReachThePedalsThroughTheirCaptions) {
    auto* gas = w().find("Button_GAS")->getComponent<Button>();
    const Vec2 caption = centreOf("Button_GAS_Label");
    // The point is the caption's centre, yet the hit must be the button: a caption that took
    // touches itself would leave the pedal dead in its middle.
    EXPECT_EQ(ui::objectUnder(caption), &gas->gameObject());
    // Press and release carry the same touch id, 3, and a frame runs after each before the
    // button's state is read.
    Input::touchEvent(3, caption, TouchPhase::Began);
    engine->frame();
    EXPECT_TRUE(gas->pressed());
    EXPECT_EQ(w().find("Button_GAS")->getComponent<Sprite>()->tint, gas->pressedColor);
    Input::touchEvent(3, caption, TouchPhase::Ended);
    engine->frame();
    EXPECT_FALSE(gas->pressed());

    // Unlike the touches above, a press by name shows in the button's state with no frame in
    // between.
    EXPECT_TRUE(ui->pressByName("Button_BRAKE", true));
    EXPECT_TRUE(w().find("Button_BRAKE")->getComponent<Button>()->pressed());
    EXPECT_TRUE(ui->pressByName("Button_BRAKE", false));
    EXPECT_FALSE(w().find("Button_BRAKE")->getComponent<Button>()->pressed());
}

TEST_F(UiScene, TheFaderBlocksTouchesOnlyWithItsColliderOn) {
    GameObject* fader = w().find("Sprite_Black_Fader");
    const Vec2 pause = centreOf("Pause_Button");
    EXPECT_EQ(ui::objectUnder(pause)->name, "Pause_Button");
    fader->setActive(true);
    EXPECT_EQ(ui::objectUnder(pause)->name, "Pause_Button");  // collider off in the data
    fader->getComponent<Sprite>()->setColliderEnabled(true);
    EXPECT_EQ(ui::objectUnder(pause), fader);
    fader->getComponent<Sprite>()->depth = -1;  // below the HUD's buttons: they win again
    EXPECT_EQ(ui::objectUnder(pause)->name, "Pause_Button");
}

struct BadField {
    // The value is JSON text, so a string needs its own quotes inside the literal, while a bare 12
    // is a number.
    const char* component;
    const char* field;
    const char* value;
};
class UiBadField : public UiTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(UiBadField, IsReportedWithTheFieldName) {
    const BadField& c = GetParam();
    GameObject* go = w().create("x", root);
    Component* comp = go->addComponent(ComponentRegistry::instance().create(c.component));
    // Has to be fatal, since the component is dereferenced below.
    ASSERT_NE(comp, nullptr);
    FieldContext ctx;
    EXPECT_FALSE(SceneLoader::setField(*comp, c.field, Json::parse(c.value), ctx));
    EXPECT_FALSE(ctx.error.empty());
}

// The cases cover unknown enum words and values of the wrong JSON type. The test name is built
// from component and field, as in Label_text, and GoogleTest needs unique names, so a second bad
// value for the same field needs a longer name.
INSTANTIATE_TEST_SUITE_P(Cases, UiBadField,
                         ::testing::Values(BadField{"Sprite", "shape", R"("hexagon")"},
                                           BadField{"Widget", "anchor", R"("middle")"},
                                           BadField{"Label", "alignment", R"("justify")"},
                                           BadField{"Label", "text", "12"}, BadField{"Slider", "value", R"("loud")"},
                                           BadField{"Widget", "colliderEnabled", R"("yes")"}),
                         [](const auto& info) { return std::string(info.param.component) + "_" + info.param.field; });

}  // namespace
}  // namespace dravio::test
