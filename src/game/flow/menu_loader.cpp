#include "game/flow/menu_loader.hpp"

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/flow/scene_notice.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(MenuLoader);

std::string MenuLoader::sceneToOpen(const std::string& menuToLoad) {
    if (menuToLoad == "game" || menuToLoad == "restart") return GameStateManager::getSelectedLevelName();
    if (menuToLoad.empty()) {
        log::warn("menu_loader: no scene asked for (GameStateManager.menuToLoad is empty); opening the menu");
        return kMenuScene;
    }
    // A scene is named by a plain word: nothing that reaches outside the scenes folder.
    const bool plainName = menuToLoad.find_first_not_of(
                               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") == std::string::npos;
    if (!plainName || !Assets::exists("scenes/" + menuToLoad)) {
        log::error("menu_loader: the game has no scene '{}'; opening the menu", menuToLoad);
        return kMenuScene;
    }
    return menuToLoad;
}

void MenuLoader::onStart() {
    asked_ = sceneToOpen(GameStateManager::menuToLoad);
    world().loadScene(asked_);
}

void MenuLoader::onUpdate() {
    // A scene that loads replaces this one at the end of the frame that asked for it: still here
    // afterwards, the load has failed (and said why in the log).
    if (asked_.empty() || world().hasPendingSceneLoad()) return;
    if (asked_ == kMenuScene) {
        log::error("menu_loader: the menu itself cannot be opened ({}); the game stays here", world().lastLoadError());
        asked_.clear();
        return;
    }
    log::error("menu_loader: the scene '{}' cannot be opened ({}); back to the menu", asked_, world().lastLoadError());
    SceneNotice::showLocationFailed();
    asked_ = kMenuScene;
    world().loadScene(asked_);
}

}  // namespace dravio
