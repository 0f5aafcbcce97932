#include "game/flow/init_and_go_to_menu.hpp"

#include "engine/core/frame_rate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "game/flow/stored_progress.hpp"
#include "game/save/save_text.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/services/cross_promo_manager.hpp"
#include "game/services/my_admob_manager.hpp"
#include "game/services/my_game_center_manager_global.hpp"
#include "game/services/my_video_ad_manager.hpp"

namespace dravio {

namespace {
// Steps of 0.02 s do not add up exactly in binary: 75 of them may read a hair under or over
// 1.5. The bounds are compared with this much room so that the step that opens the menu is the
// same on every machine: the first one whose sum is clearly past the bound.
constexpr double kTimerSlack = 1e-6;

// Dates before this were never stored: the store reads an absent date as 1990-01-01.
SaveDate year2000() {
    using namespace std::chrono;
    return time_point_cast<DateTicks>(sys_days{year{2000} / January / 1});
}
}  // namespace

DRAVIO_REGISTER_COMPONENT(InitAndGoToMenu);

void InitAndGoToMenu::fields(FieldVisitor& v) {
    v("crossWaitTimer", crossWaitTimer)
        .unit("s")
        .range(0, 1e12)
        .about("game seconds since the first physics step; the menu waits on it");
    v("loadingStarted", loadingStarted).about("the menu load has been asked for (once per program run)");
}

void InitAndGoToMenu::onCreate() { gameObject().markPersistent(); }

void InitAndGoToMenu::onStart() {
    FrameRate::setTarget(kFrameRate);

    StoredProgress::loadIntoGlobals();

    if (SecureSaveGameManager::getFirstPlayedDate() < year2000()) SecureSaveGameManager::saveFirstPlayedDate();

    // The sign-in goes on in the background; the start-up does not wait for it.
    if (SecureSaveGameManager::getWillAuthGoogle()) MyGameCenterManagerGlobal::Authenticate();

    MyAdmobManager::init(this);
    MyVideoAdManager::Init();
}

void InitAndGoToMenu::onFixedUpdate() {
    crossWaitTimer += Time::deltaTime();
    if (loadingStarted) return;
    const bool listReady = CrossPromoManager::Instance() && CrossPromoManager::OvalisInitialized;
    if (crossWaitTimer > kEarliestMenuSeconds + kTimerSlack && listReady) {
        loadingStarted = true;
        world().loadScene(kMenuScene);
    } else if (crossWaitTimer > kLatestMenuSeconds + kTimerSlack) {
        loadingStarted = true;
        log::info("start-up: the promotion list is not ready after {} s; opening the menu without it",
                  kLatestMenuSeconds);
        world().loadScene(kMenuScene);
    }
}

}  // namespace dravio
