#pragma once
// CashCounter — the menu's cash label that counts up: when cash is added (a video, the rate
// reward) the number rolls from the old balance to the new one in `countSeconds` of real time,
// ticking the coin sound; a lower balance (a purchase) and the first value are shown at once.
// It writes the Label on its own object as a plain decimal number.
#include "engine/core/component.hpp"

namespace dravio {

class Label;

class CashCounter : public Component {
    DRAVIO_COMPONENT(CashCounter)
public:
    float countSeconds = 0.8f;  // real seconds a rise takes from the old number to the new one

    void fields(FieldVisitor& v) override;
    void onUpdate() override;

    // The balance to show. A rise counts up unless `animate` is false; anything else is at once.
    void setTarget(int balance, bool animate = true);
    int target() const { return target_; }
    int shown() const { return shown_; }
    bool counting() const { return shown_ != target_; }

private:
    void write();
    int target_ = 0;
    int shown_ = 0;
    int from_ = 0;
    float elapsed_ = 0.f;
    bool hasValue_ = false;
};

}  // namespace dravio
