// The first-run help keeps clear of the road: in a wide, a very wide, a 4:3 and an upright
// window, no help card stands over the lanes ahead (where the traffic comes from), nor over a
// mirror, while the help is up after the first count-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "../run_scene_fixture.hpp"
#include "engine/core/time.hpp"
#include "game/traffic/random_car_spawner.hpp"
#include "screen_rect.hpp"

namespace dravio::test {
namespace {

struct Shape {
    const char* name;
    int w, h;
};
constexpr Shape kShapes[] = {{"16x9", 1280, 720}, {"21x9", 1680, 720}, {"4x3", 960, 720}, {"portrait", 720, 1280}};
const char* const kHelp[] = {"panel_help_brake", "panel_help_gas", "panel_help_auto_acc"};

// Road ahead nearer than this is under the bonnet in every car; from here on the traffic in
// the lanes must stay in sight. World units.
constexpr float kNearestLaneSeen = 50.f;

using Rect = ScreenRect;

class HintsClear : public RunSceneTest<> {
protected:
    // Drawn at any alpha: the cards may still be fading in.
    Rect drawn(const char* name) { return widgetOnScreen(engine_->world(), name, 0.f); }
    Rect mirror(const char* name, const Shape& s) {
        return shapeOnScreen(engine_->world().find(name), Vec2(s.w, s.h)).cutTo(Vec2(s.w, s.h));
    }
    // The lanes' road ahead, seen from the eye, that falls under the card: a few of its points.
    std::string lanesUnder(const Rect& card, const Shape& s, float left, float right) {
        const Camera* eye = Camera::main();
        const Vec3 from = eye->gameObject().transform.position();
        std::ostringstream out;
        int found = 0;
        for (float d = kNearestLaneSeen; d < eye->farClip && found < 3; d *= 1.03f)
            for (int i = 0; i <= 24 && found < 3; ++i) {
                const float x = left + (right - left) * static_cast<float>(i) / 24.f;
                const Vec3 p = eye->worldToScreenPoint(Vec3(x, 0.f, from.z + d), Vec2(s.w, s.h));
                if (p.z > 0.f && card.contains(Vec2(p.x, p.y))) {
                    out << "x " << x << " at " << d << " ahead; ";
                    ++found;
                }
            }
        return out.str();
    }
};

TEST_F(HintsClear, NoHelpCardCoversTheLanesAheadOrAMirrorInAnyShape) {
    bootRun();
    GameStateManager::selectedLevel = Level::SUBURB;
    ASSERT_TRUE(loadRun());
    Input::setScreen(1280, 720, 0.f);
    for (int i = 0; i < 400 && !engine_->world().find("panel_help_brake")->activeInHierarchy(); ++i)
        engine_->runFrames(1);
    ASSERT_TRUE(engine_->world().find("panel_help_brake")->activeInHierarchy()) << "the first run shows its help";
    // The automatic-gas card takes the place of the two others; its place is checked with them.
    engine_->world().find("panel_help_auto_acc")->setActive(true);

    const auto* spawner = engine_->world().findComponent<RandomCarSpawner>();
    ASSERT_NE(spawner, nullptr);
    const auto& lanes = spawner->getLanes();
    ASSERT_GE(lanes.size(), 2u);
    const float halfLane = (lanes[1] - lanes[0]) / 2.f;
    const float left = *std::min_element(lanes.begin(), lanes.end()) - halfLane;
    const float right = *std::max_element(lanes.begin(), lanes.end()) + halfLane;

    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        Input::setScreen(s.w, s.h, 0.f);
        engine_->runFrames(1);
        for (const char* h : kHelp) {
            const Rect card = drawn(h);
            ASSERT_FALSE(card.empty()) << h;
            EXPECT_TRUE(card.x0 >= 0.f && card.y0 >= 0.f && card.x1 <= float(s.w) && card.y1 <= float(s.h))
                << h << " is whole on the screen: " << card;
            EXPECT_EQ(lanesUnder(card, s, left, right), "") << h << " " << card;
            for (const char* m : {"rear_view_mirror", "mirror_left", "mirror_right"}) {
                const Rect r = mirror(m, s);
                if (!r.empty()) {
                    EXPECT_FALSE(card.overlaps(r)) << h << " " << card << " over " << m << " " << r;
                }
            }
        }
    }
}

}  // namespace
}  // namespace dravio::test
