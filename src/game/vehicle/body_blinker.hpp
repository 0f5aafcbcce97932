#pragma once
// BodyBlinker: blinks a car's body by switching its renderers off and on a set number of times,
// one toggle per blink length: the player's car coming back after a crash or a stall, a traffic
// car blinking out before it parks.
#include <vector>

namespace dravio {

class MeshRenderer;

class BodyBlinker {
public:
    explicit BodyBlinker(int toggles) : toggles_(toggles) {}

    float singleBlinkLength = 0.1f;  // seconds between two toggles
    bool blinkCarOn = false;         // a blink is running
    int curBlinkNo = 0;              // toggles done so far
    float curBlinkTimer = 0.f;       // seconds since the last toggle

    void setRenderers(std::vector<MeshRenderer*> renderers) { renderers_ = std::move(renderers); }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    int toggles() const { return toggles_; }

    // Starts a blink. A running one goes on: restarting it halfway would leave the body hidden
    // after an odd number of toggles.
    void start() { blinkCarOn = true; }
    // One physics step of a running blink; true once all its toggles are done (the caller ends it).
    bool step(float dt);
    // Back to no blink, counters cleared.
    void clear();
    // Every renderer switched on.
    void showAll();

private:
    int toggles_;
    std::vector<MeshRenderer*> renderers_;
};

}  // namespace dravio
