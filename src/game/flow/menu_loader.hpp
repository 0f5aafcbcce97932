#pragma once
// MenuLoader — the relay scene "menu_loader" between the menu and the runs. On its first frame
// it opens the scene GameStateManager.menuToLoad names; "game" and "restart" mean the run
// scene of the picked location. A scene that fails to load leaves the player in the menu with a
// note on screen, never in this blank relay.
#include <string>

#include "engine/core/component.hpp"
#include "game/core/scene_names.hpp"

namespace dravio {

class MenuLoader : public Component {
    DRAVIO_COMPONENT(MenuLoader)
public:
    // The scene to open for a menuToLoad value. Nothing named (an empty value) or a scene the
    // game does not have leads back to the menu rather than leaving the player in this relay.
    static std::string sceneToOpen(const std::string& menuToLoad);

    void onStart() override;
    void onUpdate() override;

private:
    std::string asked_;  // the scene asked for, until it has loaded or the menu is back
};

}  // namespace dravio
