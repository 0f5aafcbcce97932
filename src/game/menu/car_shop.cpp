#include "game/menu/car_shop.hpp"

#include <string>

#include "engine/ui/label.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/menu/cash_counter.hpp"
#include "game/menu/m_manager.hpp"
#include "game/save/save_helper.hpp"
#include "game/save/secure_save_game_manager.hpp"

namespace dravio {

namespace {

// Stores the ownership flag of car `index` in memory; the caller writes the store to disk.
void storeOwnership(int index) {
    switch (index) {
        case 1: SecureSaveGameManager::saveHasCar2(true, false); break;
        case 2: SecureSaveGameManager::saveHasCar3(true, false); break;
        case 3: SecureSaveGameManager::saveHasCar4(true, false); break;
        case 4: SecureSaveGameManager::saveHasCar5(true, false); break;
        default: break;
    }
}

int ownership() {
    return (Globals::hasCar2 ? 1 : 0) | (Globals::hasCar3 ? 2 : 0) | (Globals::hasCar4 ? 4 : 0) |
           (Globals::hasCar5 ? 8 : 0);
}

}  // namespace

ObjRef* CarShop::badge(int index) {
    switch (index) {
        case 1: return &buyCar2Button;
        case 2: return &buyCar3Button;
        case 3: return &buyCar4Button;
        case 4: return &buyCar5Button;
        default: return nullptr;
    }
}

void CarShop::carPressed(int index) {
    if (index < 0 || index >= static_cast<int>(MManager::CARS().size())) return;
    if (MManager::ownsCar(index))
        pickCar(index);
    else
        buyCar(index);
}

void CarShop::pickCar(int index) {
    const MManager::CarEntry& c = MManager::CARS()[static_cast<size_t>(index)];
    GameStateManager::scoreMultiplier = c.scoreMultiplier;
    GameStateManager::carSpeed = c.carSpeed;
    Globals::selectedCar = index;
    menu_.fades.fadeIn(menu_.levelsDialog.get(), 3);
    menu_.fades.fadeOut(menu_.carsDialog.get(), 3);
}

void CarShop::buyCar(int index) {
    const int price = MManager::CARS()[static_cast<size_t>(index)].price;
    if (Globals::totalCoins < price) return;  // too little cash: nothing bought, nothing taken
    *MManager::ownershipFlag(index) = true;
    if (ObjRef* b = badge(index); b && b->get()) (*b)->setActive(false);
    Globals::addCoins(-price);
    // The flag and the new balance reach the disk in one write: a game killed during a purchase
    // keeps either the whole purchase or none of it, never the car without its price paid.
    storeOwnership(index);
    SecureSaveGameManager::saveTotalCoins(Globals::totalCoins, false);
    SaveHelper::WriteToDisc();
    refresh();
}

void CarShop::showBalance() {
    if (auto* c = totalCoinsLabelMenu ? totalCoinsLabelMenu->gameObject().getComponent<CashCounter>() : nullptr)
        c->setTarget(Globals::totalCoins, false);
}

void CarShop::refresh() {
    shownCoins_ = Globals::totalCoins;
    shownOwnership_ = ownership();
    if (Label* l = totalCoinsLabelMenu.get()) {
        if (auto* c = l->gameObject().getComponent<CashCounter>())
            c->setTarget(Globals::totalCoins);
        else
            l->setText(std::to_string(Globals::totalCoins));
    }
    for (int i = 1; i <= 4; ++i)
        if (GameObject* b = badge(i)->get()) b->setActive(!MManager::ownsCar(i));
}

void CarShop::refreshIfChanged() {
    if (shownCoins_ != Globals::totalCoins || shownOwnership_ != ownership()) refresh();
}

}  // namespace dravio
