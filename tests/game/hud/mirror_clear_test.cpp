// Nothing of the run's screen covers the mirrors: not the score and speed boxes at the top, not
// the controls shown after every load, not the first-run help, not the buttons, in any of the five cockpits,
// on a wide, a very wide, a square-ish and an upright screen, standing at the start and at speed.
// Nor do the controls shown at the start cover the pedal pads.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "../../param_names.hpp"
#include "../run_scene_fixture.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "screen_rect.hpp"

namespace dravio::test {
namespace {

struct Screen {
    const char* name;
    int w, h;
};
constexpr Screen kScreens[] = {{"16x9", 1280, 720}, {"21x9", 1680, 720}, {"4x3", 960, 720}, {"portrait", 720, 1280}};

using Rect = ScreenRect;

class MirrorClear : public RunSceneTest<::testing::TestWithParam<int>> {
protected:
    // A mirror's housing on the screen, pixels, y up, cut to the screen; empty when it is out of view.
    Rect onScreen(const char* name, const Screen& s) {
        GameObject* mirror = engine_->world().find(name);
        EXPECT_NE(mirror, nullptr) << name;
        return shapeOnScreen(mirror, Vec2(s.w, s.h)).cutTo(Vec2(s.w, s.h));
    }

    // Every drawn widget over the mirror, by name. Panels draw nothing, and the fader that
    // darkens the whole screen between scenes is not part of the run's screen.
    std::string coveringWidgets(const Rect& mirror, const Screen& s) {
        std::ostringstream out;
        for (Widget* w : Widget::enabledWidgets()) {
            if (!w->placement().valid || w->placement().alpha < 0.02f || dynamic_cast<Panel*>(w)) continue;
            if (auto* l = dynamic_cast<Label*>(w); l && l->text().empty()) continue;
            const Vec4 sr = w->screenRect();
            Rect r{sr.x, sr.y, sr.z, sr.w};
            if (r.x0 <= 0.f && r.y0 <= 0.f && r.x1 >= float(s.w) && r.y1 >= float(s.h)) continue;
            if (r.overlaps(mirror)) out << w->gameObject().name << " " << r << "; ";
        }
        return out.str();
    }

    // Where a widget shows on the screen, pixels, y up; empty when it is not drawn.
    Rect drawn(const char* name) { return widgetOnScreen(engine_->world(), name, 0.02f); }
};

TEST_P(MirrorClear, NothingOfTheHudCoversTheMirrors) {
    bootRun();
    GameStateManager::selectedLevel = Level::SUBURB;
    driveCar(GetParam());
    ASSERT_TRUE(loadRun());
    // Standing at the start while the controls are shown, then at speed.
    for (double at : {1.0, 9.0}) {
        Input::setScreen(1280, 720, 0.f);  // the autopilot drives on the screen it was started on
        engine_->runFor(at - Time::time());
        for (const Screen& s : kScreens) {
            SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(at) + " s");
            Input::setScreen(s.w, s.h, 0.f);
            engine_->runFrames(1);
            const Rect inside = onScreen("rear_view_mirror", s);
            ASSERT_FALSE(inside.empty()) << "the rear-view mirror is in view: " << inside;
            EXPECT_EQ(coveringWidgets(inside, s), "") << "rear-view mirror " << inside;
            // The door mirrors, where the screen is wide enough to show them.
            for (const char* door : {"mirror_left", "mirror_right"}) {
                const Rect m = onScreen(door, s);
                if (!m.empty()) {
                    EXPECT_EQ(coveringWidgets(m, s), "") << door << " " << m;
                }
            }
            // While the controls are shown, they stand clear of the pedal pads, and the pads of
            // each other.
            if (at == 1.0) {
                const Rect hint = drawn("controls_help_back"), brake = drawn("Pad_Brake"), gas = drawn("Pad_Gas");
                ASSERT_FALSE(hint.empty() || brake.empty() || gas.empty()) << hint << " " << brake << " " << gas;
                EXPECT_FALSE(hint.overlaps(brake)) << "controls " << hint << ", brake pad " << brake;
                EXPECT_FALSE(hint.overlaps(gas)) << "controls " << hint << ", gas pad " << gas;
                EXPECT_FALSE(brake.overlaps(gas)) << "brake pad " << brake << ", gas pad " << gas;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cars, MirrorClear, ::testing::Range(0, 5), PrintedName());

}  // namespace
}  // namespace dravio::test
