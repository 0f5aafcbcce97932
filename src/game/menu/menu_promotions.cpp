#include "game/menu/menu_promotions.hpp"

#include "game/services/cross_promo_manager.hpp"

namespace dravio {
namespace {

// The cross-promotion service. Until it hands out entries, the menu gets none: no popup, and
// the quit dialog's tiles keep their scene images and fallback pages.
class ServicePromotions final : public MenuPromotions {
public:
    bool ready() override { return CrossPromoManager::OvalisInitialized; }
    std::vector<MenuPromo> exitTiles() override { return {}; }
    std::optional<MenuPromo> takeMainPopup() override { return std::nullopt; }
    std::string mainLink() override { return {}; }
};

std::unique_ptr<MenuPromotions>& slot() {
    static std::unique_ptr<MenuPromotions> s;
    return s;
}

}  // namespace

MenuPromotions& MenuPromotions::current() {
    if (!slot()) slot() = std::make_unique<ServicePromotions>();
    return *slot();
}

std::unique_ptr<MenuPromotions> MenuPromotions::install(std::unique_ptr<MenuPromotions> source) {
    std::unique_ptr<MenuPromotions> old = std::move(slot());
    slot() = std::move(source);
    return old;
}

}  // namespace dravio
