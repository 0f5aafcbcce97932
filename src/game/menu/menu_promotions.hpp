#pragma once
// MenuPromotions — what the menu asks of the cross-promotion service: whether its list is in,
// the quit dialog's tiles, the one main popup of a visit (counting its display) and the popup's
// link. The menu reaches the service only through here; a test puts a source of its own in.
// Without a source (or with the service not ready) there is nothing to show, and the menu falls
// back to the images placed in the scene and the fixed store pages.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/ui_draw_list.hpp"

namespace dravio {

// One promotion as the menu shows it.
struct MenuPromo {
    std::string link;                        // where a press leads; empty: nowhere
    std::shared_ptr<const UiImage> texture;  // the picture; null: keep the scene's image
};

class MenuPromotions {
public:
    virtual ~MenuPromotions() = default;
    // CrossPromoManager.OvalisInitialized: the service has its list.
    virtual bool ready() = 0;
    // CrossPromoManager.Instance.GetExitCrossObjects(): every exit tile, in list order.
    virtual std::vector<MenuPromo> exitTiles() = 0;
    // CrossPromoManager.Instance.GetMainCrossObject(), with its display counted
    // (GetTextureAndIncreaseDisplayCount); none when nothing may be shown now.
    virtual std::optional<MenuPromo> takeMainPopup() = 0;
    // CrossPromoManager.Instance.mainCrossLink: the link of the last main promotion found.
    virtual std::string mainLink() = 0;

    // The source the menu uses; never null (a source without promotions when none is set).
    static MenuPromotions& current();
    // Puts a source in (null: back to the one without promotions); returns the old one.
    static std::unique_ptr<MenuPromotions> install(std::unique_ptr<MenuPromotions> source);
};

}  // namespace dravio
