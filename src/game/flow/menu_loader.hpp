#pragma once
// MenuLoader: the relay scene "menu_loader" between a run and where the player goes next. On
// its first frame it opens the scene named by GameStateManager.menuToLoad; "game" and "restart"
// mean the run scene of the picked location. A name without a scene goes to the menu.
#include <string>

#include "engine/core/component.hpp"

namespace dravio {

class MenuLoader : public Component {
    DRAVIO_COMPONENT(MenuLoader)
public:
    void onStart() override;
    // The scene that `menuToLoad` names.
    static std::string sceneFor(const std::string& menuToLoad);
};

}  // namespace dravio
