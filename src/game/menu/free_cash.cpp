/*
 * Pays cash for a watched video or a rating and shows the notices that go with it. Both rewards
 * run as routines on the menu and share addCash and showRewardNotice, but in a different order: a
 * video pays after its delay, a rating before it.
 */
#include "game/menu/free_cash.hpp"

#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/core/globals.hpp"
#include "game/menu/m_manager.hpp"
#include "game/menu/menu_links.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/services/general_utils.hpp"
#include "game/services/my_video_ad_manager.hpp"

namespace dravio {

void FreeCash::offerRating() {
    if (Button* rate = rateMeButton.get()) rate->setIsEnabled(true);
}

void FreeCash::watchVideoPressed() {
    if (!MyVideoAdManager::IsVideoAvailable()) {
        if (GameObject* n = noVidDialog.get()) n->setActive(true);
        return;
    }
    MyVideoAdManager::DisplayVideo();
}

void FreeCash::videoCompleted() { menu_.startRoutine(videoReward()); }

Routine FreeCash::videoReward() {
    co_await WaitSeconds(MManager::VIDEO_NOTICE_DELAY);
    showRewardNotice(MManager::VIDEO_REWARD);
    addCash(MManager::VIDEO_REWARD);
}

void FreeCash::rateMePressed() {
    // A press while the button is disabled (a script, a second finger) pays nothing more.
    if (Button* b = rateMeButton.get(); b && !b->isEnabled) return;
    menu_.startRoutine(rateReward());
}

Routine FreeCash::rateReward() {
    // Disabled before the wait, so presses during the delay are turned away by rateMePressed.
    if (Button* b = rateMeButton.get()) b->setIsEnabled(false);
    // Paid and saved before the wait, so the cash does not depend on the routine reaching its end.
    addCash(MManager::RATE_REWARD);
    SecureSaveGameManager::saveRatedApp(true);
    // With no store page set this opens nothing: the reward is paid all the same.
    MenuLinks::open(GeneralUtils::appPage, "this game's store page");
    co_await WaitSeconds(MManager::RATE_NOTICE_DELAY);
    showRewardNotice(MManager::RATE_REWARD);
}

void FreeCash::addCash(int amount) {
    // Raised first, because both the save and the shop's refresh work from the new balance.
    Globals::addCoins(amount);
    SecureSaveGameManager::saveTotalCoins(Globals::totalCoins, true);
    menu_.shop.refresh();
}

void FreeCash::showRewardNotice(int amount) {
    if (Label* l = label_congrats_text.get()) l->setText(std::string(MManager::CONGRATS_TEXT) + std::to_string(amount));
    if (GameObject* d = congratsRewardDialog.get()) d->setActive(true);
    // Code 7 makes the back key close this notice; congratsRewardOkPressed sets 5 to give the key
    // back to the free-cash panel.
    menu_.currentMenu = 7;
}

void FreeCash::noVidOkPressed() {
    if (GameObject* n = noVidDialog.get()) n->setActive(false);
}

void FreeCash::congratsRewardOkPressed() {
    if (GameObject* d = congratsRewardDialog.get()) d->setActive(false);
    menu_.currentMenu = 5;
}

}  // namespace dravio
