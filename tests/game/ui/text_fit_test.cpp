// Every text of the run's screen and the menus that stands on a back (the button, card or
// plate drawn under it) stays inside that back in each of the game's languages.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/ui/label.hpp"
#include "engine/ui/localization.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/ui/widget.hpp"
#include "game/menu/m_manager.hpp"
#include "../hud/hud_fixture.hpp"
#include "../menu/menu_fixture.hpp"
#include "../../param_names.hpp"

namespace dravio::test {
namespace {

// UI units a text keeps free of its back's edge on each side.
constexpr float kSideRoom = 4.f;

// The sprite a text stands on: of those drawn under it that cover its place (its parent's, or
// an earlier sibling's), the narrowest; a screen-wide dimmer is not the text's back.
const Sprite* backOf(const GameObject& textObject) {
    const GameObject* parent = textObject.parent();
    if (!parent) return nullptr;
    const Vec3 at = textObject.transform.localPosition();
    const Sprite* best = nullptr;
    auto consider = [&](const Sprite* s, Vec3 centre) {
        if (s && std::abs(at.x - centre.x) < s->width / 2 && std::abs(at.y - centre.y) < s->height / 2 &&
            (!best || s->width < best->width))
            best = s;
    };
    consider(parent->getComponent<Sprite>(), Vec3(0.f));
    for (const Transform* sib : parent->transform.children()) {
        if (&sib->gameObject() == &textObject) break;
        consider(sib->gameObject().getComponent<Sprite>(), sib->localPosition());
    }
    return best;
}

// The texts that run over their backs, language by language; empty when all fit. `settle` runs
// after each switch of language, so that texts the game writes itself follow it.
std::string textsOverTheirBacks(const World& world, const std::function<void()>& settle) {
    std::vector<std::pair<const Label*, const Sprite*>> onBacks;
    for (const auto& go : world.objects()) {
        const Label* l = go->getComponent<Label>();
        if (!l || (l->key().empty() && l->text().empty())) continue;
        if (const Sprite* back = backOf(*go)) onBacks.emplace_back(l, back);
    }
    if (onBacks.size() < 5) return "only " + std::to_string(onBacks.size()) + " texts on backs were found";
    std::ostringstream over;
    for (const std::string& language : Localization::languages()) {
        Localization::setLanguage(language);
        settle();
        for (const auto& [label, back] : onBacks) {
            const std::string& text = label->text();
            const float w = ui_text::blockWidth(text, label->drawnFontSize(), label->bold) *
                            label->transform().localScale().x;
            const float off = label->transform().localPosition().x -
                              (back->gameObject().parent() == label->gameObject().parent()
                                   ? back->transform().localPosition().x
                                   : 0.f);
            const float room = back->width - 2.f * (kSideRoom + std::abs(off));
            if (w > room)
                over << language << " \"" << text << "\" " << w << " on " << back->gameObject().name << " (room "
                     << room << "); ";
        }
    }
    Localization::setLanguage(Localization::languages().front());
    return over.str();
}

TEST_F(HudTest, EveryTextStaysOnItsBackInEveryLanguage) {
    start();
    ASSERT_TRUE(ui_text::fontAvailable()) << "no font to measure with";
    EXPECT_EQ(textsOverTheirBacks(engine->world(), [&] { engine->frame(); }), "");
}

class MenuTexts : public MenuTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuTexts, EveryTextStaysOnItsBackInEveryLanguage) {
    open(GetParam());
    ASSERT_TRUE(ui_text::fontAvailable()) << "no font to measure with";
    EXPECT_EQ(textsOverTheirBacks(engine->world(), [&] { frames(1); }), "");
}
INSTANTIATE_TEST_SUITE_P(Scenes, MenuTexts, ::testing::Values("menu", "carselect_new"), PrintedName());

struct Rect {
    float x0, y0, x1, y1;
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

// On a phone held upright the car panel's title (the location panel's is made the same way)
// stands between the back button and the screen's right edge, whole, in every language.
TEST_F(MenuTest, UprightTheDialogTitlesStayClearOfTheBackButtonAndOnTheScreen) {
    open();
    Input::setScreen(720, 1280, 0.f);
    menu()->playPressed();  // the car panel
    seconds(1.0);
    auto rectOf = [&](const char* name) {
        const Vec4 r = find(name)->getComponent<Widget>()->screenRect();
        return Rect{r.x, r.y, r.z, r.w};
    };
    for (const std::string& language : Localization::languages()) {
        Localization::setLanguage(language);
        frames(1);
        const Rect title = rectOf("cars_title"), back = rectOf("carsBackButton");
        EXPECT_FALSE(title.overlaps(back)) << language << ": title " << title << ", back button " << back;
        EXPECT_TRUE(title.x0 >= 0.f && title.x1 <= 720.f) << language << ": title " << title;
    }
    Input::reset();
}

}  // namespace
}  // namespace dravio::test
