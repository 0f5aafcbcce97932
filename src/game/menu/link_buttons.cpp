/*
 * Loads link addresses from the engine's data folder, shows or hides three buttons by them and
 * hands each press to MenuLinks with a readable name for the target.
 */
#include "game/menu/link_buttons.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "game/menu/menu_links.hpp"
#include "game/services/general_utils.hpp"

namespace dravio {

void LinkButtons::load() {
    // Without an engine or a data folder addresses_ stays as it was, and the buttons are still set
    // from it.
    if (Engine::exists() && !Engine::get().dataDir().empty())
        addresses_ = platform::LinkAddresses::load(Engine::get().dataDir());
    applyAddresses();
}

void LinkButtons::applyAddresses() {
    // The first two need only a non-empty address; the developer page comes from GeneralUtils and
    // must pass acceptable.
    if (GameObject* b = termsButton.get()) b->setActive(!addresses_.termsOfService.empty());
    if (GameObject* b = privacyButton.get()) b->setActive(!addresses_.privacyPolicy.empty());
    if (GameObject* b = moreAppsButton.get())
        b->setActive(platform::LinkAddresses::acceptable(GeneralUtils::moreAppsPage));
}

void LinkButtons::moreAppsPressed() { MenuLinks::open(GeneralUtils::moreAppsPage, "the developer page"); }
void LinkButtons::termsOfServicePressed() { MenuLinks::open(addresses_.termsOfService, "the terms of service"); }
void LinkButtons::privacyPolicyPressed() { MenuLinks::open(addresses_.privacyPolicy, "the privacy policy"); }

}  // namespace dravio
