/*
 * Compares the cash balance with a car's price and writes the price in the matching colour. It
 * runs at the start and again on each update, so a changed balance shows without any notification.
 */
#include "game/menu/price_badge.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/registry.hpp"
#include "engine/ui/label.hpp"
#include "game/core/globals.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(PriceBadge);

void PriceBadge::fields(FieldVisitor& v) {
    v("price", price).unit("cash").range(0, 2147483647).about("what the car costs");
    v("priceLabel", priceLabel).about("label showing the price");
    v("affordableColor", affordableColor).unit("colour").about("the price's colour while the cash covers it");
    v("tooDearColor", tooDearColor).unit("colour").about("the price's colour while the cash falls short");
    v.property("affordable", PropertyField(
                                 "bool", [this] { return Json(affordable()); }, nullptr))
        .about("the cash balance covers the price");
}

// An equal balance is enough: 2500 coins cover a price of 2500.
bool PriceBadge::affordable() const { return Globals::totalCoins >= price; }

void PriceBadge::apply() {
    Label* l = priceLabel.get();
    if (!l) return;
    const std::string text = std::to_string(price);
    // The text is set just when it differs, because this runs every frame.
    if (l->text() != text) l->setText(text);
    l->setColor(affordable() ? affordableColor : tooDearColor);
}

}  // namespace dravio
