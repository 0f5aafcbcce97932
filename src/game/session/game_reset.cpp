#include "game/session/game_reset.hpp"

#include <functional>
#include <vector>

#include "engine/core/frame_rate.hpp"
#include "engine/render/graphics_quality.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/autopilot/autopilot.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/flow/start_and_go_to_logo.hpp"
#include "game/flow/stored_progress.hpp"
#include "game/hud/hud_manager.hpp"
#include "game/menu/menu_links.hpp"
#include "game/save/store_notice.hpp"
#include "game/services/cross_promo_manager.hpp"
#include "game/services/general_utils.hpp"
#include "game/services/gpgs_ids.hpp"
#include "game/services/gpgs_manager.hpp"
#include "game/services/my_admob_manager.hpp"
#include "game/services/my_video_ad_manager.hpp"
#include "game/services/ovalis_handler.hpp"
#include "game/world/location_look.hpp"

namespace dravio {
namespace {

std::vector<std::function<void()>>& restorers() {
    static std::vector<std::function<void()>> r;
    return r;
}

// Remembers the value `var` has now and how to put it back.
template <class... T>
void remember(T&... vars) {
    (restorers().push_back([&var = vars, start = vars] { var = start; }), ...);
}

// Taken during start-up: the statics above are initialised before this (those defined in the
// headers come first in this file; LocationLook's is constant-initialised), and nothing runs
// the game before main().
[[maybe_unused]] const bool kRemembered = [] {
    using G = GameStateManager;
    remember(G::selectedLevel, G::carSpeed, G::carHandling, G::carBraking, G::scoreMultiplier, G::menuToLoad,
             G::controllerMode, G::accelerationMode, G::selektorEnabled, G::hornEnabled, G::gameState, G::carState,
             G::carHitState, G::timesBrakePressed, G::BRAKE_REMINDER_FREQUENCY, G::timesCrashed, G::lastPlayedMusicNo);
    remember(Globals::totalCoins, Globals::hasCar2, Globals::hasCar3, Globals::hasCar4, Globals::hasCar5,
             Globals::selectedCar, Globals::trafficWarmedUp);
    remember(StoredProgress::loaded, StartAndGoToLogo::qualityChosen);
    remember(StoreNotice::saidProblem, StoreNotice::saidMovedAside);
    restorers().push_back([start = FrameRate::target()] { FrameRate::setTarget(start); });
    restorers().push_back([start = GraphicsQuality::renderScale()] { GraphicsQuality::setRenderScale(start); });
    restorers().push_back([start = GraphicsQuality::antiAliasing()] { GraphicsQuality::setAntiAliasing(start); });
    remember(SoundManager::soundVolume, SoundManager::musicVolume);
    remember(Autopilot::requested);
    remember(HUDManager::curScore, HUDManager::closeDialogCallback);
    remember(LocationLook::forcedVariant);
    // What the video services' own resets leave alone.
    remember(MyAdmobManager::enableTestAds, MyAdmobManager::productionRewardedId, MyAdmobManager::testRewardedId,
             MyAdmobManager::testDeviceId);
    remember(GPGSIds::leaderboard_scores, GPGSIds::achievement_score_250_points, GPGSIds::achievement_score_500_points,
             GPGSIds::achievement_score_1000_points, GPGSIds::achievement_score_2000_points,
             GPGSIds::achievement_score_5000_points);
    remember(CrossPromoManager::OvalisInitialized, CrossPromoManager::appBundleId, OvalisHandler::LogDebug);
    return true;
}();

}  // namespace

void resetGame() {
    for (auto& restore : restorers()) restore();
    MyAdmobManager::reset();
    MyVideoAdManager::reset();
    GeneralUtils::clearAddresses();  // the addresses come from the settings, none at start
    GPGSManager::ResetForNewRun();   // a new games-service manager: not signing in, no leaderboard yet
    MenuLinks::reset();
}

}  // namespace dravio
