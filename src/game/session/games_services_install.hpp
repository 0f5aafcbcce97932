#pragma once
// Start-up of the games service and the analytics, for the app:
//
//     auto services = installGamesServices(engine, dataDir, opt.games, opt.scene);
//
// Reads the "games" and "analytics" sections of settings.json, installs the chosen backends
// as the process-wide services and, when the game does not begin with the start-up scene
// (a run opened straight with --scene), starts the sign-in itself if the stored flag allows
// it, as the start-up scene would. The returned object ends the services (and waits for
// their threads) when it goes.
#include <filesystem>
#include <memory>
#include <string>

namespace dravio {

class Engine;

class GamesServicesInstall {
public:
    GamesServicesInstall() = default;
    ~GamesServicesInstall();
    GamesServicesInstall(const GamesServicesInstall&) = delete;
    GamesServicesInstall& operator=(const GamesServicesInstall&) = delete;
    // Before the game's last save: a sign-in under way answers now, and every answer already
    // in is acted on (the stored will-sign-in flag written), so that a quit right after a
    // sign-in keeps its outcome.
    void finishBeforeQuit();

    std::string backend;         // the games-service backend that runs
    bool signInStarted = false;  // whether the install started the sign-in
};

// `backendOption`: the --games value (empty: the settings, else "local"); `firstScene`: the
// --scene value (empty: the game's own launch chain, which the launch scene starts too).
std::unique_ptr<GamesServicesInstall> installGamesServices(Engine& engine, const std::filesystem::path& dataDir,
                                                           const std::string& backendOption,
                                                           const std::string& firstScene);

}  // namespace dravio
