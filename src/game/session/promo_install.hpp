#pragma once
// Start-up of the remote configuration and the promotion client, for the app:
//
//     auto promo = installPromoServices(dataDir, opt.scene);
//
// Installs the remote-configuration service at the address of settings.json's
// "remoteConfig": {"address": ...} (the document shipped in the game's data by default). The
// start-up scene makes CrossPromoManager, which starts the client; when the game begins in
// another scene (--scene), the install makes it instead. The returned object stops every
// download and the service's threads when it goes.
#include <filesystem>
#include <memory>
#include <string>

namespace dravio {

class PromoServicesInstall {
public:
    PromoServicesInstall() = default;
    ~PromoServicesInstall();
    PromoServicesInstall(const PromoServicesInstall&) = delete;
    PromoServicesInstall& operator=(const PromoServicesInstall&) = delete;
    std::string address;  // the remote configuration's address in use
};

std::unique_ptr<PromoServicesInstall> installPromoServices(const std::filesystem::path& dataDir,
                                                           const std::string& firstScene);

}  // namespace dravio
