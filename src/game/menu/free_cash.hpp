#pragma once
// FreeCash: the menu's free-cash panel. A watched rewarded video pays its cash, rating the game
// pays once per visit; each shows the reward notice, and a video asked for with none ready
// shows the notice that there is none. Part of the MManager.
#include "engine/core/object_ref.hpp"
#include "engine/core/routine.hpp"

namespace dravio {

class Button;
class Label;
class MManager;

class FreeCash {
public:
    explicit FreeCash(MManager& menu) : menu_(menu) {}

    ObjRef noVidDialog;                  // no video available, with OK
    ObjRef congratsRewardDialog;         // the reward notice
    CompRef<Label> label_congrats_text;  // its text
    CompRef<Button> rateMeButton;

    // The menu's start: the rate button works again.
    void offerRating();
    void watchVideoPressed();
    // The video service reports a watched video.
    void videoCompleted();
    void rateMePressed();
    void noVidOkPressed();
    void congratsRewardOkPressed();

private:
    void showRewardNotice(int amount);
    void addCash(int amount);
    Routine videoReward();
    Routine rateReward();
    MManager& menu_;
};

}  // namespace dravio
