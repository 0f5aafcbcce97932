#pragma once
// BlackFader: the black sprite "Sprite_Black_Fader" that dims the road behind the HUD's menus
// and dialogs, fading in and out, and the depth it is drawn at. Part of the HUDManager.
#include "engine/core/object_ref.hpp"
#include "engine/tween/tween_system.hpp"

namespace dravio {

class HUDManager;
class World;

class BlackFader {
public:
    static constexpr float kFaderAlpha = 0.75f;  // the fader's darkest

    explicit BlackFader(HUDManager& hud) : hud_(hud) {}

    ObjRef sprite_black_fader;

    void bind(World& w);
    void fadeBlackIn(float time);
    // Fades out on the real clock and switches the fader off at the end ("fadeOutBlackComplete").
    void fadeBlackOut(float time);
    void fadeBlackUpdate(float value);
    // At its darkest at once, whatever fade was under way.
    void darkNow();
    void enableFader();
    void disableFader();
    // Drawing depth: over the HUD, or over a dialog's back.
    void setModalLevel(float to);
    // Whether the fader takes the touches meant for what is behind it.
    void catchTouches(bool on);

private:
    HUDManager& hud_;
    TweenId faderTween_ = 0;
};

}  // namespace dravio
