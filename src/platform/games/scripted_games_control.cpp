#include "platform/games/scripted_games_control.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "platform/games/scripted_games_service.hpp"

namespace dravio::platform {

DRAVIO_REGISTER_COMPONENT(ScriptedGamesControl);

void ScriptedGamesControl::fields(FieldVisitor& v) {
    v("failure", failure);
    auto readOnly = [&v](const char* name, const char* kind, std::function<Json()> get) {
        v.property(name, PropertyField(kind, std::move(get), nullptr));
    };
    v.property("answer", PropertyField(
                             "string", [this] { return service_ ? Json(service_->answer()) : Json(); },
                             [this](const Json& j, FieldContext& ctx) {
                                 if (!j.is_string()) return ctx.fail("expected a text, got " + j.dump());
                                 if (!service_) return ctx.fail("no scripted games service is running");
                                 service_->setAnswer(j.get<std::string>());
                                 return service_->answer() == j.get<std::string>() ||
                                        ctx.fail("not a sign-in answer: " + j.dump());
                             }));
    v.property("reportsSucceed", PropertyField(
                                     "bool", [this] { return service_ ? Json(service_->reportsSucceed()) : Json(); },
                                     [this](const Json& j, FieldContext& ctx) {
                                         if (!j.is_boolean()) return ctx.fail("expected true or false");
                                         if (!service_) return ctx.fail("no scripted games service is running");
                                         service_->setReportsSucceed(j.get<bool>());
                                         return true;
                                     }));
    readOnly("signedIn", "bool", [this] { return service_ ? Json(service_->isSignedIn()) : Json(); });
    readOnly("signInRequests", "int", [this] { return service_ ? Json(service_->signInRequests()) : Json(); });
    readOnly("signInWaiting", "bool", [this] { return service_ ? Json(service_->signInWaiting()) : Json(); });
    readOnly("postedScores", "list", [this] { return service_ ? Json(service_->postedScores()) : Json(); });
    readOnly("reportedAchievements", "list",
             [this] { return service_ ? Json(service_->reportedAchievements()) : Json(); });
    readOnly("defaultLeaderboard", "string",
             [this] { return service_ ? Json(service_->defaultLeaderboard()) : Json(); });
    readOnly("leaderboardShown", "int", [this] { return service_ ? Json(service_->leaderboardShown()) : Json(); });
    readOnly("achievementsShown", "int", [this] { return service_ ? Json(service_->achievementsShown()) : Json(); });
    readOnly("reportsAnswered", "int", [this] { return service_ ? Json(service_->reportsAnswered()) : Json(); });
}

void ScriptedGamesControl::actions(ActionBinder& a) {
    a("signInSucceed", [this] { signInSucceed(); });
    a("signInCancel", [this] { signInCancel(); });
    a("signInFail", [this] { signInFail(); });
}

void ScriptedGamesControl::signInSucceed() { resolve("Success"); }
void ScriptedGamesControl::signInCancel() { resolve("Canceled"); }
void ScriptedGamesControl::signInFail() {
    if (failure == "Success") {
        log::warn("ScriptedGamesControl: 'Success' is not a failure; answering with Failed");
        resolve("Failed");
        return;
    }
    resolve(failure);
}

void ScriptedGamesControl::resolve(const std::string& statusName) {
    if (!service_) {
        log::warn("ScriptedGamesControl: no scripted games service is running");
        return;
    }
    SignInStatus s;
    if (!signInStatusFromName(statusName, s)) {
        log::warn("ScriptedGamesControl: unknown sign-in status '{}'; answering with Failed", statusName);
        s = SignInStatus::Failed;
    }
    if (!service_->resolveSignIn(s)) log::warn("ScriptedGamesControl: no sign-in is waiting for an answer");
}

}  // namespace dravio::platform
