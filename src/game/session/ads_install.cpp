/*
 * Sets up the ads service and the objects around it, and ties their teardown to a handle.
 * installAdsServices reads the settings, clears what an earlier install left, creates the service,
 * then adds the scene objects and starts the two managers. The caller must keep the returned
 * handle for as long as ads are needed, because its destructor resets the service and both
 * managers.
 */
#include "game/session/ads_install.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/services/ad_organizer.hpp"
#include "game/services/ads_settings.hpp"
#include "game/services/my_admob_manager.hpp"
#include "game/services/my_video_ad_manager.hpp"
#include "platform/ads/ad_overlay_keys.hpp"
#include "platform/ads/scripted_ads.hpp"

namespace dravio {

AdsServicesHandle::AdsServicesHandle(Engine& engine) : engine_(engine) {
    engine_.install<platform::AdOverlayKeys>(SystemOrder::kAdOverlayKeys);
}

AdsServicesHandle::~AdsServicesHandle() {
    // The key system is removed only while the engine this handle was made for is still the
    // current one; otherwise `engine_` is not used.
    if (Engine::exists() && &Engine::get() == &engine_) engine_.uninstall<platform::AdOverlayKeys>();
    platform::resetAdsService();  // joins the service's thread before the game's state goes
    MyVideoAdManager::reset();
    MyAdmobManager::reset();
}

std::unique_ptr<AdsServicesHandle> installAdsServices(Engine& engine, const std::filesystem::path& dataDir,
                                                      const std::string& backendOverride) {
    AdsSettings settings = AdsSettings::fromFile(dataDir / "settings.json");
    // The override replaces the backend from the settings only if its name is known; an unknown
    // one is logged and the configured backend stays.
    if (!backendOverride.empty()) {
        const auto& names = platform::adsBackendNames();
        if (std::find(names.begin(), names.end(), backendOverride) != names.end())
            settings.service.backend = backendOverride;
        else
            log::error("--ads {}: no such ads backend (house, none, scripted); using \"{}\"", backendOverride,
                       settings.service.backend);
    }
    // The old service goes first, in the same order as in the destructor, so a repeated install
    // starts from reset managers.
    platform::resetAdsService();
    MyVideoAdManager::reset();
    MyAdmobManager::reset();
    settings.applyToManager();
    platform::setAdsService(platform::makeAdsService(settings.service));
    log::info("rewarded videos: {} backend", platform::adsService().name());

    World& w = engine.world();
    // Tests the backend finally chosen, so the driver object appears whether the settings or the
    // override named it.
    if (settings.service.backend == "scripted") {
        GameObject* driver = w.create(platform::ScriptedAds::kObjectName);
        driver->markPersistent();
        driver->addComponent<platform::ScriptedAds>();
    }
    // Persistent from the start, so that it is there in whatever scene the program opens.
    GameObject* relay = w.create(AdOrganizer::kObjectName);
    relay->markPersistent();
    auto* organizer = relay->addComponent<AdOrganizer>();
    // The organizer has to exist by now, as it is passed in here.
    MyAdmobManager::init(organizer);
    MyVideoAdManager::Init();
    return std::make_unique<AdsServicesHandle>(engine);
}

}  // namespace dravio
