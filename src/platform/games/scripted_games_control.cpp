/*
 * Publishes a scripted games service to automation scripts as properties, and turns three actions
 * into answers for a waiting sign-in. Reads go to the attached service each time, so the component
 * itself holds just the failure name and the service pointer. The actions all end in resolve,
 * which turns a status name into a SignInStatus and hands it to the service. attach has to come
 * first: without a service its properties read as null, writes to them fail and actions only log a
 * warning.
 */
#include "platform/games/scripted_games_control.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "platform/games/scripted_games_service.hpp"

namespace dravio::platform {

DRAVIO_REGISTER_COMPONENT(ScriptedGamesControl);

void ScriptedGamesControl::fields(FieldVisitor& v) {
    v("failure", failure)
        .about(
            "sign-in status that signInFail answers with: NetworkError, Canceled, InternalError, NotAuthorized or "
            "Failed");
    // Passes no setter, and returns what v.property gives back so that unit and about can be
    // chained on it.
    auto readOnly = [&v](const char* name, const char* kind, std::function<Json()> get) {
        return v.property(name, PropertyField(kind, std::move(get), nullptr));
    };
    v.property("answer", PropertyField(
                             "string", [this] { return service_ ? Json(service_->answer()) : Json(); },
                             [this](const Json& j, FieldContext& ctx) {
                                 // The type is tested before get<std::string>(), which throws on
                                 // any other JSON type.
                                 if (!j.is_string()) return ctx.fail("expected a text, got " + j.dump());
                                 if (!service_) return ctx.fail("no scripted games service is running");
                                 service_->setAnswer(j.get<std::string>());
                                 // setAnswer returns nothing and refuses unknown names, so a
                                 // refusal shows only by reading the answer back: with "hold" in
                                 // place and "Bogus" written, answer() still gives "hold", the
                                 // comparison is false and ctx.fail reports it.
                                 return service_->answer() == j.get<std::string>() ||
                                        ctx.fail("not a sign-in answer: " + j.dump());
                             }))
        .about("how sign-ins are answered: \"hold\" (they wait for an action) or a status name to answer each at once");
    v.property("reportsSucceed", PropertyField(
                                     "bool", [this] { return service_ ? Json(service_->reportsSucceed()) : Json(); },
                                     [this](const Json& j, FieldContext& ctx) {
                                         // A number is refused as well: 0 and 1 are not JSON
                                         // booleans.
                                         if (!j.is_boolean()) return ctx.fail("expected true or false");
                                         if (!service_) return ctx.fail("no scripted games service is running");
                                         service_->setReportsSucceed(j.get<bool>());
                                         return true;
                                     }))
        .about("score and achievement reports are answered as succeeded");
    // Json() is null, which lets a script tell a missing service from a real false or 0.
    readOnly("signedIn", "bool", [this] {
        return service_ ? Json(service_->isSignedIn()) : Json();
    }).about("the service has a signed-in player (null without the scripted service)");
    readOnly("signInRequests", "int", [this] { return service_ ? Json(service_->signInRequests()) : Json(); })
        .unit("count")
        .about("sign-ins the game has started");
    readOnly("signInWaiting", "bool", [this] {
        return service_ ? Json(service_->signInWaiting()) : Json();
    }).about("a held sign-in waits for signInSucceed, signInCancel or signInFail");
    readOnly("postedScores", "list", [this] { return service_ ? Json(service_->postedScores()) : Json(); })
        .unit("points")
        .about("scores posted to the leaderboard, oldest first");
    readOnly("reportedAchievements", "list",
             [this] { return service_ ? Json(service_->reportedAchievements()) : Json(); })
        .unit("achievement ids")
        .about("achievements reported as complete, oldest first");
    readOnly("defaultLeaderboard", "string",
             [this] { return service_ ? Json(service_->defaultLeaderboard()) : Json(); })
        .unit("leaderboard id")
        .about("leaderboard that the service's screen shows, set at sign-in");
    readOnly("leaderboardShown", "int", [this] { return service_ ? Json(service_->leaderboardShown()) : Json(); })
        .unit("count")
        .about("times the leaderboard screen was opened");
    readOnly("achievementsShown", "int", [this] { return service_ ? Json(service_->achievementsShown()) : Json(); })
        .unit("count")
        .about("times the achievements screen was opened");
    readOnly("reportsAnswered", "int", [this] { return service_ ? Json(service_->reportsAnswered()) : Json(); })
        .unit("count")
        .about("score and achievement reports answered so far");
}

void ScriptedGamesControl::actions(ActionBinder& a) {
    a("signInSucceed", [this] { signInSucceed(); });
    a("signInCancel", [this] { signInCancel(); });
    a("signInFail", [this] { signInFail(); });
}

void ScriptedGamesControl::signInSucceed() { resolve("Success"); }
void ScriptedGamesControl::signInCancel() { resolve("Canceled"); }
void ScriptedGamesControl::signInFail() {
    // "Success" is a valid status name, so resolve would accept it and a failure action would sign
    // the player in.
    if (failure == "Success") {
        log::warn("ScriptedGamesControl: 'Success' is not a failure; answering with Failed");
        resolve("Failed");
        return;
    }
    resolve(failure);
}

void ScriptedGamesControl::resolve(const std::string& statusName) {
    // The control does not own the service, and null is the one case tested here, so an attached
    // service must stay alive while actions or properties can be used.
    if (!service_) {
        log::warn("ScriptedGamesControl: no scripted games service is running");
        return;
    }
    SignInStatus s;
    if (!signInStatusFromName(statusName, s)) {
        log::warn("ScriptedGamesControl: unknown sign-in status '{}'; answering with Failed", statusName);
        // A misspelt name such as "NetworkEror" still answers the sign-in, as Failed, so the game
        // is not left waiting for it.
        s = SignInStatus::Failed;
    }
    // resolveSignIn returns false when nothing waits, for example when the sign-in has already
    // been answered; the action then changes nothing and leaves only this warning.
    if (!service_->resolveSignIn(s)) log::warn("ScriptedGamesControl: no sign-in is waiting for an answer");
}

}  // namespace dravio::platform
