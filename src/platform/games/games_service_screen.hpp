#pragma once
// GamesServiceScreen — the local games service's full-screen page (the leaderboard, the
// achievements), drawn with the game's UI toolkit over whatever is on screen. It lives on its
// own persistent object "GamesServiceScreen", swallows touches while open and closes with the
// back key (Escape) or its Back button. Only one page is open at a time.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/label.hpp"

namespace dravio::platform {

struct GamesScreenColumn {
    float x = 0.f;  // UI units from the card's centre
    TextAlignment alignment = TextAlignment::Left;
};

struct GamesScreenRow {
    std::vector<std::string> cells;  // one per column
    bool highlight = false;          // the player's own row, an unlocked achievement
    bool dim = false;                // a locked achievement
};

struct GamesScreenPage {
    std::string kind;  // "leaderboard" or "achievements"
    std::string title;
    std::string subtitle;  // the player's line (best score and rank, unlocked count)
    std::vector<GamesScreenColumn> columns;
    std::vector<GamesScreenRow> rows;
    std::string emptyText;  // shown when there are no rows
    bool loading = false;   // the records are still being read: emptyText says so
};

class GamesServiceScreen : public Component {
    DRAVIO_COMPONENT(GamesServiceScreen)
public:
    static constexpr const char* kObjectName = "GamesServiceScreen";
    static constexpr int kDepth = 900;  // above the game's own UI

    std::string page;  // kind of the open page; read by scripts
    int rowCount = 0;
    bool loading = false;  // the page waits for its records

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;

    // Opens a page, replacing the one that is open. Needs a world; false without one.
    static bool open(const GamesScreenPage& page);
    // The open page's component, or null.
    static GamesServiceScreen* current();
    static bool isOpen() { return current() != nullptr; }
    void close();

private:
    void build(const GamesScreenPage& p);
};

// Closes the open page on the back key before any component sees the key, so that the key
// that closes the page does not also act on the screen behind it (a run's pause menu).
class GamesScreenBackKey final : public EngineSystem {
public:
    void frameStart() override;
};

}  // namespace dravio::platform
