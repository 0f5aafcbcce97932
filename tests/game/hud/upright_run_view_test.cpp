// A run on a phone held upright is as drivable as on the same phone turned wide: the road over
// the bonnet takes at least as much of the screen's height, the dials are at least as large,
// and no control of any steering scheme covers the road seen through the windscreen, the dials
// or another control. In each of the five cockpits, at speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "../run_scene_fixture.hpp"
#include "engine/core/time.hpp"
#include "engine/render/loft_mesh.hpp"
#include "game/hud/hud_manager.hpp"
#include "game/traffic/random_car_spawner.hpp"
#include "screen_rect.hpp"

namespace dravio::test {
namespace {

constexpr int kLong = 1280, kShort = 720;  // the same phone, held upright and turned wide

using Rect = ScreenRect;

// The controls each scheme shows, besides the pause and high-beam buttons and the score and speed.
struct Scheme {
    const char* name;
    ControllerMode steer;
    AccelerationMode gas;
    std::vector<const char*> controls;
};
const Scheme kSchemes[] = {
    {"tilt", ControllerMode::ANALOG, AccelerationMode::MANUAL, {"Pad_Brake", "Pad_Gas"}},
    {"tilt auto", ControllerMode::ANALOG, AccelerationMode::AUTO, {"Button_BrakeForAutoAccAnalog"}},
    {"touch",
     ControllerMode::DIGITAL,
     AccelerationMode::MANUAL,
     {"Button_Left", "Button_Right", "Button_BRAKE", "Button_GAS"}},
    {"touch auto",
     ControllerMode::DIGITAL,
     AccelerationMode::AUTO,
     {"Button_Left_Auto", "Button_Right_Auto", "Button_BrakeForAutoAccDigital"}},
    {"wheel", ControllerMode::WHEEL, AccelerationMode::MANUAL, {"Sprite_Wheel", "Button_BRAKE", "Button_GAS"}},
    {"wheel auto", ControllerMode::WHEEL, AccelerationMode::AUTO, {"Sprite_Wheel", "Button_BrakeForAutoAccDigital"}},
};
const char* const kAlways[] = {"Pause_Button", "Button_Selektor", "Score_Back", "Speed_Back"};

struct RunCase {
    int car;
    Level level;
};

class UprightRunView : public RunSceneTest<::testing::TestWithParam<RunCase>> {
protected:
    void screen(int w, int h) {
        Input::setScreen(w, h, 0.f);
        engine_->runFrames(1);
        size_ = Vec2(static_cast<float>(w), static_cast<float>(h));
    }
    Vec3 project(const Vec3& world) const { return Camera::main()->worldToScreenPoint(world, size_); }
    const Bounds* boundsOf(const char* name) const {
        GameObject* go = car_->findChild(name);
        const auto* placed = go ? go->getComponent<MeshRenderer>()->placement() : nullptr;
        return placed ? &placed->bounds : nullptr;
    }
    // A shape of the car on the screen, pixels, y up, not cut to the screen.
    Rect shapeOnScreen(const char* name) const {
        const Bounds* b = boundsOf(name);
        EXPECT_NE(b, nullptr) << name;
        return b ? boxOnScreen(*b, size_) : Rect{};
    }
    // The screen row where the road starts to show over the car's front: the highest point on
    // screen of the bonnet (its loft's sections), the cowl and the dashboard (their boxes).
    float bonnetRow() const {
        float row = 0.f;
        auto consider = [&](const Vec3& world) {
            const Vec3 p = project(world);
            if (p.z > 0.f && p.x >= 0.f && p.x <= size_.x) row = std::max(row, p.y);
        };
        for (const char* name : {"nose", "cowl", "dashboard_top"}) {
            GameObject* part = car_->findChild(name);
            EXPECT_NE(part, nullptr) << name;
            if (!part) continue;
            const auto* shape = part->getComponent<MeshRenderer>();
            if (shape->mesh == "loft") {
                for (const LoftSection& section : LoftLibrary::shape(shape->loftId).sections)
                    for (Vec2 p : section.points) consider(part->transform.transformPoint(Vec3(p, section.z)));
            } else if (const Bounds* b = boundsOf(name)) {
                for (int i = 0; i < 4; ++i)
                    consider(Vec3((i & 1) ? b->max.x : b->min.x, b->max.y, (i & 2) ? b->max.z : b->min.z));
            }
        }
        return row;
    }
    float horizonRow() const { return project(car_->transform.position() + Vec3(0.f, 0.f, 1400.f)).y; }
    // Points of the road's four lanes ahead that show over the bonnet, on screen.
    std::vector<Vec2> roadSeen() const {
        const auto& lanes = engine_->world().findComponent<RandomCarSpawner>()->getLanes();
        const float half = (lanes.back() - lanes.front()) / (2.f * (lanes.size() - 1));
        const float bonnet = bonnetRow();
        std::vector<Vec2> seen;
        for (float ahead = 15.f; ahead < 900.f; ahead *= 1.08f)
            for (float x = lanes.front() - half; x <= lanes.back() + half; x += 1.f) {
                const Vec3 p = project(Vec3(x, 0.f, car_->transform.position().z + ahead));
                if (p.z > 0.f && p.x > 0.f && p.x < size_.x && p.y > bonnet && p.y < size_.y)
                    seen.emplace_back(p.x, p.y);
            }
        return seen;
    }
    // Where a widget shows on the screen, pixels, y up; empty when it is not drawn.
    Rect drawn(const char* name) const { return widgetOnScreen(engine_->world(), name, 0.02f); }

    GameObject* car_ = nullptr;
    Vec2 size_{0.f};
};

TEST_P(UprightRunView, TheRoadAndTheDialsFillTheScreenAndNoControlCoversThem) {
    const RunCase rc = GetParam();
    bootRun();
    GameStateManager::selectedLevel = rc.level;
    driveCar(rc.car);
    // Started upright, as on the phone: the controls take their size from the screen at the start.
    Input::setScreen(kShort, kLong, 0.f);
    ASSERT_TRUE(loadRun());
    engine_->runFor(8.0);
    car_ = engine_->world().findWithTag("body");
    ASSERT_NE(car_, nullptr);
    ASSERT_EQ(GameStateManager::gameState, GameState::RUNNING);

    // Turned wide: what the upright screen must match.
    screen(kLong, kShort);
    const float wideRoad = horizonRow() - bonnetRow();
    const float wideDial = shapeOnScreen("dial_speed_face").width();
    ASSERT_GT(wideRoad, 0.f);
    ASSERT_GT(wideDial, 0.f);

    screen(kShort, kLong);
    const float road = horizonRow() - bonnetRow();
    EXPECT_GE(road, wideRoad) << "pixels of road between the horizon and the bonnet, upright and wide";
    EXPECT_GE(road / kLong, wideRoad / kShort) << "the road's share of the screen's height, upright and wide";
    std::vector<Rect> dials;
    for (const char* dial : {"dial_speed_face", "dial_rpm_face"}) {
        const Rect d = shapeOnScreen(dial);
        EXPECT_GE(d.width(), wideDial) << dial << " " << d << ", pixels across upright and wide";
        EXPECT_TRUE(d.x0 >= 0.f && d.x1 <= kShort && d.y0 >= 0.f && d.y1 <= kLong) << dial << " whole: " << d;
        dials.push_back(d);
    }
    const std::vector<Vec2> seen = roadSeen();
    ASSERT_GT(seen.size(), 100u) << "the road is seen over the bonnet";

    HUDManager* hud = engine_->world().findComponent<HUDManager>();
    ASSERT_NE(hud, nullptr);
    for (const Scheme& scheme : kSchemes) {
        SCOPED_TRACE(scheme.name);
        hud->controls.SwitchSteeringPanelTo(scheme.steer, scheme.gas);
        engine_->runFrames(1);
        std::vector<std::pair<std::string, Rect>> controls;
        for (const char* name : kAlways) controls.emplace_back(name, drawn(name));
        for (const char* name : scheme.controls) controls.emplace_back(name, drawn(name));
        for (size_t i = 0; i < controls.size(); ++i) {
            const auto& [name, r] = controls[i];
            ASSERT_FALSE(r.empty()) << name << " is shown";
            EXPECT_TRUE(r.x0 >= 0.f && r.x1 <= kShort && r.y0 >= 0.f && r.y1 <= kLong) << name << " on screen: " << r;
            const auto onRoad = std::find_if(seen.begin(), seen.end(), [&](Vec2 p) { return r.contains(p); });
            EXPECT_TRUE(onRoad == seen.end())
                << name << " " << r << " covers the road at (" << onRoad->x << ", " << onRoad->y << ")";
            // The on-screen wheel is the wheel: it may stand over the dashboard as the real one does.
            if (name != "Sprite_Wheel") {
                for (const Rect& d : dials) EXPECT_FALSE(r.overlaps(d)) << name << " " << r << " covers a dial " << d;
            }
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(r.overlaps(controls[j].second))
                    << name << " " << r << " and " << controls[j].first << " " << controls[j].second;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cockpits, UprightRunView,
                         ::testing::Values(RunCase{0, Level::SUBURB}, RunCase{1, Level::SUBURB},
                                           RunCase{2, Level::SUBURB}, RunCase{3, Level::SUBURB},
                                           RunCase{4, Level::SUBURB}, RunCase{0, Level::DESERT}),
                         [](const auto& info) {
                             return "car" + std::to_string(info.param.car) +
                                    (info.param.level == Level::SUBURB ? "Suburb" : "Desert");
                         });

}  // namespace
}  // namespace dravio::test
