/*
 * Installs the remote configuration for the process and makes sure a CrossPromoManager exists when
 * the first scene will not bring one. The returned object undoes this in a fixed order: HTTP
 * downloads, the handlers' hold on the service, then the service itself.
 */
#include "game/session/promo_install.hpp"

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/core/scene_names.hpp"
#include "game/services/cross_promo_manager.hpp"
#include "game/services/ovalis_handler.hpp"
#include "platform/http/http_client.hpp"
#include "platform/remote_config/remote_config.hpp"

namespace dravio {

PromoServicesInstall::~PromoServicesInstall() {
    // Downloads first, then the service's threads; a client still alive forgets the service.
    platform::resetHttpClient();
    if (hasWorld())
        for (auto* c : world().findComponents<OvalisHandler>(true)) c->ForgetService();
    platform::setRemoteConfig(nullptr);
    // This flag is static and outlives the object, so without the reset a second install in the
    // same process would find it still set.
    CrossPromoManager::OvalisInitialized = false;
}

std::unique_ptr<PromoServicesInstall> installPromoServices(const std::filesystem::path& dataDir,
                                                           const std::string& firstScene) {
    auto out = std::make_unique<PromoServicesInstall>();
    auto options = platform::RemoteConfig::optionsFromSettings(dataDir, Assets::root());
    // Copied before the move on the next line, which leaves `options` unfit for reading.
    out->address = options.address;
    platform::setRemoteConfig(std::make_unique<platform::RemoteConfig>(std::move(options)));
    log::info("remote configuration: {}", out->address);

    const bool startUpSceneRuns =
        firstScene.empty() ? Assets::exists(std::string("scenes/") + kStartUpScene) : firstScene == kStartUpScene;
    // Without a world there is nowhere to put the manager, so none is made.
    if (!startUpSceneRuns && hasWorld()) {
        // Marked at once: the first scene is loaded before the component's creation hook runs.
        if (CrossPromoManager* m = CrossPromoManager::Instance()) m->gameObject().markPersistent();
    }
    return out;
}

}  // namespace dravio
