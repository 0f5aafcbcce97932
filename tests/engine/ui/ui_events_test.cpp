// Touches turned into presses, drags and clicks: hit testing by depth and colliders, the
// press/drag/release sequence, the widget under a sliding finger, several fingers at once,
// disabled buttons, handlers bound by name, and presses by widget name from scripts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include "../probe_components.hpp"
#include "engine/automation/script_runner.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/checkbox.hpp"
#include "engine/ui/slider.hpp"
#include "ui_fixture.hpp"

namespace dravio::test {

// Feeds made-up touches to the UI and compares the events that come out, as lines of text, with
// the expected sequence. Touches queued by touch() are handled in the next engine->frame(), and
// the lines read "receiver:event@object under the finger", with "-" for no object. They gather in
// this one static list, which lives as long as the process, so expectations cover everything
// logged since it was last cleared. Later tests skip the touches and press by name, or watch what
// buttons, sliders and check boxes do with them.
std::vector<std::string>& UiEventProbe::log() {
    static std::vector<std::string> l;
    return l;
}
DRAVIO_REGISTER_COMPONENT(UiEventProbe);

namespace {

using Lines = std::vector<std::string>;

// ---- hit testing ----

struct BlockCase {
    // Becomes part of the gtest name, so it must be unique and made of letters and digits.
    const char* name;
    // The button sits at depth 5: 50 puts the fader over it, 0 under it.
    int blockerDepth;
    int blockerCollider;  // -1 automatic (no receiver: none), 0 off, 1 on
    bool blockerActive;
    bool buttonActive;
    const char* expected;  // object under the touch, "" for none
};

class UiHitTest : public UiTest, public ::testing::WithParamInterface<BlockCase> {};

// Both objects are centred on the origin and the touch at (10, 10) lies inside both, so depth,
// collider and active state alone decide who gets it.
TEST_P(UiHitTest, TopmostWidgetWithAnEnabledColliderTakesTheTouch) {
    const BlockCase& c = GetParam();
    GameObject* b = button("Button", {0, 0}, {100, 100}, 5);
    Sprite* fader = sprite("Fader", {0, 0}, {2000, 2000}, c.blockerDepth);
    // A negative value leaves the collider as the sprite was created, which is the automatic case.
    if (c.blockerCollider >= 0) fader->setColliderEnabled(c.blockerCollider == 1);
    fader->gameObject().setActive(c.blockerActive);
    b->setActive(c.buttonActive);
    touch(0, {10, 10}, TouchPhase::Began);
    engine->frame();
    // Hit testing takes screen pixels, so the UI position is converted first.
    GameObject* under = ui::objectUnder(px({10, 10}));
    EXPECT_EQ(under ? under->name : "", c.expected);
    const bool buttonGotIt = std::string(c.expected) == "Button";
    // The finger is never lifted, so a press is the most that can be logged. A touch that the
    // fader takes leaves the log empty.
    EXPECT_EQ(events(), buttonGotIt ? Lines{"Button:press@Button"} : Lines{});
}

// In the last case the fader's collider is off as well; otherwise the fader, not an empty result,
// would be found under the touch.
INSTANTIATE_TEST_SUITE_P(Cases, UiHitTest,
                         ::testing::Values(BlockCase{"BlockerAboveStopsTheTouch", 50, 1, true, true, "Fader"},
                                           BlockCase{"BlockerWithColliderOffLetsItThrough", 50, 0, true, true,
                                                     "Button"},
                                           BlockCase{"PlainSpriteTakesNoTouches", 50, -1, true, true, "Button"},
                                           BlockCase{"InactiveBlockerIsIgnored", 50, 1, false, true, "Button"},
                                           BlockCase{"BlockerBelowDoesNotBlock", 0, 1, true, true, "Button"},
                                           BlockCase{"InactiveButtonIsIgnored", 50, 0, true, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A close button on a picture button's corner, as a dialog has it: the close button's face is
// drawn under the picture, its glyph (a child drawing, no receiver of its own) over it; a shade
// that belongs to no button lies over the picture's middle.
struct CoverCase {
    const char* name;
    Vec2 at;            // where the finger taps, root UI units
    int glyphCollider;  // -1 automatic, 0 switched off
    float glyphAlpha;
    const char* clicked;  // the button that gets press, release and click; "" for none
};

// gtest finds this overload by argument lookup and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class UiCoverTest : public UiTest, public ::testing::WithParamInterface<CoverCase> {};

// Press, release and click must all go to one button, and the other must log nothing. The glyph's
// taps are reported under the name of its parent, Close.
TEST_P(UiCoverTest, OnlyTheTopmostWidgetUnderTheFingerTakesTheTap) {
    const CoverCase& c = GetParam();
    button("Picture", {0, 0}, {300, 200}, 2);
    GameObject* close = button("Close", {150, 100}, {64, 64}, 1);
    // Placed relative to its parent, so it is centred on the close button. It shares depth 2 with
    // the picture and still has to win where they overlap.
    Sprite* glyph = sprite("Close_glyph", {0, 0}, {30, 30}, 2, close);
    if (c.glyphCollider >= 0) glyph->setColliderEnabled(c.glyphCollider == 1);
    // Zero alpha alone is enough to stop the glyph from catching the tap; its collider setting is
    // untouched in that case.
    glyph->color.w = c.glyphAlpha;
    // Depth 10 puts the shade above everything else, yet a tap at the origin must reach the
    // picture beneath it.
    sprite("Shade", {0, 0}, {50, 50}, 10);
    touch(0, c.at, TouchPhase::Began);
    touch(0, c.at, TouchPhase::Ended);
    engine->frame();
    const std::string who = c.clicked;
    const Lines expected =
        who.empty() ? Lines{} : Lines{who + ":press@" + who, who + ":release@" + who, who + ":click@" + who};
    EXPECT_EQ(events(), expected);
}

// The picture spans x -150 to 150 and y -100 to 100, the close face x 118 to 182 and y 68 to 132,
// the glyph x 135 to 165 and y 85 to 115. So (140, 90) hits all three, (125, 75) the face and the
// picture, (160, 110) the glyph and the face, and (175, 125) the face alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiCoverTest,
    ::testing::Values(CoverCase{"TheGlyphOverThePictureIsTheCloseButtons", {140, 90}, -1, 1.f, "Close"},
                      CoverCase{"TheGlyphOutsideThePictureToo", {160, 110}, -1, 1.f, "Close"},
                      CoverCase{"TheFaceUnderThePictureIsCoveredByIt", {125, 75}, -1, 1.f, "Picture"},
                      CoverCase{"TheFaceClearOfThePictureIsTheCloseButtons", {175, 125}, -1, 1.f, "Close"},
                      CoverCase{"AGlyphSwitchedOffLetsTheTapThrough", {140, 90}, 0, 1.f, "Picture"},
                      CoverCase{"AnUnseenGlyphLetsTheTapThrough", {140, 90}, -1, 0.f, "Picture"},
                      CoverCase{"ADecorationOfNothingLetsTheTapThrough", {0, 0}, -1, 1.f, "Picture"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the event sequence ----

using UiEvents = UiTest;

TEST_F(UiEvents, PressDragReleaseOnTheSameWidgetClicks) {
    button("A", {0, 0}, {100, 100});
    touch(0, {0, 0}, TouchPhase::Began);
    engine->frame();
    touch(0, {10, 0}, TouchPhase::Moved);
    engine->frame();
    engine->frame();  // holding still sends nothing
    touch(0, {10, 20}, TouchPhase::Moved);
    engine->frame();
    touch(0, {10, 20}, TouchPhase::Ended);
    engine->frame();
    // Drags are reported in whole pixels, while touches are placed in UI units, 768 to the
    // screen's 720 pixels. 10 units are 9.375 pixels and read as 9; 20 units are 18.75 and read as
    // 18.
    const float u = 720.f / 768.f;
    const std::string dx = std::to_string(static_cast<int>(10 * u)), dy = std::to_string(static_cast<int>(20 * u));
    // Each drag carries the movement since the previous one, not since the press: the second has 0
    // in x although the finger is still 10 units to the right.
    EXPECT_EQ(events(),
              (Lines{"A:press@A", "A:drag(" + dx + ",0)@A", "A:drag(0," + dy + ")@A", "A:release@A", "A:click@A"}));
    EXPECT_EQ(ui->pressedBy(0), nullptr);
}

TEST_F(UiEvents, ReleasingElsewhereOrCancellingDoesNotClick) {
    button("A", {0, 0}, {100, 100});
    touch(0, {0, 0}, TouchPhase::Began);
    engine->frame();
    touch(0, {300, 0}, TouchPhase::Ended);
    engine->frame();
    touch(1, {0, 0}, TouchPhase::Began);
    engine->frame();
    touch(1, {0, 0}, TouchPhase::Canceled);
    engine->frame();
    // The lift at 300 units is also a movement, so a drag of 281 pixels (300 * 0.9375 = 281.25)
    // comes before the release. The cancelled finger is still over A, yet its release brings no
    // click.
    EXPECT_EQ(events(), (Lines{"A:press@A", "A:drag(281,0)@-", "A:release@-", "A:press@A", "A:release@A"}));
}

// Both phases are queued before the frame runs; neither may overwrite the other.
TEST_F(UiEvents, ATapWithinOneFrameStillPressesAndClicks) {
    button("A", {0, 0}, {100, 100});
    touch(0, {0, 0}, TouchPhase::Began);
    touch(0, {0, 0}, TouchPhase::Ended);
    engine->frame();
    EXPECT_EQ(events(), (Lines{"A:press@A", "A:release@A", "A:click@A"}));
}

TEST_F(UiEvents, HoveredObjectFollowsAFingerSlidingOntoAnotherButton) {
    // Left spans x -110 to -10 and Right 10 to 110, so -20 is still on Left and 40 is on Right.
    button("Left", {-60, 0}, {100, 100});
    button("Right", {60, 0}, {100, 100});
    touch(0, {-60, 0}, TouchPhase::Began);
    engine->frame();
    touch(0, {-20, 0}, TouchPhase::Moved);  // still on Left
    engine->frame();
    touch(0, {40, 0}, TouchPhase::Moved);  // onto Right
    engine->frame();
    touch(0, {40, 300}, TouchPhase::Moved);  // off both
    engine->frame();
    touch(0, {60, 0}, TouchPhase::Ended);  // lifted over Right: the press was Left's, no click
    engine->frame();
    std::vector<std::string> hovered;
    // Keeps just the part after '@', the object under the finger at each event.
    for (const auto& e : events()) hovered.push_back(e.substr(e.find('@') + 1));
    // One press, three drags, then two entries for the lift: the finger comes down from y 300,
    // which sends a drag before the release.
    EXPECT_EQ(hovered, (Lines{"Left", "Left", "Right", "-", "Right", "Right"}));
    EXPECT_EQ(events().front(), "Left:press@Left");
    EXPECT_EQ(events().back(), "Left:release@Right");
    EXPECT_EQ(ui::hoveredObject(), nullptr);  // outside event handling
}

TEST_F(UiEvents, EachFingerPressesAndReleasesOnItsOwn) {
    GameObject* gas = button("Gas", {200, -200}, {100, 100});
    GameObject* brake = button("Brake", {-200, -200}, {100, 100});
    touch(0, {200, -200}, TouchPhase::Began);
    touch(1, {-200, -200}, TouchPhase::Began);
    engine->frame();
    EXPECT_EQ(ui->pressedBy(0), gas);
    EXPECT_EQ(ui->pressedBy(1), brake);
    touch(1, {-200, -200}, TouchPhase::Ended);
    engine->frame();
    EXPECT_EQ(ui->pressedBy(0), gas);
    // Lifting finger 1 completes the brake's click without adding any event for the gas.
    EXPECT_EQ(events(), (Lines{"Gas:press@Gas", "Brake:press@Brake", "Brake:release@Brake", "Brake:click@Brake"}));
    Input::reset();  // the finger vanishes without an end: what it held is released
    engine->frame();
    // The release is the last entry, so a vanished finger does not click.
    EXPECT_EQ(events().back(), "Gas:release@Gas");
}

TEST_F(UiEvents, ButtonRunsItsHandlerAndADisabledButtonSwallowsTouches) {
    GameObject* go = button("Pause_Button", {0, 0}, {100, 100});
    auto* b = go->addComponent<Button>();
    // The handler is named as component and method; the component may sit on another object, here
    // "counter".
    b->onClick = "ProbeComponent.bump";
    auto* counter = w().create("counter")->addComponent<ProbeComponent>();
    // Larger and one level lower, so it would catch the second tap if the disabled button let it
    // through.
    button("Under", {0, 0}, {300, 300}, -1);

    touch(0, {0, 0}, TouchPhase::Began);
    engine->frame();
    EXPECT_TRUE(b->pressed());
    touch(0, {0, 0}, TouchPhase::Ended);
    engine->frame();
    EXPECT_EQ(counter->count, 1);
    EXPECT_FALSE(b->pressed());

    b->setIsEnabled(false);
    // Drops the events of the first tap, so that the empty list expected below speaks for the
    // disabled button alone.
    UiEventProbe::log().clear();
    touch(0, {0, 0}, TouchPhase::Began);
    touch(0, {0, 0}, TouchPhase::Ended);
    engine->frame();
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(events(), Lines{});  // neither the button's object nor what lies under it
    // Gives the tint time to arrive at the disabled colour before it is compared.
    engine->runFor(0.5);
    EXPECT_EQ(go->getComponent<Sprite>()->tint, b->disabledColor);
}

TEST_F(UiEvents, ABadHandlerNameIsLoggedAndTheGameGoesOn) {
    GameObject* go = button("B", {0, 0}, {100, 100});
    go->addComponent<Button>()->onClick = "NoSuchManager.pressed";
    touch(0, {0, 0}, TouchPhase::Began);
    touch(0, {0, 0}, TouchPhase::Ended);
    engine->frame();
    // The click is still delivered to the object although its handler cannot be resolved.
    EXPECT_EQ(events().back(), "B:click@B");
}

// ---- presses by name (automation) ----

TEST_F(UiEvents, PressByNameDeliversPressAndReleaseWithoutAPosition) {
    GameObject* gas = button("Button_GAS", {0, 0}, {100, 100});
    std::ostringstream out;
    ScriptRunner runner(out);
    // The runner has no access to the UI of its own; this hook passes its press commands on and
    // returns whether they were accepted.
    runner.hooks().press = [this](const std::string& n, bool down) { return ui->pressByName(n, down); };
    runner.run(Json::parse(R"({"press": "Button_GAS", "down": true})"));
    EXPECT_EQ(events(), Lines{"Button_GAS:press@Button_GAS"});
    runner.run(Json::parse(R"({"press": "Button_GAS", "down": false})"));
    // The log still holds the earlier press. Letting go by name counts as a click too, with the
    // button itself reported as the object under the finger.
    EXPECT_EQ(events(),
              (Lines{"Button_GAS:press@Button_GAS", "Button_GAS:release@Button_GAS", "Button_GAS:click@Button_GAS"}));

    EXPECT_FALSE(ui->pressByName("Button_NONE", true));
    gas->setActive(false);
    EXPECT_FALSE(ui->pressByName("Button_GAS", true));  // not on screen
    EXPECT_TRUE(ui->pressByName("Button_GAS", false));  // a release is always delivered
    // Nothing was pressed here, since the press on the inactive button was refused. The release
    // arrives all the same, but without a click after it.
    EXPECT_EQ(events().back(), "Button_GAS:release@Button_GAS");
}

// ---- sliders and check boxes ----

TEST_F(UiEvents, SliderFollowsTheFingerAndReportsEveryChange) {
    GameObject* track = &sprite("Slider_Sound", {0, 0}, {200, 20})->gameObject();
    GameObject* fill = &sprite("Slider_Sound_Foreground", {0, 0}, {200, 20}, 1, track)->gameObject();
    GameObject* thumb = &sprite("Thumb", {0, 0}, {30, 30}, 2, track)->gameObject();
    auto* slider = track->addComponent<Slider>();
    slider->fill = fill;
    slider->thumb = thumb;
    slider->onChange = "ProbeComponent.bump";
    auto* counter = w().create("counter")->addComponent<ProbeComponent>();
    // Settles the slider before the first touch. The count of 2 further down leaves no room for a
    // report from this frame.
    engine->frame();

    // The track runs from x -100 to 100, so -50 gives (-50 + 100) / 200 = 0.25. The fill is then
    // 200 * 0.25 = 50 wide, and the thumb sits at the finger's x.
    touch(0, {-50, 0}, TouchPhase::Began);  // a quarter along the track
    engine->frame();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-3f);
    EXPECT_NEAR(fill->getComponent<Widget>()->width, 50.f, 0.2f);
    EXPECT_NEAR(thumb->transform.localPosition().x, -50.f, 0.2f);
    touch(0, {500, 40}, TouchPhase::Moved);  // dragged past the end, off the track
    engine->frame();
    // The value is held at 1 beyond the end, and the slider keeps following although y 40 is
    // outside its 20-unit height.
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    EXPECT_EQ(counter->count, 2);
    touch(0, {500, 40}, TouchPhase::Ended);
    engine->frame();

    slider->setValue(1.f);  // no change, no report
    EXPECT_EQ(counter->count, 2);
    slider->numberOfSteps = 5;
    slider->setValue(0.3f);
    // Five steps put the stops at 0, 0.25, 0.5, 0.75 and 1, so 0.3 snaps to 0.25. That differs
    // from the old value of 1 and is reported once.
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(counter->count, 3);
}

TEST_F(UiEvents, CheckboxTogglesOnClickAndShowsItsCheckmark) {
    GameObject* box = &sprite("Check_Music", {0, 0}, {50, 50})->gameObject();
    GameObject* mark = &sprite("Mark", {0, 0}, {30, 30}, 1, box)->gameObject();
    auto* cb = box->addComponent<Checkbox>();
    cb->checkmark = mark;
    cb->onChecked = "ProbeComponent.bump";
    auto* counter = w().create("counter")->addComponent<ProbeComponent>();
    engine->frame();
    EXPECT_FALSE(mark->activeSelf());
    // After the first tap the mark is shown and lies over the point being tapped, yet the box must
    // go on receiving the clicks.
    for (int i = 0; i < 3; ++i) {
        touch(0, {0, 0}, TouchPhase::Began);
        touch(0, {0, 0}, TouchPhase::Ended);
        engine->frame();
    }
    EXPECT_TRUE(cb->value());
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(counter->count, 2);  // switched on twice, off once
}

}  // namespace
}  // namespace dravio::test
