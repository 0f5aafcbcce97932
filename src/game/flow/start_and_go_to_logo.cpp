/*
 * Lowers the graphics quality at creation, then lets a routine hold the launch scene for a moment
 * before it loads the next one.
 */
#include "game/flow/start_and_go_to_logo.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/graphics_quality.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(StartAndGoToLogo);

DRAVIO_STATIC_FIELDS(StartAndGoToLogo) {
    v("qualityChosen", StartAndGoToLogo::qualityChosen)
        .about("the command line chose the graphics quality; the launch keeps it instead of the lowest");
}

void StartAndGoToLogo::onCreate() {
    if (!qualityChosen) GraphicsQuality::setLevel(GraphicsQuality::kLowest);
}

void StartAndGoToLogo::onStart() { startRoutine(waitAndGo()); }

Routine StartAndGoToLogo::waitAndGo() {
    // The wait suspends this routine alone, so the logo scene keeps running meanwhile.
    co_await WaitSeconds(kLogoSeconds);
    world().loadScene(kStartUpScene);
}

}  // namespace dravio
