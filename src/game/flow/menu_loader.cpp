#include "game/flow/menu_loader.hpp"

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/core/game_state_manager.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(MenuLoader);

std::string MenuLoader::sceneFor(const std::string& menuToLoad) {
    if (menuToLoad == "game" || menuToLoad == "restart") return GameStateManager::getSelectedLevelName();
    if (menuToLoad.empty()) return "menu";
    return menuToLoad;
}

void MenuLoader::onStart() {
    std::string scene = sceneFor(GameStateManager::menuToLoad);
    if (!Assets::exists("scenes/" + scene)) {
        log::warn("menu_loader: no scene '{}', opening the menu", scene);
        scene = "menu";
    }
    world().loadScene(scene);
}

}  // namespace dravio
