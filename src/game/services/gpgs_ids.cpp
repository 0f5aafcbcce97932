/*
 * Holds the table that ties each settings name to its static id string, and lets the settings
 * replace those ids. configure checks one entry at a time and writes the good ones through the
 * table's pointers. It has to run before the GPGSManager instance is made, since that copies the
 * leaderboard id once; the achievement ids are read through pointers and follow later changes.
 */
#include "game/services/gpgs_ids.hpp"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/json_read.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"

namespace dravio {

DRAVIO_STATIC_FIELDS(GPGSIds) {
    v("leaderboard_scores", GPGSIds::leaderboard_scores)
        .unit("leaderboard id")
        .about("the games service's id of the leaderboard of run scores");
    v("achievement_score_250_points", GPGSIds::achievement_score_250_points)
        .unit("achievement id")
        .about("the games service's id of the achievement for 250 points in a run");
    v("achievement_score_500_points", GPGSIds::achievement_score_500_points)
        .unit("achievement id")
        .about("the games service's id of the achievement for 500 points in a run");
    v("achievement_score_1000_points", GPGSIds::achievement_score_1000_points)
        .unit("achievement id")
        .about("the games service's id of the achievement for 1000 points in a run");
    v("achievement_score_2000_points", GPGSIds::achievement_score_2000_points)
        .unit("achievement id")
        .about("the games service's id of the achievement for 2000 points in a run");
    v("achievement_score_5000_points", GPGSIds::achievement_score_5000_points)
        .unit("achievement id")
        .about("the games service's id of the achievement for 5000 points in a run");
}

namespace {

// Serves both passes of configure; an id left out here could not be set from the settings and
// would be reported there as unknown.
std::pair<const char*, std::string*> entries[] = {
    {"leaderboard_scores", &GPGSIds::leaderboard_scores},
    {"achievement_score_250_points", &GPGSIds::achievement_score_250_points},
    {"achievement_score_500_points", &GPGSIds::achievement_score_500_points},
    {"achievement_score_1000_points", &GPGSIds::achievement_score_1000_points},
    {"achievement_score_2000_points", &GPGSIds::achievement_score_2000_points},
    {"achievement_score_5000_points", &GPGSIds::achievement_score_5000_points},
};

// Accepts 1 to 64 bytes from 0x21 to 0x7e. That refuses blanks, control characters and, as the
// bytes are unsigned, each byte of a non-ASCII UTF-8 character.
bool usableId(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

}  // namespace

void GPGSIds::configure(const nlohmann::json& games) {
    if (!games.is_object() || !games.contains("ids")) return;
    const auto& ids = games["ids"];
    if (!ids.is_object()) {
        log::error("settings: games.ids must be an object of ids; keeping the games-service ids");
        return;
    }
    // Entries stand alone: a bad one is logged and skipped, while the others still take effect.
    for (auto& [name, target] : entries) {
        if (!ids.contains(name)) continue;
        const auto& v = ids[name];
        if (!v.is_string() || !usableId(v.get<std::string>())) {
            log::error("settings: games.ids.{} is not a usable id ({}); keeping \"{}\"", name, jsonExcerpt(v), *target);
            continue;
        }
        *target = v.get<std::string>();
    }
    // Goes over the given keys the other way round, so that a misspelt name is reported instead of
    // silently having no effect.
    for (auto it = ids.begin(); it != ids.end(); ++it) {
        bool known = false;
        for (auto& [name, target] : entries) known = known || it.key() == name;
        if (!known) log::warn("settings: games.ids has an unknown entry '{}'; ignored", excerpt(it.key()));
    }
}

}  // namespace dravio
