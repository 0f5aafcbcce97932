#include "game/menu/menu_promotions.hpp"

#include "game/services/cross_promo_manager.hpp"

namespace dravio {
namespace {

// The cross-promotion service. Until its list is in, the menu gets nothing: no popup, and the
// quit dialog's tiles keep their scene images and fallback pages.
class ServicePromotions final : public MenuPromotions {
public:
    bool ready() override { return CrossPromoManager::OvalisInitialized; }
    std::vector<MenuPromo> exitTiles() override {
        std::vector<MenuPromo> out;
        if (!ready()) return out;
        if (CrossPromoManager* m = CrossPromoManager::Instance())
            for (const CrossObject& o : m->GetExitCrossObjects()) out.push_back({o.link, o.texture});
        return out;
    }
    std::optional<MenuPromo> takeMainPopup() override {
        if (!ready()) return std::nullopt;
        CrossPromoManager* m = CrossPromoManager::Instance();
        if (!m) return std::nullopt;
        std::optional<CrossObject> o = m->GetMainCrossObject();
        if (!o) return std::nullopt;
        AdTexture texture = o->GetTextureAndIncreaseDisplayCount();
        return MenuPromo{o->link, std::move(texture)};
    }
    std::string mainLink() override {
        CrossPromoManager* m = CrossPromoManager::Instance();
        return m ? m->GetMainCrossLink() : std::string();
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

std::unique_ptr<MenuPromotions> MenuPromotions::install(std::unique_ptr<MenuPromotions> source) {
    std::unique_ptr<MenuPromotions> old = std::move(slot());
    slot() = std::move(source);
    return old;
}

}  // namespace dravio
