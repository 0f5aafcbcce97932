#pragma once
// RunResults: the end of a run. The game-over screen with the final score, the pay-out of the
// score into the cash and the best score (each exactly once, however the run is left), the
// after-run video offers and their reward dialog, sharing and the games-service screens.
// Part of the HUDManager.
#include <string>

#include "engine/core/object_ref.hpp"
#include "engine/core/routine.hpp"

namespace dravio {

class HUDManager;
class World;

class RunResults {
public:
    static constexpr float kGameOverDelay = 0.9f;  // scaled seconds from a crash to game over
    static constexpr int kVideoReward = 500;       // cash of an after-run video

    explicit RunResults(HUDManager& hud) : hud_(hud) {}

    int finalizedScore = 0;
    float MODAL_LEVEL_1 = 50.f;
    float MODAL_LEVEL_2 = 255.f;
    ObjRef androidNativeShare;
    ObjRef panelGameOver, finalScore, coinsEarnedLabel, button_watch_video, label_vungle_button, button_watch_500_video,
        panel_vungle, panel_vungle_reward, label_vungle_success, watchAndShareButton;

    void bind(World& w);
    bool gameOverShown() const { return gameOverShown_; }
    // The finished run's score into the cash ...
    void payRunOut();
    // ... and into the best score and the leaderboard.
    void recordScore();
    Routine waitAndOver();
    void playGameOverScreen();
    void setNewScore();
    void watchVideoPressed();
    void watchVideo500Pressed();
    // An after-run video has paid.
    void videoCompleted();
    // Buttons whose video never paid come back once a fresh video is there.
    void reofferVideos();
    void displayRewardDialog(int reward);
    void displayNoRewardDialog();
    void vungleRewardBackPressed();
    void shareScreenPressed();
    void ggsLeaderboardsPressed();
    void ggsAchievementsPressed();
    void downloadZephPressed();
    void playWatchAndShare();

    static int finalizeScore(float score);  // nearest, halves to even

private:
    HUDManager& hud_;
    bool runPaid_ = false;        // the finished run's score is in the cash
    bool scoreRecorded_ = false;  // ... and in the best score and the leaderboard
    bool gameOverShown_ = false;
    int videoAsker_ = 0;                              // the after-run button whose video shows: 1 video, 2 the +500
    bool videoAsked_[2] = {false, false};             // pressed, waiting for its video to pay
    bool videoPaid_[2] = {false, false};              // its video paid
    std::string videoCaptionKey_, videoCaptionText_;  // the video button's own caption
    bool videoCaptionKept_ = false;
};

}  // namespace dravio
