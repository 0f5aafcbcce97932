/*
 * Builds the service's page as a tree of UI objects from a GamesScreenPage and removes it again.
 * open closes the page that is showing, creates a persistent root object and lets build lay out
 * the veil, card, rows and Back button once; later changes to the page data need another open. The
 * Back button and GamesScreenBackKey both end in close, and current finds the open page by
 * searching the world, so no pointer to it is kept.
 */
#include "platform/games/games_service_screen.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/ui_root.hpp"

namespace dravio::platform {

DRAVIO_REGISTER_COMPONENT(GamesServiceScreen);

namespace {

// The card is centred at kCardY, so it spans y from 260 down to -340. Positions inside it count
// from its centre, with its edges at 490 either side and 300 above and below.
constexpr float kCardWidth = 980.f;
constexpr float kCardHeight = 600.f;
constexpr float kCardY = -40.f;  // leaves the top of the screen to the achievement notes
constexpr float kRowHeight = 42.f;
constexpr float kFirstRowY = 120.f;

const Vec4 kCardColor{0.10f, 0.11f, 0.14f, 0.97f};
const Vec4 kAccent{0.95f, 0.62f, 0.12f, 1.f};
const Vec4 kText{0.93f, 0.94f, 0.96f, 1.f};
const Vec4 kDimText{0.55f, 0.57f, 0.62f, 1.f};

// The position is relative to the parent, so moving the card moves all its contents.
GameObject* child(GameObject* parent, const std::string& name, Vec2 pos) {
    GameObject* go = world().create(name, parent);
    go->transform.setLocalPosition({pos.x, pos.y, 0.f});
    return go;
}

Sprite* box(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Vec4 color, int depth,
            SpriteShape shape = SpriteShape::Rect) {
    auto* s = child(parent, name, pos)->addComponent<Sprite>();
    s->setSize(size);
    s->color = color;
    s->shape = shape;
    s->depth = depth;
    return s;
}

Label* text(GameObject* parent, const std::string& name, Vec2 pos, const std::string& t, float size, Vec4 color,
            TextAlignment align, int depth, bool bold = false) {
    auto* l = child(parent, name, pos)->addComponent<Label>();
    l->fontSize = size;
    l->color = color;
    l->alignment = align;
    l->bold = bold;
    l->depth = depth;
    // Left- and right-aligned cells hang from their x; centred ones sit on it.
    l->pivot = {align == TextAlignment::Left ? 0.f : align == TextAlignment::Right ? 1.f : 0.5f, 0.5f};
    l->setText(t);
    return l;
}

}  // namespace

// Publishes the page's state by name; build sets the three values once from the page it is given.
void GamesServiceScreen::fields(FieldVisitor& v) {
    v("page", page).about("kind of the open page: \"leaderboard\" or \"achievements\"");
    v("rowCount", rowCount)
        .unit("rows")
        .range(0, 2147483647)
        .about("rows on the open page: players' scores or achievements");
    v("loading", loading).about("the page shows \"loading\" while its records are read");
}

void GamesServiceScreen::actions(ActionBinder& a) {
    // The Back button reaches this action through the string "GamesServiceScreen.close" in build;
    // renaming either side alone breaks the button.
    a("close", [this] { close(); });
}

GamesServiceScreen* GamesServiceScreen::current() {
    if (!hasWorld()) return nullptr;
    // A closed page can still be in the world until its destruction is carried out, so destroyed
    // objects are passed over.
    for (auto* s : world().findComponents<GamesServiceScreen>(true))
        if (!s->gameObject().destroyed()) return s;
    return nullptr;
}

bool GamesServiceScreen::open(const GamesScreenPage& p) {
    if (!hasWorld()) return false;
    // The old page goes first, which keeps the rule of one page at a time and leaves the new one
    // as the result of current.
    if (GamesServiceScreen* old = current()) old->close();
    GameObject* root = world().create(kObjectName);
    // Persistent, because the page belongs to the service and not to the scene it was opened over.
    root->markPersistent();
    root->addComponent<UiRoot>();
    auto* screen = root->addComponent<GamesServiceScreen>();
    screen->build(p);
    return true;
}

void GamesServiceScreen::close() {
    // Makes a second close harmless, for example the key and the button in the same frame.
    if (gameObject().destroyed()) return;
    // Gone from the lists at once, so that a page opened in the same frame is the current one.
    gameObject().setActive(false);
    world().destroy(&gameObject());
}

void GamesServiceScreen::build(const GamesScreenPage& p) {
    page = p.kind;
    rowCount = static_cast<int>(p.rows.size());
    loading = p.loading;
    GameObject* root = &gameObject();

    // The veil takes every touch meant for the screen behind.
    Sprite* veil = box(root, "Veil", {0.f, 0.f}, {6000.f, 3000.f}, {0.f, 0.f, 0.f, 0.72f}, kDepth);
    // The collider is what stops the touches; the dark colour alone would let them through to the
    // game.
    veil->setColliderEnabled(true);
    GameObject* card =
        &box(root, "Card", {0.f, kCardY}, {kCardWidth, kCardHeight}, kCardColor, kDepth + 1, SpriteShape::Rounded)
             ->gameObject();
    box(card, "TitleBar", {0.f, kCardHeight / 2 - 4.f}, {kCardWidth - 40.f, 6.f}, kAccent, 1);
    text(card, "Title", {0.f, 236.f}, p.title, 44.f, kText, TextAlignment::Center, 2, true);
    text(card, "Subtitle", {0.f, 186.f}, p.subtitle, 26.f, kAccent, TextAlignment::Center, 2);

    // A loading page comes through here too: it has no rows, and its emptyText is the loading
    // message.
    if (p.rows.empty()) text(card, "Empty", {0.f, 40.f}, p.emptyText, 28.f, kDimText, TextAlignment::Center, 2);
    for (size_t r = 0; r < p.rows.size(); ++r) {
        const auto& row = p.rows[r];
        // Rows run downwards from kFirstRowY: row 0 sits at 120, row 1 at 78 and row 3 at 120 - 3
        // * 42 = -6.
        const float y = kFirstRowY - kRowHeight * static_cast<float>(r);
        GameObject* line = child(card, "Row" + std::to_string(r), {0.f, y});
        // The band is 36 high in a pitch of 42, so neighbouring highlighted rows, such as two
        // unlocked achievements, keep a gap between them.
        if (row.highlight)
            box(line, "Band", {0.f, 0.f}, {kCardWidth - 60.f, kRowHeight - 6.f},
                {kAccent.x, kAccent.y, kAccent.z, 0.16f}, 1, SpriteShape::Rounded)
                ->cornerRadius = 8.f;
        // Stops at the shorter of the two lists, since a cell without a column has no x or
        // alignment. The first cell of a highlighted row is bold.
        for (size_t c = 0; c < row.cells.size() && c < p.columns.size(); ++c)
            text(line, "Cell" + std::to_string(c), {p.columns[c].x, 0.f}, row.cells[c], 25.f,
                 row.dim ? kDimText : kText, p.columns[c].alignment, 2, c == 0 && row.highlight);
    }

    GameObject* back =
        &box(card, "Back", {0.f, -kCardHeight / 2 + 44.f}, {220.f, 54.f}, kAccent, 2, SpriteShape::Rounded)
             ->gameObject();
    back->addComponent<Button>()->onClick = "GamesServiceScreen.close";
    text(back, "Caption", {0.f, 0.f}, "Back", 28.f, {0.08f, 0.08f, 0.1f, 1.f}, TextAlignment::Center, 1, true);
    text(card, "Hint", {kCardWidth / 2 - 30.f, -kCardHeight / 2 + 44.f}, "Esc", 22.f, kDimText, TextAlignment::Right,
         2);
}

void GamesScreenBackKey::frameStart() {
    // The key is taken only when a page was actually closed; otherwise Escape stays available to
    // the game.
    if (!Input::getKeyDown("escape")) return;
    if (GamesServiceScreen* s = GamesServiceScreen::current()) {
        s->close();
        Input::takeKeyDown("escape");
    }
}

}  // namespace dravio::platform
