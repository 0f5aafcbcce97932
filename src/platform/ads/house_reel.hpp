#pragma once
// HouseReel — the game's own rewarded reel, drawn with the UI toolkit over everything else: the
// title, a stretch of highway seen from above with its lane stripes running and traffic being
// overtaken, a countdown, and once the countdown has run out a close button. The back key
// before the end closes it without a reward (AdOverlayKeys hands it the key). The game's sounds fade behind it while it runs.
// Everything moves in real time, so a paused game (time scale 0.00000001) still sees it run.
#include <functional>
#include <vector>

#include "engine/core/component.hpp"

namespace dravio {
class Label;
}

namespace dravio::platform {

class HouseReel : public Component {
    DRAVIO_COMPONENT(HouseReel)
public:
    static constexpr const char* kObjectName = "HouseAdReel";
    static constexpr float kFadeOutSeconds = 0.5f;  // the game's sounds going down, real seconds
    static constexpr float kFadeInSeconds = 0.6f;   // and coming back after
    static constexpr int kDepth = 1000;             // above every scene's UI

    // Called once when the reel closes: true when it ran to its end first.
    using Finished = std::function<void(bool earned)>;

    // Opens a reel of that many real seconds on a persistent object of its own; false when
    // there is no world to put it in or a reel is already showing.
    static bool open(double seconds, Finished onFinished);

    double seconds = 15;  // real seconds until the reward is earned
    double elapsed = 0;   // real seconds shown so far
    bool earned = false;  // the countdown has run out
    bool closed = false;

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
    void onCreate() override;
    void onUpdate() override;

    // The close button (shown once the reward is earned).
    void closePressed();
    // The back key: closes, without the reward before the end.
    void backPressed();

private:
    struct Mover {
        GameObject* go;
        float speed;  // UI units per real second, downwards
    };
    void build();
    void animate(float dt);
    void finish();
    int remainingSeconds() const;
    float random01();

    Finished onFinished_;
    float volumeBefore_ = 1.f;
    uint32_t rng_ = 0x2545F491u;  // the reel's own numbers: the game's random sequence stays untouched
    std::vector<GameObject*> stripes_;
    std::vector<Mover> cars_;
    GameObject* player_ = nullptr;
    GameObject* closeButton_ = nullptr;
    Label* countdown_ = nullptr;
    Label* caption_ = nullptr;
    Label* hint_ = nullptr;
    int playerLane_ = 1;
};

}  // namespace dravio::platform
