#include "game/menu/menu_promotions.hpp"

namespace dravio {
namespace {

// Until the cross-promotion service runs in this build, the menu sees it as never ready: no
// popup, and the quit dialog's tiles keep their scene images and fallback pages.
class NoPromotions final : public MenuPromotions {
public:
    bool ready() override { return false; }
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
    if (!slot()) slot() = std::make_unique<NoPromotions>();
    return *slot();
}

std::unique_ptr<MenuPromotions> MenuPromotions::install(std::unique_ptr<MenuPromotions> source) {
    std::unique_ptr<MenuPromotions> old = std::move(slot());
    slot() = std::move(source);
    return old;
}

}  // namespace dravio
