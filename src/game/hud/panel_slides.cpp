/*
 * Moves the pause menu and the options between their resting places and the screen. holdRestPlaces
 * has to run before the first slide, since the later targets are worked out from the x positions
 * it reads. The menu slides turn a fixed target into a distance from where the panel stands now,
 * and slideHorizontal hands that to the tween system. The kept tween ids let stopMenuSlides end a
 * slide early.
 */
#include "game/hud/panel_slides.hpp"

#include "game/hud/hud_manager.hpp"
#include "game/hud/hud_objects.hpp"

namespace dravio {

using hud::placeX;
using hud::xOf;

void PanelSlides::holdRestPlaces() {
    if (hud_.panelButtons) pauseMenuRestX_ = hud_.panelButtons->transform.localPosition().x;
    if (hud_.optionsPanel) optionsRestX_ = hud_.optionsPanel->transform.localPosition().x;
}

void PanelSlides::pauseMenuIn() {
    const ObjRef& menu = hud_.panelButtons;
    const float in = pauseMenuRestX_ + menuDiff;
    // With a rest of -1152 the target is 0, so a menu caught at -500 moves by 500 and still lands
    // on 0. Without a menu the id is 0, pauseMenuComing stays false and the handler does not run.
    buttonsSlide_ = pauseMenuSlide_ = slideHorizontal(menu.get(), in - xOf(menu), kMenuSlide, "pauseMenuArrived");
}

void PanelSlides::pauseMenuOut(std::string then) {
    const ObjRef& menu = hud_.panelButtons;
    buttonsSlide_ = slideHorizontal(menu.get(), pauseMenuRestX_ - xOf(menu), kSlide, std::move(then));
}

void PanelSlides::optionsIn() {
    const ObjRef& options = hud_.optionsPanel;
    // The options come in the opposite way to the pause menu, to menuDiff below their resting x.
    optionsSlide_ = slideHorizontal(options.get(), optionsRestX_ - menuDiff - xOf(options));
}

void PanelSlides::optionsOut(std::string then) {
    const ObjRef& options = hud_.optionsPanel;
    optionsSlide_ = slideHorizontal(options.get(), optionsRestX_ - xOf(options), kSlide, std::move(then));
}

void PanelSlides::stopMenuSlides() {
    // The first two ids can be the same slide, and an id can be 0, so tween::stop gets both
    // repeats and zeros here. Clearing them also makes pauseMenuComing false.
    for (TweenId* t : {&pauseMenuSlide_, &buttonsSlide_, &optionsSlide_}) {
        tween::stop(*t);
        *t = 0;
    }
}

void PanelSlides::pauseMenuInPlace() { placeX(hud_.panelButtons, pauseMenuRestX_ + menuDiff); }
void PanelSlides::parkPauseMenu() { placeX(hud_.panelButtons, pauseMenuRestX_); }
void PanelSlides::parkOptions() { placeX(hud_.optionsPanel, optionsRestX_); }

TweenId PanelSlides::slideHorizontal(GameObject* panel, float amount, float time, std::string oncomplete) {
    if (!panel) return 0;
    const Vec3 from = panel->transform.localPosition();
    TweenOptions o = TweenOptions().curve(Ease::InQuad).realTime();
    if (!oncomplete.empty()) o.then(tween::handler(hud_, std::move(oncomplete)));
    return tween::moveLocal(panel->transform, Vec3(from.x + amount, from.y, from.z), time, std::move(o));
}

Routine PanelSlides::scaleFromXtoOne(ObjRef target, float /*amount*/, float scaleSpeed) {
    if (!target) co_return;
    target->transform.setLocalScale(target->transform.localScale() * 3.f);
    while (target && target->transform.localScale().x >= 1.1f) {
        Vec3 s = target->transform.localScale();
        const float d = scaleSpeed * hud_.scoring.realDeltaTime;
        target->transform.setLocalScale(Vec3(s.x - d, s.y - d, s.z - d));
        co_await NextFrame{};
    }
    // The loop stops just under 1.1, and this sets the exact end size. That is always 1, whatever
    // scale the panel had before.
    if (target) target->transform.setLocalScale(Vec3(1.f));
}

}  // namespace dravio
