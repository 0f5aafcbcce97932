// Clicks on the menu's real panels go where the player sees them land: the promotion popup's
// close button closes it and opens nothing, and on no panel does a click reach a button that
// another button's drawing (its face, caption, icon or badge) covers at that spot.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "engine/ui/ui_events.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "menu_fixture.hpp"

namespace dravio::test {
namespace {

std::shared_ptr<const UiImage> picture() {
    auto img = std::make_shared<UiImage>();
    img->width = img->height = 1;
    img->rgba = {200, 40, 40, 255};
    img->id = UiImage::nextId();
    return img;
}

// The widget of the button a drawing belongs to: the nearest object, itself or up its parents,
// whose widget takes touches; null for a drawing of nothing.
const Widget* buttonOf(const Widget* w) {
    if (w->colliderSwitchedOff()) return nullptr;
    for (const GameObject* go = &w->gameObject(); go; go = go->parent())
        for (auto& c : go->components())
            if (auto* own = dynamic_cast<const Widget*>(c.get()); own && own->enabled() && own->colliderEnabled())
                return own;
    return nullptr;
}

std::string nameOf(const Widget* w) { return w ? w->gameObject().name : "nothing"; }

class MenuClicks : public MenuTest {
public:
    // What the panels' set-ups need.
    MManager& m() { return *menu(); }
    void wait(double s) { seconds(s); }
    void watched() { watchVideo(); }
    void showNotice(const char* name) { find(name)->setActive(true); }

protected:
    // Opens the menu past the terms, with the promotion popup up when `popup` is set.
    void openAgreed(bool popup) {
        SecureSaveGameManager::saveAgreement(true);
        if (popup) {
            promos->isReady = true;
            promos->main = MenuPromo{"https://promo.example/main", picture()};
        }
        open();
        seconds(1.2);  // the popup's wait and fade
    }
    Vec2 screenPoint(const char* name, Vec2 offsetUi = Vec2(0.f)) {
        const UiPlacement& p = find(name)->getComponent<Widget>()->placement();
        return p.toScreen(offsetUi);
    }
    void tap(Vec2 pixel) {
        Input::touchEvent(0, pixel, TouchPhase::Began);
        Input::touchEvent(0, pixel, TouchPhase::Ended);
        frames(2);
    }
};

// Every point of the close button's disc, where it lies over the picture as much as where it
// stands out of it, closes the popup; the tap over the picture opens no page.
TEST_F(MenuClicks, ThePopupsCloseButtonClosesItAndOpensNothing) {
    openAgreed(true);
    ASSERT_TRUE(shown("crossMainDialog"));
    ASSERT_EQ(menu()->currentMenu, 9);
    const Widget* close = find("crossCloseButton")->getComponent<Widget>();
    const Widget* picture = find("crossAdButton")->getComponent<Widget>();
    int overPicture = 0;
    for (float y = -28.f; y <= 28.f; y += 4.f)
        for (float x = -28.f; x <= 28.f; x += 4.f) {
            if (x * x + y * y > 28.f * 28.f) continue;
            const Vec2 at = screenPoint("crossCloseButton", {x, y});
            if (picture->containsScreenPoint(at)) ++overPicture;
            const GameObject* hit = ui::objectUnder(at);
            EXPECT_EQ(hit, &close->gameObject()) << "at (" << x << ", " << y << ") of the close button the tap goes to "
                                                 << (hit ? hit->name : "nothing");
        }
    ASSERT_GT(overPicture, 20) << "the close button is expected to sit on the picture's corner";

    // A real tap where the close button covers the picture, beside its glyph.
    const Vec2 at = screenPoint("crossCloseButton", {-22.f, -8.f});
    ASSERT_TRUE(picture->containsScreenPoint(at));
    const int opened = MenuLinks::openedCount;
    tap(at);
    EXPECT_FALSE(shown("crossMainDialog"));
    EXPECT_EQ(menu()->currentMenu, 0);
    EXPECT_EQ(MenuLinks::openedCount, opened) << "the tap on the close button asked for " << MenuLinks::lastOpened;
    EXPECT_TRUE(launched.empty()) << launched.front();
}

// The panels the menu shows, each brought to the front as a player does.
struct PanelCase {
    const char* name;
    const char* root;  // the object whose buttons must be reachable; "" for the whole screen
    bool agreed;
    bool popup;
    std::function<void(MenuClicks&)> show;
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

struct ScreenShape {
    int w, h;
};

class EveryPanel : public MenuClicks, public ::testing::WithParamInterface<PanelCase> {};

// Over a fine grid of the screen, the click at each point goes to the button whose drawing is on
// top there; and every button of the panel in front can be clicked somewhere.
TEST_P(EveryPanel, NoClickReachesAButtonThatAnotherButtonCoversThere) {
    const PanelCase& c = GetParam();
    if (c.agreed) {
        openAgreed(c.popup);
    } else {
        open();
    }
    c.show(*this);
    seconds(1.0);
    for (const ScreenShape shape : {ScreenShape{1280, 720}, ScreenShape{1680, 720}, ScreenShape{1024, 768}}) {
        Input::setScreen(shape.w, shape.h, 0.f);
        frames(1);
        UiLayout& layout = engine->system<UiSystem>()->layout();
        layout.update();
        const std::vector<Widget*>& order = layout.drawOrder();
        const GameObject* front = *c.root ? find(c.root) : nullptr;
        std::set<const Widget*> inFront, reached;
        for (const Widget* w : order)
            if (w->colliderEnabled() && w->showsInk() && w->gameObject().activeInHierarchy()) {
                bool under = !front;
                for (const GameObject* go = &w->gameObject(); go && !under; go = go->parent()) under = go == front;
                if (under) inFront.insert(w);
            }
        std::ostringstream faults;
        int faultCount = 0;
        for (int y = 2; y < shape.h; y += 6)
            for (int x = 2; x < shape.w; x += 6) {
                const Vec2 p(static_cast<float>(x), static_cast<float>(y));
                const Widget* hit = layout.widgetUnder(p);
                reached.insert(hit);
                // The topmost drawing at p that belongs to a button (or that takes touches itself).
                const Widget* expected = nullptr;
                const Widget* drawing = nullptr;
                for (auto it = order.rbegin(); it != order.rend(); ++it) {
                    const Widget* w = *it;
                    if (!w->gameObject().activeInHierarchy() || !w->containsScreenPoint(p)) continue;
                    if (w->colliderEnabled()) {
                        expected = drawing = w;
                        break;
                    }
                    if (!w->showsInk()) continue;
                    if (const Widget* b = buttonOf(w)) {
                        expected = b;
                        drawing = w;
                        break;
                    }
                }
                if (hit != expected && ++faultCount <= 8)
                    faults << "at (" << x << ", " << y << ") the click goes to " << nameOf(hit) << ", though "
                           << nameOf(drawing) << " of " << nameOf(expected) << " is drawn over it; ";
            }
        EXPECT_EQ(faultCount, 0) << shape.w << "x" << shape.h << ": " << faults.str();
        for (const Widget* b : inFront)
            EXPECT_TRUE(reached.count(b)) << shape.w << "x" << shape.h << ": no click reaches " << nameOf(b);
    }
    Input::reset();
}

INSTANTIATE_TEST_SUITE_P(
    Panels, EveryPanel,
    ::testing::Values(
        PanelCase{"Agreement", "agreementPanel", false, false, [](MenuClicks&) {}},
        PanelCase{"MainScreen", "", true, false, [](MenuClicks&) {}},
        PanelCase{"Cars", "carsDialog", true, false, [](MenuClicks& t) { t.m().playPressed(); }},
        PanelCase{"Locations", "levelsDialog", true, false,
                  [](MenuClicks& t) {
                      t.m().playPressed();
                      t.wait(0.6);
                      t.m().shop.car1Pressed();
                  }},
        PanelCase{"FreeCash", "freeCoinsDialog", true, false, [](MenuClicks& t) { t.m().freeCoinsPressed(); }},
        PanelCase{"Options", "optionsDialog", true, false, [](MenuClicks& t) { t.m().optionsPressed(); }},
        PanelCase{"Quit", "confirmExitDialog", true, false, [](MenuClicks& t) { t.m().promotions.exitPressed(); }},
        PanelCase{"Popup", "crossMainDialog", true, true, [](MenuClicks&) {}},
        PanelCase{"NoVideo", "noVidDialog", true, false,
                  [](MenuClicks& t) {
                      t.m().freeCoinsPressed();
                      t.showNotice("noVidDialog");
                  }},
        PanelCase{"Reward", "congratsRewardDialog", true, false,
                  [](MenuClicks& t) {
                      t.m().freeCoinsPressed();
                      t.wait(0.6);
                      t.watched();
                  }}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace dravio::test
