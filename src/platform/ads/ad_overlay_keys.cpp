/*
 * Routes a back key press to an open ad overlay, which it finds by searching the world's active
 * objects.
 */
#include "platform/ads/ad_overlay_keys.hpp"

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "platform/ads/ad_inspector.hpp"
#include "platform/ads/house_reel.hpp"

namespace dravio::platform {

namespace {
template <class T>
T* openOverlay() {
    for (auto& o : world().objects())
        if (!o->destroyed() && o->activeInHierarchy())
            if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}
}  // namespace

void AdOverlayKeys::frameStart() {
    if (!Input::backKeyDown() || !hasWorld()) return;
    if (auto* inspector = openOverlay<AdInspector>()) {
        Input::takeKeyDown("escape");
        inspector->closePressed();
    } else if (auto* reel = openOverlay<HouseReel>(); reel && !reel->closed) {
        // The key is taken only when there is an overlay to close; a reel already closed leaves it
        // to the game.
        Input::takeKeyDown("escape");
        reel->backPressed();
    }
}

}  // namespace dravio::platform
