/*
 * Passes the game's sign-in, leaderboard and achievement calls straight on to GPGSManager, and
 * keeps one component alive to record how a sign-in ended. Authenticate makes sure that component
 * exists and then starts the sign-in; onUpdate has the waiting answers delivered each frame, and
 * the handlers subscribed in onEnable store the outcome through SecureSaveGameManager. The
 * subscriptions last from onEnable to onDisable, with the destructor as a fallback.
 */
#include "game/services/my_game_center_manager_global.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/registry.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/services/gpgs_manager.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(MyGameCenterManagerGlobal);

DRAVIO_STATIC_FIELDS(MyGameCenterManagerGlobal) {
    v.property("IsSignedIn", PropertyField(
                                 "bool", [] { return Json(MyGameCenterManagerGlobal::IsSignedIn()); }, nullptr))
        .about("the games service reports the player as signed in");
    // The object holding the one instance, null while there is none.
    v.property("instance", PropertyField(
                               "object",
                               [] {
                                   // Instance() makes the component when there is none, so
                                   // IsDestroyed is asked first; otherwise merely reading this
                                   // property would create it.
                                   return MyGameCenterManagerGlobal::IsDestroyed()
                                              ? Json()
                                              : Json(MyGameCenterManagerGlobal::Instance()->gameObject().name);
                               },
                               nullptr))
        .unit("object")
        .about("object holding the one instance, null while there is none");
    v.property("IsDestroyed", PropertyField(
                                  "bool", [] { return Json(MyGameCenterManagerGlobal::IsDestroyed()); }, nullptr))
        .about("no live instance is stored");
}

void MyGameCenterManagerGlobal::fields(FieldVisitor& v) {
    // The score is held in an int, hence the upper end of 2147483647; postScore and
    // scoreAchievements take it widened to 64 bits.
    v("scoreToReport", scoreToReport)
        .unit("points")
        .range(0, 2147483647)
        .about("score that the \"reportScore\" action posts and checks against the achievements");
    v.property("willAuthGoogle", PropertyField(
                                     "bool", [] { return Json(SecureSaveGameManager::getWillAuthGoogle()); }, nullptr))
        .about("the stored will-sign-in flag: the next launch signs in by itself (true on a fresh install)");
}

void MyGameCenterManagerGlobal::actions(ActionBinder& a) {
    a("Authenticate", [] { Authenticate(); });
    a("SignOut", [] { SignOut(); });
    a("showLeaderBoard", [] { showLeaderBoard(); });
    a("showAchievements", [] { showAchievements(); });
    a("reportScore", [this] {
        // While signed out the action does nothing: neither the leaderboard nor the achievements
        // get the score.
        if (!IsSignedIn()) return;
        postScore(scoreToReport);
        scoreAchievements(scoreToReport);
    });
}

void MyGameCenterManagerGlobal::Authenticate() {
    // Called only for its effect: the component has to exist because its handlers are what stores
    // the outcome of the sign-in started next.
    Instance();
    GPGSManager::Instance().Authenticate();
}

bool MyGameCenterManagerGlobal::IsSignedIn() { return GPGSManager::Instance().IsSignedIn(); }
void MyGameCenterManagerGlobal::SignOut() { GPGSManager::Instance().SignOut(); }
void MyGameCenterManagerGlobal::postScore(int64_t score) { GPGSManager::Instance().PostToLeaderboard(score); }
void MyGameCenterManagerGlobal::scoreAchievements(int64_t score) { GPGSManager::Instance().ScoreAchievements(score); }
void MyGameCenterManagerGlobal::showLeaderBoard() { GPGSManager::Instance().ShowLeaderboardUI(); }
void MyGameCenterManagerGlobal::showAchievements() { GPGSManager::Instance().ShowAchievementsUI(); }

void MyGameCenterManagerGlobal::onStart() { gameObject().markPersistent(); }

void MyGameCenterManagerGlobal::onEnable() {
    // Both handlers capture this, so they must be removed before the component goes; the tokens
    // kept here are what onDisable needs to remove them.
    successToken_ = GPGSManager::authenticateSuccess.subscribe([this] { onAuthenticateSuccess(); });
    failedToken_ = GPGSManager::authenticateFailed.subscribe([this] { onAuthenticateFailed(); });
}

void MyGameCenterManagerGlobal::onDisable() {
    GPGSManager::authenticateSuccess.unsubscribe(successToken_);
    GPGSManager::authenticateFailed.unsubscribe(failedToken_);
    // Zero stands for "not subscribed". The destructor tests it, so a component that was already
    // disabled does not unsubscribe a second time.
    successToken_ = failedToken_ = 0;
}

// A world torn down without the disable hooks must not leave handlers on the static events.
MyGameCenterManagerGlobal::~MyGameCenterManagerGlobal() {
    if (successToken_ || failedToken_) onDisable();
}

void MyGameCenterManagerGlobal::onUpdate() { GPGSManager::Instance().DeliverSignInResults(); }

void MyGameCenterManagerGlobal::onAuthenticateSuccess() { SecureSaveGameManager::saveWillAuthGoogle(true); }

// The next launch leaves the player alone; the menu's sign-in button still works.
void MyGameCenterManagerGlobal::onAuthenticateFailed() { SecureSaveGameManager::saveWillAuthGoogle(false); }

}  // namespace dravio
