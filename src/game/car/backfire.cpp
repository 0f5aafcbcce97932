/*
 * Hangs a flash sprite on up to two exhaust pipes and replays them on each backfire; setUp must
 * run before fire, or a backfire is only counted, with no flash or sound.
 */
#include "game/car/backfire.hpp"

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/car/sprite_manager.hpp"
#include "game/core/scene_services.hpp"

namespace dravio {

namespace {
constexpr const char* kFlash = "sprites/muzzle_flash";

// Plays the flash player on `flash` or its children; false if it has none.
bool playFlash(GameObject* flash) {
    if (flash)
        if (auto* sp = flash->getComponentInChildren<SpriteManager>(true)) {
            sp->Play();
            return true;
        }
    return false;
}
}  // namespace

void Backfire::setUp(GameObject* firstPipe, GameObject* secondPipe) {
    flashes_.clear();
    for (GameObject* pipe : {firstPipe, secondPipe}) {
        // A null pipe leaves no gap: with only a second pipe, its flash takes slot 0 and so
        // carries the sound.
        if (!pipe) continue;
        if (!Assets::exists(kFlash)) {
            log::warn("CarMover: no backfire flash asset '{}'; the exhaust shows no flash", kFlash);
            // Both pipes share this asset, so stopping here warns once, not twice.
            break;
        }
        GameObject* flash = world().instantiate(kFlash, pipe->transform.position(), pipe->transform.rotation(), pipe);
        if (flash) flashes_.push_back(flash);
    }
}

void Backfire::fire() {
    ++backfiresFired;
    // The sound depends on slot 0 having a flash player; slot 1 is silent.
    if (!flashes_.empty() && playFlash(flashes_[0].get()))
        if (SoundManager* sm = services().sound()) sm->effects.playBackFire();
    if (flashes_.size() > 1) playFlash(flashes_[1].get());
}

}  // namespace dravio
