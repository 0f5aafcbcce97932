/*
 * Turns the cross-promotion service's objects into plain MenuPromo values and holds the one source
 * the menu asks. The source sits in a function-local slot that current() fills on demand and
 * install() swaps, so both work on the same pointer.
 */
#include "game/menu/menu_promotions.hpp"

#include "game/services/cross_promo_manager.hpp"

namespace dravio {
namespace {

// The cross-promotion service (CrossPromoManager, made on first use when the scene lacks it).
class ServicePromotions final : public MenuPromotions {
public:
    // Reads the static flag alone, without going through Instance().
    bool ready() override { return CrossPromoManager::OvalisInitialized; }
    std::vector<MenuPromo> exitTiles() override {
        std::vector<MenuPromo> out;
        if (CrossPromoManager* m = CrossPromoManager::Instance())
            for (const CrossObject& c : m->GetExitCrossObjects()) out.push_back(MenuPromo{c.link, c.texture});
        return out;
    }
    std::optional<MenuPromo> takeMainPopup() override {
        CrossPromoManager* m = CrossPromoManager::Instance();
        std::optional<CrossObject> c = m ? m->GetMainCrossObject() : std::nullopt;
        if (!c) return std::nullopt;
        // Taking the texture counts a display, so call this only when the popup is really about to
        // be shown.
        return MenuPromo{c->link, c->GetTextureAndIncreaseDisplayCount()};
    }
    std::string mainLink() override {
        CrossPromoManager* m = CrossPromoManager::Instance();
        return m ? m->mainCrossLink : std::string();
    }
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

// Leaves the slot empty when given null, and the next current() then builds the service source.
// The result is null if no source was in place yet. References obtained from current() earlier
// live only as long as the returned pointer.
std::unique_ptr<MenuPromotions> MenuPromotions::install(std::unique_ptr<MenuPromotions> source) {
    std::unique_ptr<MenuPromotions> old = std::move(slot());
    slot() = std::move(source);
    return old;
}

}  // namespace dravio
