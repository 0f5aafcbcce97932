/*
 * Sets up analytics and one games service, local or scripted, for the whole process, and takes
 * both down again when the returned object is destroyed. The "games" settings are read first and
 * handed to GPGSIds, because the local backend's catalog is built from those ids. Once the service
 * is in place, a run that does not pass through the start-up scene gets its sign-in manager here,
 * and signs in if the stored flag allows it. At quit, finishBeforeQuit has to run while the
 * service is still installed, so before the destructor.
 */
#include "game/session/games_services_install.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/json_read.hpp"
#include "engine/core/log.hpp"
#include "game/core/scene_names.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/services/gpgs_ids.hpp"
#include "game/services/gpgs_manager.hpp"
#include "game/services/my_game_center_manager_global.hpp"
#include "platform/analytics/analytics.hpp"
#include "platform/games/local_games_service.hpp"
#include "platform/games/scripted_games_control.hpp"
#include "platform/games/scripted_games_service.hpp"
#include "platform/settings/settings_file.hpp"

namespace dravio {

namespace {

// What the game registered with the service: the local backend shows it on its screens.
platform::GamesCatalog catalog() {
    // The ids are copied as they stand at this moment, so GPGSIds::configure has to come before
    // this call. An id changed later does not reach a catalog already handed over.
    platform::GamesCatalog c;
    c.leaderboardId = GPGSIds::leaderboard_scores;
    c.leaderboardTitle = "High scores";
    for (const auto& step : GPGSManager::ScoreSteps()) c.achievements.push_back({*step.id, step.title, step.threshold});
    return c;
}

}  // namespace

GamesServicesInstall::~GamesServicesInstall() {
    // The controls hold a plain pointer to the scripted service, so they let go of it before the
    // service is removed below. The world may already be gone at shutdown, hence the test.
    if (hasWorld())
        for (auto* c : world().findComponents<platform::ScriptedGamesControl>(true)) c->attach(nullptr);
    platform::setGamesService(nullptr);  // waits for the service's threads
    platform::setAnalytics(nullptr);
}

void GamesServicesInstall::finishBeforeQuit() {
    // The order matters: the pending sign-in is finished first, so that its answer is among the
    // results delivered on the next line.
    platform::gamesService().finishSignIn();
    if (GPGSManager::HasInstance()) GPGSManager::Instance().DeliverSignInResults();
}

std::unique_ptr<GamesServicesInstall> installGamesServices(Engine& engine, const std::filesystem::path& dataDir,
                                                           const std::string& backendOption,
                                                           const std::string& firstScene) {
    auto out = std::make_unique<GamesServicesInstall>();
    platform::installAnalytics(dataDir);

    const auto games = platform::readSettingsSection(dataDir, "games");
    GPGSIds::configure(games);
    // A non-empty option wins over the settings, and the name check below covers both sources. An
    // unknown name ends up as "local", so `backend` in the result holds one of the two known
    // names.
    std::string backend =
        backendOption.empty() ? platform::settingString(games, "backend", "local", "games") : backendOption;
    if (backend != "local" && backend != "scripted") {
        log::error("games service: no backend called '{}' (local, scripted); using local", excerpt(backend));
        backend = "local";
    }
    out->backend = backend;

    if (backend == "scripted") {
        auto service = std::make_unique<platform::ScriptedGamesService>();
        GameObject* handle = world().create("GamesService");
        handle->markPersistent();
        // The control is attached before the move below, since `service` is null afterwards. The
        // process-wide slot owns the service; the control only borrows it.
        handle->addComponent<platform::ScriptedGamesControl>()->attach(service.get());
        platform::setGamesService(std::move(service));
    } else {
        platform::LocalGamesConfig cfg;
        cfg.dataDir = dataDir;
        cfg.playerName = platform::settingString(games, "playerName", "", "games");
        cfg.signInSeconds = platform::settingNumber(games, "signInSeconds", cfg.signInSeconds, 0, 30, "games");
        cfg.catalog = catalog();
        platform::setGamesService(std::make_unique<platform::LocalGamesService>(std::move(cfg), &engine));
    }
    log::info("games service: {}", backend);

    // The start-up scene signs in by itself; a game that skips it signs in here instead.
    // The launch scene leads into it.
    const bool startUpSceneRuns = firstScene.empty() ? Assets::exists(std::string("scenes/") + kStartUpScene)
                                                     : firstScene == kStartUpScene || firstScene == kLaunchScene;
    if (!startUpSceneRuns) {
        // Marked at once: the first scene is loaded before the component's first frame.
        MyGameCenterManagerGlobal::Instance()->gameObject().markPersistent();
        // signInStarted stays false both when the flag forbids the sign-in and when the start-up
        // scene is left to do it.
        if (SecureSaveGameManager::getWillAuthGoogle()) {
            MyGameCenterManagerGlobal::Authenticate();
            out->signInStarted = true;
        }
    }
    return out;
}

}  // namespace dravio
