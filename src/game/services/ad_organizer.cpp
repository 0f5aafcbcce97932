/*
 * Binds two named actions to the static video managers and passes each update on to
 * MyAdmobManager; the component holds no state of its own.
 */
#include "game/services/ad_organizer.hpp"

#include "engine/core/registry.hpp"
#include "game/services/my_admob_manager.hpp"
#include "game/services/my_video_ad_manager.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(AdOrganizer);

void AdOrganizer::actions(ActionBinder& a) {
    a("DisplayVideo", [] { MyVideoAdManager::DisplayVideo(); });
    a("OpenAdInspector", [] { MyAdmobManager::OpenAdInspector(); });
}

void AdOrganizer::onStart() { gameObject().markPersistent(); }

void AdOrganizer::onUpdate() { MyAdmobManager::Update(); }

}  // namespace dravio
