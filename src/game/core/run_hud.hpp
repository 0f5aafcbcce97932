#pragma once
// RunHud: what the car and the traffic ask of the HUD of a run, whichever HUD the scene carries
// (the full HUD with its panels, or the bare one of a scene without an interface).
#include "engine/core/component.hpp"

namespace dravio {

class RunHud : public Component {
public:
    // Every HUD tells the scene's service record that it exists, whatever its class.
    RunHud();
    // The player has just passed a traffic car closely at `playerSpeed`; the car was at `posX`.
    virtual void playWow(float posX, float playerSpeed) = 0;

    // The screen the end of a run shows in front, for a bot that answers it as a player would.
    // The bare HUD has none.
    enum class AfterRunScreen { None, ContinueOffer, GameOver };
    virtual AfterRunScreen afterRunScreen() const { return AfterRunScreen::None; }
    // Answers `screen` as its button does: turns the continue offer down ("dailyContinueRejected"),
    // or restarts from the game-over screen ("restartPressed").
    virtual void answerAfterRunScreen(AfterRunScreen screen) {}
};

}  // namespace dravio
