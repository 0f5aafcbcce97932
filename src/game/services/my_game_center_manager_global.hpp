#pragma once
// MyGameCenterManagerGlobal — the persistent component through which the rest of the game
// uses the games service (its static operations), and which remembers how the last sign-in
// went: a success stores the will-sign-in flag as true, a failure as false, so that the next
// launch signs in by itself only after a success (or on a fresh install).
//
// It is also the main-thread end of the sign-in relay: every frame it hands the answers that
// the service's thread left to GPGSManager.
#include <cstdint>

#include "engine/core/event.hpp"
#include "game/services/singleton_component.hpp"

namespace dravio {

class MyGameCenterManagerGlobal : public SingletonComponent<MyGameCenterManagerGlobal> {
    DRAVIO_COMPONENT(MyGameCenterManagerGlobal)
public:
    // ---- the games service for the rest of the game ----
    // Starts the sign-in. Makes the component first if none exists, so that the outcome is
    // recorded however the game got here.
    static void Authenticate();
    static bool IsSignedIn();
    static void SignOut();
    static void postScore(int64_t score);
    static void scoreAchievements(int64_t score);
    static void showLeaderBoard();
    static void showAchievements();

    // What the "reportScore" action posts (the run results do the same with the run's score).
    int scoreToReport = 0;

    ~MyGameCenterManagerGlobal() override;
    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    void onAuthenticateSuccess();
    void onAuthenticateFailed();
    Event<>::Token successToken_ = 0;
    Event<>::Token failedToken_ = 0;
};

}  // namespace dravio
