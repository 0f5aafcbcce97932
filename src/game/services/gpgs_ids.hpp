#pragma once
// GPGSIds — the ids the games service issued for the game's leaderboard and achievements.
// They are configuration: the "ids" object of the "games" section of settings.json may set
// each one; the values below are the desktop service's own.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace dravio {

struct GPGSIds {
    static inline std::string leaderboard_scores = "DRVLB0000000000001";
    static inline std::string achievement_score_250_points = "DRVAC0000000000250";
    static inline std::string achievement_score_500_points = "DRVAC0000000000500";
    static inline std::string achievement_score_1000_points = "DRVAC0000000001000";
    static inline std::string achievement_score_2000_points = "DRVAC0000000002000";
    static inline std::string achievement_score_5000_points = "DRVAC0000000005000";

    // Takes the ids the "ids" object of a "games" settings section gives; an entry that is not
    // a usable id (a non-empty line of printable ASCII, at most 64 long) keeps its value, with
    // an error.
    static void configure(const nlohmann::json& gamesSection);
};

}  // namespace dravio
