/*
 * Opens and closes menu panels by moving their widget's alpha a step each frame. fadeIn and
 * fadeOut queue a fade and put the menu in state -1; advance does the moving, hands over the
 * target state of a fade that ends, then sets the main screen's alpha from the panels in front of
 * it.
 */
#include "game/menu/menu_fades.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/widget.hpp"
#include "game/menu/m_manager.hpp"

namespace dravio {

void MenuFades::fadeIn(GameObject* panel, int targetState) {
    menu_.currentMenu = -1;
    if (!panel) {
        log::warn("MManager: a panel to open is missing from the scene");
        menu_.currentMenu = targetState;
        return;
    }
    // The alpha is not reset, so a panel caught half closed opens on from there, with its old fade
    // dropped first.
    forget(panel);
    panel->setActive(true);
    fades_.push_back({ObjRef(panel), true, targetState});
}

void MenuFades::fadeOut(GameObject* panel, int targetState) {
    menu_.currentMenu = -1;
    if (!panel) {
        menu_.currentMenu = targetState;
        return;
    }
    forget(panel);
    fades_.push_back({ObjRef(panel), false, targetState});
}

void MenuFades::forget(GameObject* panel) {
    std::erase_if(fades_, [&](const Fade& f) { return f.panel.get() == panel; });
}

void MenuFades::advance() {
    const float step = MManager::FADE_SPEED * Time::deltaTime();
    for (size_t i = 0; i < fades_.size();) {
        Fade& f = fades_[i];
        GameObject* go = f.panel.get();
        Widget* w = go ? go->getComponent<Widget>() : nullptr;
        // A panel that is gone or has no widget counts as done, so its target state still replaces
        // the -1.
        bool done = !w;
        if (w && f.in) {
            if (w->alpha < 1.f) w->alpha = std::min(1.f, w->alpha + step);
            done = w->alpha >= 1.f;
        } else if (w) {
            if (w->alpha > 0.f) w->alpha = std::max(0.f, w->alpha - step);
            done = w->alpha <= 0.f;
            if (done) go->setActive(false);
        }
        if (done) {
            menu_.currentMenu = f.target;
            fades_.erase(fades_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    coverMainScreen();
}

// The more opaque active panel decides: at alpha 0.3 the main screen gets 0.7, and from 0.999 it
// is switched off.
void MenuFades::coverMainScreen() {
    GameObject* main = menu_.mainScreen.get();
    Widget* w = main ? main->getComponent<Widget>() : nullptr;
    if (!w) return;
    float cover = 0.f;
    for (GameObject* p : {menu_.carsDialog.get(), menu_.levelsDialog.get()})
        if (Widget* pw = p && p->activeSelf() ? p->getComponent<Widget>() : nullptr) cover = std::max(cover, pw->alpha);
    w->alpha = 1.f - cover;
    const bool shown = cover < 0.999f;
    if (main->activeSelf() != shown) main->setActive(shown);
}

}  // namespace dravio
