// Every text of the run's screen and the menus that stands on a back (the button, card or
// plate drawn under it) stays inside that back, clear of the icons and badges that share it,
// and large enough to read, in each of the game's languages.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "../../param_names.hpp"
#include "../hud/hud_fixture.hpp"
#include "../menu/menu_fixture.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/localization.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/ui_text.hpp"
#include "engine/ui/widget.hpp"
#include "game/menu/m_manager.hpp"

namespace dravio::test {
namespace {

// UI units a text keeps free of its back's edge on each side, and of an icon or badge beside it.
constexpr float kSideRoom = 4.f;
constexpr float kIconRoom = 2.f;
// The smallest glyph height, UI units, that still reads on a phone (the screen is 768 units
// high): a text is never drawn smaller, unless it was made smaller than that on purpose.
constexpr float kLegible = 20.f;

// A rectangle in the local space of a text's parent.
struct Box {
    float x0, y0, x1, y1;
    std::string name;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box boxOf(const Widget& w, Vec2 at, Vec2 size) {
    return {at.x - w.pivot.x * size.x, at.y - w.pivot.y * size.y, at.x + (1.f - w.pivot.x) * size.x,
            at.y + (1.f - w.pivot.y) * size.y, w.gameObject().name};
}
Vec2 at2(const GameObject& go) {
    const Vec3 p = go.transform.localPosition();
    return {p.x, p.y};
}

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

// The sprites of an object and everything under it, in the space of the object's parent.
void spritesOf(const GameObject& go, Vec2 origin, std::vector<Box>& out) {
    const Vec2 at = origin + at2(go);
    if (const Sprite* s = go.getComponent<Sprite>()) out.push_back(boxOf(*s, at, s->size()));
    for (const Transform* child : go.transform.children()) spritesOf(child->gameObject(), at, out);
}

// What shares a text's back with it: the icons and badges (sprites narrower than the back, shown
// now or later) drawn on the text's siblings beside its place; not those across it (a back
// beneath, a rule above or below).
std::vector<Box> iconsBeside(const Label& label, const Sprite& back) {
    std::vector<Box> all, icons;
    const GameObject& self = label.gameObject();
    for (const Transform* sib : self.parent()->transform.children())
        if (&sib->gameObject() != &self && &sib->gameObject() != &back.gameObject())
            spritesOf(sib->gameObject(), Vec2(0.f), all);
    const Vec2 at = at2(self);
    for (const Box& b : all)
        if (b.x1 - b.x0 < back.width && !(b.x0 <= at.x && at.x <= b.x1)) icons.push_back(b);
    return icons;
}

// The texts that run over their backs or under an icon or badge on it, or that are drawn too
// small to read, language by language; empty when all fit. `settle` runs after each switch of
// language, so that texts the game writes itself follow it.
std::string textsOverTheirBacks(const World& world, const std::function<void()>& settle) {
    struct OnBack {
        const Label* label;
        const Sprite* back;
        Box backBox;
        std::vector<Box> icons;
    };
    std::vector<OnBack> onBacks;
    size_t withIcons = 0;
    for (const auto& go : world.objects()) {
        const Label* l = go->getComponent<Label>();
        if (!l || (l->key().empty() && l->text().empty())) continue;
        if (const Sprite* back = backOf(*go)) {
            const Vec2 at = back->gameObject().parent() == go->parent() ? at2(back->gameObject()) : Vec2(0.f);
            onBacks.push_back({l, back, boxOf(*back, at, back->size()), iconsBeside(*l, *back)});
            withIcons += !onBacks.back().icons.empty();
        }
    }
    if (onBacks.size() < 5 || withIcons < 3)
        return "only " + std::to_string(onBacks.size()) + " texts on backs (" + std::to_string(withIcons) +
               " beside icons) were found";
    std::ostringstream over;
    for (const std::string& language : Localization::languages()) {
        Localization::setLanguage(language);
        settle();
        for (const auto& [label, back, backBox, icons] : onBacks) {
            const std::string& text = label->drawnText();
            const float font = label->drawnFontSize();
            int lines = 1;
            const Vec3 scale = label->transform().localScale();
            const float w = ui_text::blockWidth(text, font, label->bold, &lines) * scale.x;
            const float h = ui_text::lineHeight(font) * static_cast<float>(lines) * scale.y;
            const Box box = boxOf(*label, at2(label->gameObject()), {w, h});
            const std::string what = language + " \"" + label->text() + "\" on " + back->gameObject().name;
            if (box.x0 < backBox.x0 + kSideRoom || box.x1 > backBox.x1 - kSideRoom)
                over << what << ": " << w << " wide, room " << (backBox.x1 - backBox.x0 - 2.f * kSideRoom) << "; ";
            if (h > backBox.y1 - backBox.y0)
                over << what << ": " << lines << " lines " << h << " high on " << (backBox.y1 - backBox.y0) << "; ";
            const Box clear{box.x0 - kIconRoom, box.y0, box.x1 + kIconRoom, box.y1, ""};
            for (const Box& icon : icons)
                if (clear.overlaps(icon)) over << what << ": runs under " << icon.name << "; ";
            if (font < std::min(label->fontSize, kLegible) - 0.01f)
                over << what << ": drawn at " << font << ", too small to read; ";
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
