/*
 * Runs the promotion popup and the quit dialog, taking their entries from the current
 * MenuPromotions source and showing the panels through the menu's fades. Opening the quit dialog
 * stores the list of entries, and the tile presses read that stored list. Presses without an entry
 * go to a fixed store page through MenuLinks.
 */
#include "game/menu/promotion_screens.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/texture_widget.hpp"
#include "game/menu/m_manager.hpp"
#include "game/menu/menu_links.hpp"
#include "game/services/general_utils.hpp"
#include "platform/settings/link_addresses.hpp"

namespace dravio {

const std::string& PromotionScreens::fallbackGame(int n) {
    // The promotion popup falls back on the first of the maker's other games, the quit
    // dialog's tiles on the second and the third.
    static const std::string none;
    // There is no range check here, so n must be 0 to 2.
    const std::string& page = GeneralUtils::otherGamePages[static_cast<size_t>(n)];
    return platform::LinkAddresses::acceptable(page) ? page : none;
}

// ---------------------------------------------------------------- quit dialog

void PromotionScreens::exitPressed() {
    // The list is kept so that a press follows the entry whose picture was put on the tile, even
    // if the service's list changes while the dialog is open.
    exitList_ = MenuPromotions::current().exitTiles();
    if (!exitList_.empty() && exitList_[0].texture && exitAd1) exitAd1->setImage(exitList_[0].texture);
    if (exitList_.size() >= 2 && exitList_[1].texture && exitAd2) exitAd2->setImage(exitList_[1].texture);
    // A tile with neither an entry nor a fallback page leads nowhere: it is not shown.
    if (GameObject* t = exitTile1.get()) t->setActive(!exitList_.empty() || !fallbackGame(1).empty());
    if (GameObject* t = exitTile2.get()) t->setActive(exitList_.size() >= 2 || !fallbackGame(2).empty());
    menu_.fades.fadeIn(confirmExitDialog.get(), 1);
}

void PromotionScreens::exitNoPressed() { menu_.fades.fadeOut(confirmExitDialog.get(), 0); }

void PromotionScreens::exitYesPressed() {
    log::info("menu: quitting");
    if (Engine::exists()) Engine::get().requestQuit(0);
}

void PromotionScreens::exitCross1Pressed() {
    if (!exitList_.empty())
        MenuLinks::openPromotion(exitList_[0].link, "a promoted game");
    else
        MenuLinks::open(fallbackGame(1), "another of the maker's games");
}

void PromotionScreens::exitCross2Pressed() {
    if (exitList_.size() >= 2)
        MenuLinks::openPromotion(exitList_[1].link, "a promoted game");
    else
        MenuLinks::open(fallbackGame(2), "another of the maker's games");
}

// ---------------------------------------------------------------- main promotion popup

Routine PromotionScreens::crossMainSequence() {
    MenuPromotions& promos = MenuPromotions::current();
    // Waits at most twice, 1 scaled second in all, and goes straight on when the list is already
    // in.
    if (!promos.ready()) co_await WaitSeconds(MManager::CROSS_WAIT);
    if (!promos.ready()) co_await WaitSeconds(MManager::CROSS_WAIT);
    std::optional<MenuPromo> popup = MenuPromotions::current().takeMainPopup();
    // Without a popup the routine ends before any fade, so the menu's state stays untouched.
    if (!popup) co_return;
    if (TextureWidget* t = crossAd.get(); t && popup->texture) t->setImage(popup->texture);
    menu_.fades.fadeIn(crossMainDialog.get(), 9);
}

void PromotionScreens::CrossMainPressed() {
    const std::string link = MenuPromotions::current().mainLink();
    if (!link.empty())
        MenuLinks::openPromotion(link, "the promoted game");
    else
        MenuLinks::open(fallbackGame(0), "another of the maker's games");
}

void PromotionScreens::CloseCrossMainPressed() {
    // A fade still running would set state 9 when it ends, after the popup has gone, so it is
    // dropped before the state returns to 0.
    menu_.fades.forget(crossMainDialog.get());
    if (GameObject* d = crossMainDialog.get()) d->setActive(false);
    menu_.currentMenu = 0;
}

}  // namespace dravio
