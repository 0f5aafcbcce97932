/*
 * Boots the engine, then installs the progress store and loads the UI texts if the options ask for
 * them. The data folder is copied first because the engine's options are moved into bootEngine.
 */
#include "app/bootstrap.hpp"

#include "engine/ui/localization.hpp"
#include "game/save/protected_store_settings.hpp"
#include "platform/store/progress_store.hpp"

namespace dravio {

std::unique_ptr<Engine> bootGame(GameOptions o) {
    const std::string dataDir = o.engine.dataDir;
    auto engine = bootEngine(std::move(o.engine));
    if (o.progressStore) {
        platform::installProgressStore(*engine, dataDir);
        ProtectedStoreSettings::loadAtStartUp(dataDir);
    }
    if (o.localization) Localization::loadAsset();
    return engine;
}

void shutdownGame() { platform::closeProgressStore(); }

}  // namespace dravio
