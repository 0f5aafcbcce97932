// Every panel of the menu has its own layout on a phone held upright: nothing a player presses
// or reads touches anything else, all of it is on the screen, the logo is there, no button
// stands over the car on the turntable, and no lamp of the garage's ceiling crosses a title.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/checkbox.hpp"
#include "engine/ui/slider.hpp"
#include "menu_fixture.hpp"

namespace dravio::test {
namespace {

constexpr float kW = 720.f, kH = 1280.f;
constexpr float kGap = 4.f;  // pixels kept free between two things

struct Rect {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(Vec2 p) { x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y); }
    bool near(const Rect& o, float gap) const {
        return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
    }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

bool pressable(const GameObject& go) {
    return go.getComponent<Button>() || go.getComponent<Slider>() || go.getComponent<Checkbox>();
}
bool insidePressable(const GameObject& go) {
    for (const GameObject* p = go.parent(); p; p = p->parent())
        if (pressable(*p)) return true;
    return false;
}
bool isAncestor(const GameObject& a, const GameObject& b) {
    for (const GameObject* p = b.parent(); p; p = p->parent())
        if (p == &a) return true;
    return false;
}

// One panel in front, as the player opens it from the main screen.
struct PanelCase {
    const char* name;
    std::function<void(MManager&)> open;
    std::vector<const char*> roots;  // what is in front: the panel and the top bar over it
};

class UprightMenu : public MenuTest, public ::testing::WithParamInterface<PanelCase> {
protected:
    Rect drawn(const GameObject& go) const {
        auto* w = go.getComponent<Widget>();
        if (!w || !go.activeInHierarchy() || !w->placement().valid || w->placement().alpha < 0.02f) return {};
        if (auto* l = dynamic_cast<Label*>(w); l && l->text().empty()) return {};
        const Vec4 r = w->screenRect();
        return Rect{r.x, r.y, r.z, r.w};
    }
    // Every button, slider, switch and text (a caption of a button goes with its button) under
    // the roots, as drawn.
    std::vector<std::pair<const GameObject*, Rect>> inFront(const std::vector<const char*>& roots) const {
        std::vector<std::pair<const GameObject*, Rect>> out;
        std::function<void(const GameObject&)> walk = [&](const GameObject& go) {
            if (!go.activeInHierarchy()) return;
            const bool text = go.getComponent<Label>() != nullptr && !insidePressable(go);
            if (pressable(go) || text) {
                const Rect r = drawn(go);
                if (!r.empty()) out.emplace_back(&go, r);
            }
            for (const GameObject* c : go.children()) walk(*c);
        };
        for (const char* root : roots) {
            GameObject* go = find(root);
            EXPECT_NE(go, nullptr) << root;
            if (go) walk(*go);
        }
        return out;
    }
    // A scene object's shapes on the screen, pixels, y up.
    Rect shapesOnScreen(const GameObject& go) const {
        Rect r;
        for (MeshRenderer* m : go.getComponentsInChildren<MeshRenderer>()) {
            if (!m->gameObject().activeInHierarchy()) continue;
            const auto* placed = m->placement();
            if (!placed) continue;
            const Bounds& b = placed->bounds;
            for (int i = 0; i < 8; ++i) {
                const Vec3 p = Camera::main()->worldToScreenPoint(
                    Vec3((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z),
                    Vec2(kW, kH));
                if (p.z > 0.f) r.add(Vec2(p));
            }
        }
        return r;
    }
};

TEST_P(UprightMenu, NothingTouchesAnythingElseAndAllOfItIsOnTheScreen) {
    const PanelCase& pc = GetParam();
    open();
    Input::setScreen(static_cast<int>(kW), static_cast<int>(kH), 0.f);
    menu()->AgreeStartPressed();
    seconds(0.1);
    pc.open(*menu());
    seconds(1.2);

    const auto items = inFront(pc.roots);
    ASSERT_GE(items.size(), 3u) << "what stands in front was found";
    std::ostringstream touching, off;
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& [a, ra] = items[i];
        if (ra.x0 < 0.f || ra.y0 < 0.f || ra.x1 > kW || ra.y1 > kH) off << a->name << " " << ra << "; ";
        for (size_t j = i + 1; j < items.size(); ++j) {
            const auto& [b, rb] = items[j];
            if (isAncestor(*a, *b) || isAncestor(*b, *a)) continue;
            if (ra.near(rb, kGap)) touching << a->name << " " << ra << " / " << b->name << " " << rb << "; ";
        }
    }
    EXPECT_EQ(touching.str(), "");
    EXPECT_EQ(off.str(), "") << "off the screen";

    // The logo stands over every panel that leaves the top bar in view.
    if (std::find(pc.roots.begin(), pc.roots.end(), std::string_view("brand")) != pc.roots.end()) {
        EXPECT_FALSE(drawn(*find("brand_name")).empty()) << "the logo is shown";
    }

    // The car on the turntable is seen whole between the buttons, where the panel leaves it free.
    // (Its body and cabin: not the light it throws on the floor.)
    GameObject* showroom = find("showroom");
    ASSERT_NE(showroom, nullptr);
    Rect car;
    for (Transform* copy : showroom->transform.children()) {
        GameObject* body = copy->gameObject().activeInHierarchy() ? copy->gameObject().findChild("body") : nullptr;
        for (const char* part : {"full_body", "interior"})
            if (GameObject* p = body ? body->findChild(part) : nullptr) {
                const Rect r = shapesOnScreen(*p);
                car.add(Vec2(r.x0, r.y0));
                car.add(Vec2(r.x1, r.y1));
            }
    }
    if (std::string_view(pc.name) == "main" || std::string_view(pc.name) == "cars") {
        ASSERT_FALSE(car.empty());
        EXPECT_TRUE(car.x0 >= 0.f && car.x1 <= kW && car.y0 >= 0.f && car.y1 <= kH) << "the car " << car;
        for (const auto& [go, r] : items)
            if (pressable(*go)) {
                EXPECT_FALSE(r.near(car, 0.f)) << go->name << " " << r << " over the car " << car;
            }
    }
    // No ceiling lamp crosses a title.
    for (int k = 0; k < 4; ++k) {
        GameObject* lamp = find(("lamp_" + std::to_string(k)).c_str());
        ASSERT_NE(lamp, nullptr);
        const Rect l = shapesOnScreen(*lamp);
        for (const auto& [go, r] : items)
            if (go->name.find("title") != std::string::npos) {
                EXPECT_FALSE(l.near(r, 0.f)) << lamp->name << " " << l << " crosses " << go->name << " " << r;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, UprightMenu,
    ::testing::Values(PanelCase{"main", [](MManager&) {}, {"brand", "cash_pill", "main_screen"}},
                      PanelCase{"cars", [](MManager& m) { m.playPressed(); }, {"brand", "cash_pill", "carsDialog"}},
                      PanelCase{"locations",
                                [](MManager& m) {
                                    m.playPressed();
                                    m.shop.car1Pressed();
                                },
                                {"brand", "cash_pill", "levelsDialog"}},
                      PanelCase{"freeCash", [](MManager& m) { m.freeCoinsPressed(); }, {"freeCoinsDialog"}},
                      PanelCase{"options", [](MManager& m) { m.optionsPressed(); }, {"optionsDialog"}},
                      PanelCase{"quit", [](MManager& m) { m.promotions.exitPressed(); }, {"confirmExitDialog"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dravio::test
