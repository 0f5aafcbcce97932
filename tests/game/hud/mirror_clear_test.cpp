// Nothing of the run's screen covers the mirrors: not the score and speed boxes at the top, not
// the controls shown after every load, not the first-run help, not the buttons, in any of the five cockpits,
// on a wide, a very wide, a square-ish and an upright screen, standing at the start and at speed.
// Nor do the controls shown at the start cover the pedal pads.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "../../param_names.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/widget.hpp"
#include "game/autopilot/autopilot.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/session/game_reset.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::test {
namespace {

struct Screen {
    const char* name;
    int w, h;
};
constexpr Screen kScreens[] = {{"16x9", 1280, 720}, {"21x9", 1680, 720}, {"4x3", 960, 720}, {"portrait", 720, 1280}};
constexpr float kCarSpeeds[] = {95.f, 135.f, 115.f, 150.f, 158.f};

struct Rect {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(Vec2 p) { x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y); }
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

class MirrorClear : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        resetGame();
        previous_ = platform::setStore(std::make_unique<platform::MemoryKeyValueStore>());
        ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
        fgStorage::Reload();
    }
    void TearDown() override {
        engine_.reset();
        Input::reset();
        platform::setStore(std::move(previous_));
        fgStorage::Reload();
        resetGame();
    }

    // A mirror's housing on the screen, pixels, y up, cut to the screen; empty when it is out of view.
    Rect onScreen(const char* name, const Screen& s) {
        Rect r;
        GameObject* mirror = engine_->world().find(name);
        EXPECT_NE(mirror, nullptr) << name;
        if (!mirror) return r;
        const auto* placed = mirror->getComponent<MeshRenderer>()->placement();
        const Camera* eye = Camera::main();
        if (!placed || !eye) return r;
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner((i & 1) ? placed->bounds.max.x : placed->bounds.min.x,
                              (i & 2) ? placed->bounds.max.y : placed->bounds.min.y,
                              (i & 4) ? placed->bounds.max.z : placed->bounds.min.z);
            const Vec3 p = eye->worldToScreenPoint(corner, Vec2(s.w, s.h));
            r.add(Vec2(std::clamp(p.x, 0.f, float(s.w)), std::clamp(p.y, 0.f, float(s.h))));
        }
        return r;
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
    Rect drawn(const char* name) {
        Rect r;
        GameObject* go = engine_->world().find(name);
        auto* w = go ? go->getComponent<Widget>() : nullptr;
        if (!w || !w->placement().valid || w->placement().alpha < 0.02f) return r;
        const Vec4 sr = w->screenRect();
        return Rect{sr.x, sr.y, sr.z, sr.w};
    }

    std::unique_ptr<Engine> engine_;

private:
    std::unique_ptr<platform::KeyValueStore> previous_;
};

TEST_P(MirrorClear, NothingOfTheHudCoversTheMirrors) {
    const int car = GetParam();
    EngineOptions eo;
    eo.frameDt = 0.05;
    eo.assets = DRAVIO_SOURCE_ASSETS;
    eo.seed = 3;
    eo.input = eo.triggers = eo.tweens = eo.ui = true;
    engine_ = bootEngine(std::move(eo));
    GameStateManager::selectedLevel = Level::SUBURB;
    Globals::selectedCar = car;
    GameStateManager::carSpeed = kCarSpeeds[car];
    Autopilot::requested = true;
    ASSERT_TRUE(engine_->world().loadSceneNow(GameStateManager::getSelectedLevelName()))
        << engine_->world().lastLoadError();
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
