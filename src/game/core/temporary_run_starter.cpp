/*
 * Puts the run into RUNNING on the first update, with the high beam and horn enabled, and
 * afterwards only watches the back key.
 */
#include "game/core/temporary_run_starter.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"
#include "game/core/game_state_manager.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(TemporaryRunStarter);

void TemporaryRunStarter::onUpdate() {
    // Setting the state once lets a later change, such as FINISHED, stand.
    if (!started_) {
        started_ = true;
        GameStateManager::gameState = GameState::RUNNING;
        GameStateManager::selektorEnabled = true;
        GameStateManager::hornEnabled = true;
        log::info("run started without a count-in (temporary starter)");
    }
    if (quitOnBackKey && Input::backKeyDown() && Engine::exists()) Engine::get().requestQuit(0);
}

}  // namespace dravio
