#pragma once
// PriceBadge — the lock and price over a locked car in the garage. The price reads green while
// the cash balance covers it and red while it does not, following the balance as it changes.
// The menu shows the badge exactly while its car is not owned.
#include "engine/core/component.hpp"

namespace dravio {

class Label;

class PriceBadge : public Component {
    DRAVIO_COMPONENT(PriceBadge)
public:
    int price = 0;              // cash the car costs
    CompRef<Label> priceLabel;  // the price, written as a plain number
    Vec4 affordableColor{0.35f, 0.95f, 0.4f, 1.f};
    Vec4 tooDearColor{1.f, 0.36f, 0.3f, 1.f};

    void fields(FieldVisitor& v) override;
    void onStart() override { apply(); }
    void onUpdate() override { apply(); }

    bool affordable() const;

private:
    void apply();
};

}  // namespace dravio
