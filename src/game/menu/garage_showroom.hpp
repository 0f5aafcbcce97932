#pragma once
// GarageShowroom — the 3D car on the garage's turntable. It shows the car under the pointer
// while the car panel is open (so the player sees a car before buying it), otherwise the car
// picked last, turning slowly, and writes that car's name, top speed and score multiplier into
// the car panel's info card. Each car is copied from its template "cars/car<N>" the first time
// it is shown and kept (hidden) for the rest of the visit, so switching is instant.
#include <array>
#include <vector>

#include "engine/core/component.hpp"

namespace dravio {

class Label;

class GarageShowroom : public Component {
    DRAVIO_COMPONENT(GarageShowroom)
public:
    float degreesPerSecond = 14.f;   // turning speed of the car, degrees per real second
    std::vector<ObjRef> carButtons;  // the car panel's five buttons, car 1 first
    ObjRef carsDialog;               // the car panel; hovering counts only while it is open
    CompRef<Label> nameLabel;        // the info card
    CompRef<Label> speedLabel;
    CompRef<Label> multiplierLabel;
    CompRef<Label> statusLabel;  // owned, or the price to pay
    int forcedCar = -1;          // scripts and pictures: show this car (0..4) whatever else; -1 off

    void fields(FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;

    // The car the showroom should show now: the forced one, the hovered one, else the picked one.
    int wantedCar() const;
    int shownCar() const { return shown_; }
    // The car button under the pointer (0..4), -1 for none.
    int hoveredCar() const;
    // Top speed of car `index` as the run computes it from the car's speed rating.
    static float topSpeed(int index);

private:
    void show(int index);
    void writeInfo(int index);
    std::array<ObjRef, 5> copies_;
    int shown_ = -1;
    float angle_ = 0.f;
    uint64_t infoVersion_ = 0;  // the language and the balance the card was written for
    int infoCoins_ = -1;
    int infoSelected_ = -1;
};

}  // namespace dravio
