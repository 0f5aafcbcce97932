/*
 * Passes a click on the button to the RunResults of the run's HUD, which takes the screenshot
 * share from there; onStart settles which HUD that is.
 */
#include "game/hud/share_button.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/hud/hud_manager.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(ShareButton);

void ShareButton::fields(FieldVisitor& v) {
    v("osdManager", osdManager).about("the run's HUDManager; the one on the object \"HUDManager\" when empty");
}

void ShareButton::actions(ActionBinder& a) {
    a("OnClick", [this] { OnClick(); });
}

void ShareButton::onStart() {
    // A HUD set by the scene data wins. If the search finds none, the reference stays empty and
    // OnClick only logs an error.
    if (osdManager) return;
    if (GameObject* go = world().find(kHudObject)) osdManager.reset(go->getComponent<HUDManager>());
}

void ShareButton::OnClick() {
    HUDManager* hud = osdManager.get();
    if (!hud) {
        log::error("share button '{}': there is no HUDManager to share the screen", gameObject().name);
        return;
    }
    hud->results.shareScreenPressed();
}

}  // namespace dravio
