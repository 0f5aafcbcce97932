#include "app/bootstrap.hpp"

#include "engine/ui/localization.hpp"
#include "game/flow/stored_progress.hpp"
#include "game/menu/m_manager.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/progress_merge.hpp"
#include "game/save/protected_store_settings.hpp"
#include "platform/sqlite/progress_store.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio {

namespace {

// A session that could not write the saved progress for a while brings its changes into what
// another copy stored meanwhile by what the values mean, then reads the result back into the
// units and the balance in memory.
void installProgressMerge() {
    platform::setMergeRule([](const platform::StoreMerge& m) {
        ProgressMerge::CarPrices prices{};
        for (size_t i = 0; i < prices.size(); ++i) prices[i] = MManager::CARS()[i + 1].price;
        return ProgressMerge::merge(m, prices);
    });
    platform::setStoreReloaded([] {
        fgStorage::Reload();
        if (StoredProgress::loaded) StoredProgress::loadIntoGlobals();
    });
}

}  // namespace

std::unique_ptr<Engine> bootGame(GameOptions o) {
    const std::string dataDir = o.engine.dataDir;
    auto engine = bootEngine(std::move(o.engine));
    if (o.progressStore) {
        installProgressMerge();
        platform::installProgressStore(*engine, dataDir);
        ProtectedStoreSettings::loadAtStartUp(dataDir);
    }
    if (o.localization) Localization::loadAsset();
    return engine;
}

void shutdownGame() { platform::closeProgressStore(); }

}  // namespace dravio
