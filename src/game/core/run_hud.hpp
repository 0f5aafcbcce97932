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
};

}  // namespace dravio
