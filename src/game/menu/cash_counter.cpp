/*
 * Rolls a displayed number up to a target on unscaled time. setTarget either jumps straight to the
 * balance or records a start value and clears the clock, after which onUpdate moves the number
 * each frame until it meets the target.
 */
#include "game/menu/cash_counter.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/label.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(CashCounter);

void CashCounter::fields(FieldVisitor& v) {
    v("countSeconds", countSeconds).unit("seconds (real)").range(0, 10).about("how long a rise of the balance rolls");
    v.property("shown", PropertyField(
                            "int", [this] { return Json(shown_); }, nullptr))
        .unit("cash")
        .about("the number on the label now");
    v.property("target", PropertyField(
                             "int", [this] { return Json(target_); }, nullptr))
        .unit("cash")
        .about("the balance the label is rolling to");
}

void CashCounter::setTarget(int balance, bool animate) {
    // A roll never begins with a zero duration, by which onUpdate divides.
    if (!hasValue_ || !animate || balance <= shown_ || countSeconds <= 0.f) {
        shown_ = from_ = target_ = balance;
        hasValue_ = true;
        write();
        return;
    }
    // Starting from the number now shown lets a second rise in mid-roll go on without jumping
    // back.
    from_ = shown_;
    target_ = balance;
    elapsed_ = 0.f;
}

void CashCounter::onUpdate() {
    if (shown_ == target_) return;
    elapsed_ += Time::unscaledDeltaTime();
    const float k = std::clamp(elapsed_ / countSeconds, 0.f, 1.f);
    // Eases out: quick at first, settling on the new balance.
    const float eased = 1.f - (1.f - k) * (1.f - k);
    // Halfway through a roll from 100 to 200, eased is 0.75 and the label shows 175.
    shown_ = k >= 1.f ? target_ : from_ + static_cast<int>(static_cast<double>(target_ - from_) * eased);
    write();
}

void CashCounter::write() {
    if (auto* label = gameObject().getComponent<Label>()) label->setText(std::to_string(shown_));
}

}  // namespace dravio
