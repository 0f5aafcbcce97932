#pragma once
// Starts the rewarded videos for the program, whichever scene it starts in: the ads service
// chosen by the settings (or by --ads NAME), the persistent relay object "AdOrganizer" that
// hosts the reload timer, MyAdmobManager::init and MyVideoAdManager::Init. With the scripted
// backend it also adds the persistent "ScriptedAds" object that scripts drive it through.
//
//     auto ads = installAdsServices(engine, dataDir, opt.ads);   // before the first scene loads
//
// The returned handle stops the service (and its thread) when it goes.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"

namespace dravio {

class AdsServicesHandle {
public:
    explicit AdsServicesHandle(Engine& engine);
    ~AdsServicesHandle();
    AdsServicesHandle(const AdsServicesHandle&) = delete;
    AdsServicesHandle& operator=(const AdsServicesHandle&) = delete;

private:
    Engine& engine_;
};

// `backendOverride` is the --ads value; empty keeps the settings' backend. An unknown name is
// logged and the settings' backend is used.
[[nodiscard]] std::unique_ptr<AdsServicesHandle> installAdsServices(Engine& engine,
                                                                    const std::filesystem::path& dataDir,
                                                                    const std::string& backendOverride = {});

}  // namespace dravio
