#pragma once
// StartAndGoToLogo — the launch scene's controller. At creation it drops the graphics quality to
// the lowest level (what every machine holds at full frame rate); the scene shows the game's
// logo while a timed sequence waits kLogoSeconds of game time and opens the start-up scene.
#include "engine/core/component.hpp"
#include "game/core/scene_names.hpp"

namespace dravio {

class StartAndGoToLogo : public Component {
    DRAVIO_COMPONENT(StartAndGoToLogo)
public:
    static constexpr double kLogoSeconds = 0.4;  // game seconds the logo stays before "primes"

    // Set when the player chose a quality on the command line: the launch then keeps it.
    static inline bool qualityChosen = false;

    void onCreate() override;
    void onStart() override;

private:
    Routine waitAndGo();
};

}  // namespace dravio
