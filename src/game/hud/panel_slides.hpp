#pragma once
// PanelSlides: the pause menu and the options sliding in from the side and back, and the slides
// of the HUD's other panels. Every slide of the two menus aims at one of two fixed places (at
// rest off the screen, or `menuDiff` further, on it), so that a slide started over another never
// leaves a menu half on the screen. Part of the HUDManager, whose menus they are.
#include <string>

#include "engine/core/object_ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/tween/tween_system.hpp"

namespace dravio {

class HUDManager;

class PanelSlides {
public:
    static constexpr float kMenuSlide = 0.35f;  // the pause menu coming in
    static constexpr float kSlide = 0.3f;       // every other slide

    explicit PanelSlides(HUDManager& hud) : hud_(hud) {}

    float menuDiff = 1152.f;

    // Takes the menus' resting places from where the scene put them.
    void holdRestPlaces();
    // The pause menu sliding in; the run goes on meanwhile and pauses when it has arrived.
    bool pauseMenuComing() const { return pauseMenuSlide_ != 0; }
    void pauseMenuIn();
    void pauseMenuArrived() { pauseMenuSlide_ = 0; }
    // The pause menu back to rest; `then` is the HUD's handler run at the end.
    void pauseMenuOut(std::string then = {});
    void optionsIn();
    void optionsOut(std::string then = {});
    void stopMenuSlides();
    // The menus placed at once: the pause menu on the screen or at rest, the options at rest.
    void pauseMenuInPlace();
    void parkPauseMenu();
    void parkOptions();

    TweenId slideHorizontal(GameObject* panel, float amount, float time = kSlide, std::string oncomplete = {});
    // Shrinks a panel from three times its size to its own, at `speed` per real second.
    Routine scaleFromXtoOne(ObjRef target, float amount, float speed);

private:
    HUDManager& hud_;
    TweenId pauseMenuSlide_ = 0;  // the pause menu sliding in
    TweenId buttonsSlide_ = 0;    // the last slide of the pause menu, either way
    TweenId optionsSlide_ = 0;    // the last slide of the options
    float pauseMenuRestX_ = 0.f;  // where the pause menu rests off the screen
    float optionsRestX_ = 0.f;    // where the options rest
};

}  // namespace dravio
