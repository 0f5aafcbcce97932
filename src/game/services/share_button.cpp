/*
 * Forwards a click on the button to a handler looked up by name on the HUD object, which is found
 * once at start when the scene has not wired it.
 */
#include "game/services/share_button.hpp"

#include "engine/core/handlers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(ShareButton);

void ShareButton::fields(FieldVisitor& v) {
    v("osdManager", osdManager).about("object carrying the run's HUDManager; found by name on the first frame when empty");
}

void ShareButton::actions(ActionBinder& a) {
    a("OnClick", [this] { OnClick(); });
}

void ShareButton::onStart() {
    if (!osdManager) osdManager = world().find(kHudObject);
}

void ShareButton::OnClick() {
    Component* hud = osdManager ? osdManager->getComponent(kHudClass) : nullptr;
    std::function<void()> fn = hud ? findHandler(*hud, kHandler) : nullptr;
    // A missing object, component or handler each leaves `fn` empty, so this one test covers all
    // three before the call.
    if (!fn) {
        log::error("share button '{}': no {}.{} to ask (object \"{}\")", gameObject().name, kHudClass, kHandler,
                   osdManager ? osdManager->name : std::string(kHudObject));
        return;
    }
    fn();
}

}  // namespace dravio
