#include "game/session/sharing_install.hpp"

#include "game/services/android_native_share.hpp"
#include "game/services/cross_promo_manager.hpp"
#include "game/services/general_utils.hpp"
#include "game/services/take_screenshot.hpp"
#include "platform/os/link_opener.hpp"

namespace dravio {

void installSharing(const std::filesystem::path& dataDir, bool headless) {
    GeneralUtils::loadAddresses(dataDir);
    // A headless run is a test or a script: it never starts a browser or a file manager.
    if (headless) platform::setLauncher(platform::logOnlyLauncher);
    // The promotions' tiles and fallbacks open through the same guarded opener as the menu's
    // pages (MenuLinks goes through GeneralUtils).
    CrossPromoManager::linkOpener = [](const std::string& link) {
        return platform::openLink(link, platform::LinkSource::Network);
    };
    TakeScreenshot::install();
    // One share component for every scene the program opens (the run scenes and --scene ones
    // alike), kept across loads so that its note outlives a quick restart.
    if (AndroidNativeShare* share = AndroidNativeShare::Instance()) share->gameObject().markPersistent();
}

}  // namespace dravio
