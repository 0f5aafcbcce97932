#pragma once
// InitAndGoToMenu — the start-up scene's controller ("primes"), persistent for the whole program
// run. On its first frame it asks for 60 frames per second, brings the saved cash and cars into
// Globals, records the first-played date when none is stored, starts the games-service sign-in
// (when the stored flag allows it) and the rewarded videos. Then, every physics step, it waits
// for the cross-promotion list: the menu opens on the first step after kEarliestMenuSeconds
// with the list ready, or after kLatestMenuSeconds without it; once, either way.
#include "engine/core/component.hpp"
#include "game/core/scene_names.hpp"

namespace dravio {

class InitAndGoToMenu : public Component {
    DRAVIO_COMPONENT(InitAndGoToMenu)
public:
    static constexpr double kEarliestMenuSeconds = 1.5;  // game seconds; never sooner, ready or not
    static constexpr double kLatestMenuSeconds = 4.0;    // game seconds; the menu opens without the list
    static constexpr int kFrameRate = 60;                // frames per second asked of the platform

    double crossWaitTimer = 0;    // game seconds since the first physics step
    bool loadingStarted = false;  // the menu load has been asked for; never goes back

    void fields(FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;
    void onFixedUpdate() override;
};

}  // namespace dravio
