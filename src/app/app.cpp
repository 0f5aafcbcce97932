#include "app/app.hpp"

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/bootstrap.hpp"
#include "app/describe.hpp"
#include "app/options.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/automation/script_runner.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/backends/openal/audio_backend_factory.hpp"
#include "engine/backends/sdl_locale/sdl_locale.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/frame_rate.hpp"
#include "engine/core/frame_times.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/scene_names.hpp"
#include "game/flow/start_and_go_to_logo.hpp"
#include "game/flow/stored_progress.hpp"
#include "game/save/store_notice.hpp"
#include "game/services/take_screenshot.hpp"
#include "game/session/ads_install.hpp"
#include "game/session/games_services_install.hpp"
#include "game/session/promo_install.hpp"
#include "game/session/sharing_install.hpp"
#include "platform/os/device_language.hpp"
#include "platform/os/link_opener.hpp"
#include "platform/os/quit_signals.hpp"

namespace dravio {

static std::string readScript(const std::string& path) {
    if (path == "-") {
        std::ostringstream ss;
        ss << std::cin.rdbuf();
        return ss.str();
    }
    std::ifstream in(path);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int runApp(int argc, char** argv) {
    AppOptions opt;
    if (auto code = parseOptions(argc, argv, opt)) return *code;
    if (opt.describe) return describeFields(*opt.describe, std::cout, std::cerr);

    log::init(opt.dataDir, opt.verbose);
    platform::installQuitSignals();
    platform::installSuspendSignals();
    std::filesystem::path assets =
        opt.assetsDir.empty() ? Assets::locateDefault(argv[0]) : std::filesystem::path(opt.assetsDir);
    if (!std::filesystem::exists(assets / "scenes")) {
        log::error("no game data in '{}' (expected a scenes/ folder); use --assets DIR", assets.string());
        return 1;
    }

    // The window (or nothing, headless), with the desktop devices feeding the input.
    WindowOptions window;
    window.width = opt.width;
    window.height = opt.height;
    window.iconFile = (assets / "icon" / "dravio_256.png").string();
    window.deviceInput = true;
    std::unique_ptr<RenderBackend> backend = makeRenderBackend(opt.headless, window);
    if (!backend) return kNoGraphicsExitCode;

    // The player's language at first start: the system's preferred locales as SDL reads them.
    platform::setPreferredLocales(sdl_locale::preferredLocales);
    if (!opt.deviceLanguage.empty()) platform::forceDeviceLocale(opt.deviceLanguage);

    GameOptions game;
    EngineOptions& eo = game.engine;
    eo.headless = opt.headless;
    eo.frameDt = opt.frameDt > 0 ? opt.frameDt : (opt.headless ? 1.0 / 60.0 : 0.0);
    eo.assets = assets;
    eo.dataDir = opt.dataDir;
    eo.seed =
        opt.seedGiven ? opt.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    eo.screenWidth = opt.width;
    eo.screenHeight = opt.height;
    eo.automation = &std::cout;
    eo.input = eo.triggers = eo.tweens = eo.ui = true;
    eo.render = std::move(backend);
    eo.audio = openAudioBackend(opt.headless);
    game.progressStore = true;
    game.localization = true;
    const double frameDt = eo.frameDt;
    log::info("dravio starting: data in {}, assets in {}, {}", opt.dataDir, assets.string(),
              opt.headless ? "headless" : "windowed");
    std::unique_ptr<Engine> owned = bootGame(std::move(game));
    Engine& engine = *owned;
    // However the program ends from here (a start-up that fails included), the game is shut down
    // and the sound workers stopped while everything they use is still there: left running into
    // the static teardown, a worker finishing a clip touches the providers and the log as they
    // are destroyed. The services' handles are declared before it so that they go after it.
    std::unique_ptr<AdsServicesHandle> ads;
    std::unique_ptr<GamesServicesInstall> gamesServices;
    std::unique_ptr<PromoServicesInstall> promo;
    struct Teardown {
        std::unique_ptr<Engine>& engine;
        ~Teardown() {
            shutdownGame();
            engine.reset();  // the window, and the devices it reads, with the renderer
            clipLibrary().shutdown();
            log::shutdown();
        }
    } teardown{owned};
    ScriptRunner& runner = *engine.system<ScriptRunner>();
    // Headless, nothing is drawn: the renderer only works out what the cameras see. In the
    // window, a screenshot's PNG is encoded and written off the main thread, so that a script
    // taking one every second does not stall the game (all are written before the program ends).
    if (opt.headless)
        engine.system<RenderSystem>()->setVisibilityOnly(true);
    else
        engine.system<RenderSystem>()->setBackgroundScreenshots(true);
    // Links, sharing and the F9 screenshots.
    installSharing(opt.dataDir, opt.headless);
#ifdef __EMSCRIPTEN__
    // A page shows no folders: every F9 picture goes to the browser as a shared one does.
    RenderSystem::onScreenshotWritten = [folder = TakeScreenshot::folder()](const std::string& path) {
        if (std::filesystem::path(path).parent_path() == folder) platform::copyImageToClipboard(path);
    };
#endif
    // Rewarded videos run in every scene the program opens, the --scene ones included.
    ads = installAdsServices(engine, opt.dataDir, opt.ads);
    // The games service and the analytics; signs in when the start-up scene is skipped.
    gamesServices = installGamesServices(engine, opt.dataDir, opt.games, opt.scene);
    // The remote configuration and the promotions of the menu.
    promo = installPromoServices(opt.dataDir, opt.scene);

    if (!opt.script.empty()) {
        const std::string text = readScript(opt.script);
        if (text.empty() && opt.script != "-") {
            log::error("cannot read the script '{}'", opt.script);
            return 2;
        }
        runner.load(text, opt.script == "-" ? "stdin" : opt.script);
    }

    const std::string first = opt.scene.empty() ? kLaunchScene : opt.scene;
    // A run scene named on the command line is the picked location: a restart comes back to it.
    for (Level l : {Level::SUBURB, Level::DESERT})
        if (GameStateManager::levelSceneName(l) == first) GameStateManager::selectedLevel = l;
    // Past the start-up scene (the menu, say), the saved cash and cars are in memory from the start.
    if (first != kLaunchScene && first != kStartUpScene) StoredProgress::loadIfNotYet();
    const auto loadStart = std::chrono::steady_clock::now();
    if (!engine.world().loadSceneNow(first)) {
        log::error("cannot start: {}", engine.world().lastLoadError());
        return 1;
    }
    // Before the first frame is shown, the scene is drawn once unseen: its textures, meshes and
    // shaders are made during the start-up, not in the middle of the first frames.
    // The interface is laid out for it too: its pictures go up to the driver then.
    const auto warmStart = std::chrono::steady_clock::now();
    if (!opt.headless) {
        if (UiSystem* ui = engine.system<UiSystem>()) ui->afterRoutines();
        engine.system<RenderSystem>()->warmUp();
    }
    const auto ready = std::chrono::steady_clock::now();
    const double loadMs = std::chrono::duration<double, std::milli>(warmStart - loadStart).count();
    if (opt.headless)
        log::info("{} loaded in {:.0f} ms", first, loadMs);
    else
        log::info("{} loaded in {:.0f} ms, its graphics made in {:.0f} ms", first, loadMs,
                  std::chrono::duration<double, std::milli>(ready - warmStart).count());

    // --frame-times: every frame's wall time, from the end of one frame to the end of the next
    // (the pacing sleep, the game's work, the drawing and the swap), a scene load included.
    FrameTimes frameTimes;
    std::string frameNote = "first frame of " + first;
    if (!opt.frameTimes.empty())
        engine.world().onSceneLoaded.push_back([&frameNote](const std::string& name) { frameNote = "loaded " + name; });
    auto last = std::chrono::steady_clock::now();
    auto frameEnd = last;
    // --paced: frame n begins no earlier than n frames of frameDt after the first one, so the
    // game's clock keeps to the wall clock. After a slow frame the next ones follow without a
    // wait until the game's clock has caught up.
    const auto pacedStart = last;
    int64_t pacedFrames = 0;
    while (!engine.quitRequested()) {
        double dt = frameDt;
        if (opt.paced && dt > 0) {
            const auto due = pacedStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(dt * static_cast<double>(pacedFrames++)));
            std::this_thread::sleep_until(due);
        }
        if (dt <= 0) {
            // On the wall clock, frames keep to the rate the game asked for (60 from the start-up on).
            if (const double least = FrameRate::minFrameSeconds(); least > 0)
                std::this_thread::sleep_until(last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                         std::chrono::duration<double>(least)));
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine.frame(dt);
        // A problem with the saved progress is said on screen too, not only in the log: from the
        // first frame on (the language is chosen by then), and whenever a save fails later.
        StoreNotice::showIfNeeded();
        platform::pollQuitSignal(engine);
        platform::pollSuspendSignal(engine);
        if (opt.until >= 0 && Time::realtimeSinceStartup() + 1e-9 >= opt.until) engine.requestQuit(0);
        if (!opt.frameTimes.empty()) {
            const auto now = std::chrono::steady_clock::now();
            frameTimes.add(std::chrono::duration<double, std::milli>(now - frameEnd).count(), std::move(frameNote));
            frameNote.clear();
            frameEnd = now;
        }
    }
    log::info("dravio stopping");
    if (!opt.frameTimes.empty()) {
        const std::filesystem::path table(opt.frameTimes);
        frameTimes.writeTable(table);
        frameTimes.writeGraph(std::filesystem::path(table).replace_extension(".png"));
        log::info("frame times: {}", frameTimes.summary());
    }
    engine.appQuitting();
    gamesServices->finishBeforeQuit();
    return engine.exitCode();
}

}  // namespace dravio
