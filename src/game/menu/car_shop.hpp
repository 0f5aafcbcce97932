#pragma once
// CarShop: the menu's car panel. A car the player owns is picked and the location panel opens;
// a locked one is bought when the cash covers its price. The cash label and the price badges
// over the locked cars follow the balance and the cars owned, whoever changes them. Part of
// the MManager, which holds the cars' table.
#include "engine/core/object_ref.hpp"

namespace dravio {

class Label;
class MManager;

class CarShop {
public:
    explicit CarShop(MManager& menu) : menu_(menu) {}

    CompRef<Label> totalCoinsLabelMenu;  // the cash balance
    ObjRef buyCar2Button;                // price badges over the locked cars
    ObjRef buyCar3Button;
    ObjRef buyCar4Button;
    ObjRef buyCar5Button;

    void car1Pressed() { carPressed(0); }
    void car2Pressed() { carPressed(1); }
    void car3Pressed() { carPressed(2); }
    void car4Pressed() { carPressed(3); }
    void car5Pressed() { carPressed(4); }
    // Picks car `index` (0..4) when owned, else tries to buy it.
    void carPressed(int index);
    // The menu's start: the cash counter set to the balance without counting up.
    void showBalance();
    // Writes the cash label and shows each price badge exactly while its car is locked.
    void refresh();
    // Once a frame: a balance or cars changed by someone else (a script, a reward arriving
    // late) show at once.
    void refreshIfChanged();

private:
    void buyCar(int index);
    void pickCar(int index);
    ObjRef* badge(int index);
    MManager& menu_;
    int shownCoins_ = -1;  // the balance and ownership the label and badges were last written for
    int shownOwnership_ = -1;
};

}  // namespace dravio
