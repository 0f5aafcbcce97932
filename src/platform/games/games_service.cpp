/*
 * Holds the one process-wide service and maps sign-in statuses to names and back. The service sits
 * in a function-local static, made on first use, which both accessors share.
 */
#include "platform/games/games_service.hpp"

#include <array>
#include <utility>

#include "platform/games/scripted_games_service.hpp"

namespace dravio::platform {

namespace {

// Both lookups search this table, so a new status needs a row here and a larger array size;
// without one its name comes out as "Failed".
constexpr std::array<std::pair<SignInStatus, const char*>, 6> kStatusNames{{
    {SignInStatus::Success, "Success"},
    {SignInStatus::Canceled, "Canceled"},
    {SignInStatus::NetworkError, "NetworkError"},
    {SignInStatus::InternalError, "InternalError"},
    {SignInStatus::NotAuthorized, "NotAuthorized"},
    {SignInStatus::Failed, "Failed"},
}};

std::unique_ptr<GamesService>& slot() {
    static std::unique_ptr<GamesService> s;
    return s;
}

}  // namespace

const char* signInStatusName(SignInStatus s) {
    for (auto& [v, n] : kStatusNames)
        if (v == s) return n;
    return "Failed";
}

bool signInStatusFromName(const std::string& name, SignInStatus& out) {
    for (auto& [v, n] : kStatusNames)
        if (name == n) {
            out = v;
            return true;
        }
    return false;
}

GamesService& gamesService() {
    auto& s = slot();
    if (!s) s = std::make_unique<ScriptedGamesService>();
    return *s;
}

std::unique_ptr<GamesService> setGamesService(std::unique_ptr<GamesService> s) {
    // After the swap s holds the previous service, null if there was none. Installing null makes
    // the next gamesService call create a scripted one.
    std::swap(slot(), s);
    return s;
}

}  // namespace dravio::platform
