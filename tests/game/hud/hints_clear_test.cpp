// The first-run help keeps clear of the road: in a wide, a very wide, a 4:3 and an upright
// window, no help card stands over the lanes ahead (where the traffic comes from), nor over a
// mirror, while the help is up after the first count-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/widget.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/session/game_reset.hpp"
#include "game/traffic/random_car_spawner.hpp"
#include "platform/store/key_value_store.hpp"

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

struct Rect {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(Vec2 p) { x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y); }
    bool contains(Vec2 p) const { return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1; }
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

class HintsClear : public ::testing::Test {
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
    Rect drawn(const char* name) {
        GameObject* go = engine_->world().find(name);
        auto* w = go ? go->getComponent<Widget>() : nullptr;
        if (!w || !w->placement().valid) return {};
        const Vec4 r = w->screenRect();
        return Rect{r.x, r.y, r.z, r.w};
    }
    Rect mirror(const char* name, const Shape& s) {
        Rect r;
        GameObject* m = engine_->world().find(name);
        const auto* placed = m ? m->getComponent<MeshRenderer>()->placement() : nullptr;
        const Camera* eye = Camera::main();
        if (!placed || !eye) return r;
        for (int i = 0; i < 8; ++i) {
            const Vec3 c((i & 1) ? placed->bounds.max.x : placed->bounds.min.x,
                         (i & 2) ? placed->bounds.max.y : placed->bounds.min.y,
                         (i & 4) ? placed->bounds.max.z : placed->bounds.min.z);
            const Vec3 p = eye->worldToScreenPoint(c, Vec2(s.w, s.h));
            r.add(Vec2(std::clamp(p.x, 0.f, float(s.w)), std::clamp(p.y, 0.f, float(s.h))));
        }
        return r;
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

    std::unique_ptr<Engine> engine_;

private:
    std::unique_ptr<platform::KeyValueStore> previous_;
};

TEST_F(HintsClear, NoHelpCardCoversTheLanesAheadOrAMirrorInAnyShape) {
    EngineOptions eo;
    eo.frameDt = 0.05;
    eo.assets = DRAVIO_SOURCE_ASSETS;
    eo.seed = 3;
    eo.input = eo.triggers = eo.tweens = eo.ui = true;
    engine_ = bootEngine(std::move(eo));
    GameStateManager::selectedLevel = Level::SUBURB;
    ASSERT_TRUE(engine_->world().loadSceneNow(GameStateManager::getSelectedLevelName()))
        << engine_->world().lastLoadError();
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
