#include "app/app.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/bootstrap.hpp"
#include "app/describe.hpp"
#include "app/options.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/automation/script_runner.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/backends/openal/audio_backend_factory.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/backends/web_locale/web_locale.hpp"
#else
#include "engine/backends/sdl_locale/sdl_locale.hpp"
#endif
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
#include "platform/os/process_memory.hpp"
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

namespace {

// One run of the program from its start to its end. The desktop calls frame() in a loop; the
// browser calls it once for every picture the page shows (it must never wait there).
class AppRun {
public:
    AppRun() = default;
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;
    // However the program ends once the game is booted (a start-up that fails included), the game
    // is shut down and the sound workers stopped while everything they use is still there: left
    // running into the static teardown, a worker finishing a clip touches the providers and the
    // log as they are destroyed. The services' handles are members, so they go after it.
    ~AppRun() {
        if (!owned_) return;
        shutdownGame();
        owned_.reset();  // the window, and the devices it reads, with the renderer
        clipLibrary().shutdown();
        log::shutdown();
    }

    // The exit code when the program ends before its first frame; nothing when frames follow.
    std::optional<int> start(int argc, char** argv);
    // One frame; false once the game has asked to quit (then finish()).
    bool frame();
    // What the program does after its last frame; its exit code.
    int finish();

private:
    AppOptions opt_;
    std::unique_ptr<Engine> owned_;
    std::unique_ptr<AdsServicesHandle> ads_;
    std::unique_ptr<GamesServicesInstall> gamesServices_;
    std::unique_ptr<PromoServicesInstall> promo_;
    double frameDt_ = 0;
    // --frame-times: every frame's wall time, from the end of one frame to the end of the next
    // (the pacing sleep, the game's work, the drawing and the swap), a scene load included.
    FrameTimes frameTimes_;
    std::string frameNote_;
    std::chrono::steady_clock::time_point last_, frameEnd_, pacedStart_;
    int64_t pacedFrames_ = 0;
};

std::optional<int> AppRun::start(int argc, char** argv) {
    AppOptions& opt = opt_;
    if (auto code = parseOptions(argc, argv, opt)) return *code;
    platform::useReturningHeap();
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

        // The player's language at first start: the system's preferred locales as SDL reads them
        // (the browser's languages in a page).
#ifdef __EMSCRIPTEN__
    platform::setPreferredLocales(web_locale::preferredLocales);
#else
    platform::setPreferredLocales(sdl_locale::preferredLocales);
#endif
    if (!opt.deviceLanguage.empty()) platform::forceDeviceLocale(opt.deviceLanguage);

    GameOptions game;
    EngineOptions& eo = game.engine;
    eo.headless = opt.headless;
    eo.frameDt = opt.frameDt > 0 ? opt.frameDt : (opt.headless ? 1.0 / 60.0 : 0.0);
    eo.assets = assets;
    eo.dataDir = opt.dataDir;
    eo.seed =
        opt.seedGiven ? opt.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#ifdef __EMSCRIPTEN__
    // The page's canvas has the size the page gives it, whatever the command line asked.
    eo.screenWidth = backend->width();
    eo.screenHeight = backend->height();
#else
    eo.screenWidth = opt.width;
    eo.screenHeight = opt.height;
#endif
    eo.automation = &std::cout;
    eo.input = eo.triggers = eo.tweens = eo.ui = true;
    eo.render = std::move(backend);
    eo.audio = openAudioBackend(opt.headless);
    game.progressStore = true;
    game.localization = true;
    frameDt_ = eo.frameDt;
    log::info("dravio starting: data in {}, assets in {}, {}", opt.dataDir, assets.string(),
              opt.headless ? "headless" : "windowed");
    owned_ = bootGame(std::move(game));
    Engine& engine = *owned_;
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
    ads_ = installAdsServices(engine, opt.dataDir, opt.ads);
    // The games service and the analytics; signs in when the start-up scene is skipped.
    gamesServices_ = installGamesServices(engine, opt.dataDir, opt.games, opt.scene);
    // The remote configuration and the promotions of the menu.
    promo_ = installPromoServices(opt.dataDir, opt.scene);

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

    // A scene load has freed the last scene's objects, meshes and sounds: their pages go back
    // to the system, so that run after run the process keeps the size of one.
    engine.world().onSceneLoaded.push_back([](const std::string&) { platform::returnFreeMemory(); });

    frameNote_ = "first frame of " + first;
    if (!opt.frameTimes.empty())
        engine.world().onSceneLoaded.push_back([this](const std::string& name) { frameNote_ = "loaded " + name; });
    last_ = frameEnd_ = pacedStart_ = std::chrono::steady_clock::now();
    return std::nullopt;
}

bool AppRun::frame() {
    Engine& engine = *owned_;
    if (engine.quitRequested()) return false;
    double dt = frameDt_;
    if (opt_.paced && dt > 0) {
        // --paced: frame n begins no earlier than n frames of frameDt after the first one, so the
        // game's clock keeps to the wall clock. After a slow frame the next ones follow without a
        // wait until the game's clock has caught up.
        const auto due = pacedStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double>(dt * static_cast<double>(pacedFrames_)));
#ifdef __EMSCRIPTEN__
        // The page waits for nobody: a frame not yet due is the browser's next one.
        if (std::chrono::steady_clock::now() < due) return true;
#else
        std::this_thread::sleep_until(due);
#endif
        ++pacedFrames_;
    }
    if (dt <= 0) {
        // On the wall clock, frames keep to the rate the game asked for (60 from the start-up on).
        if (const double least = FrameRate::minFrameSeconds(); least > 0) {
            const auto next = last_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(least));
#ifdef __EMSCRIPTEN__
            // The browser's frames come at the screen's rate; one that comes much too early (a
            // 120 Hz screen, a game asking for fewer) is left out.
            if (std::chrono::steady_clock::now() + (next - last_) / 4 < next) return true;
#else
            std::this_thread::sleep_until(next);
#endif
        }
        const auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<double>(now - last_).count();
        last_ = now;
    }
    engine.frame(dt);
    // A problem with the saved progress is said on screen too, not only in the log: from the
    // first frame on (the language is chosen by then), and whenever a save fails later.
    StoreNotice::showIfNeeded();
    platform::pollQuitSignal(engine);
    platform::pollSuspendSignal(engine);
    if (opt_.until >= 0 && Time::realtimeSinceStartup() + 1e-9 >= opt_.until) engine.requestQuit(0);
    if (!opt_.frameTimes.empty()) {
        const auto now = std::chrono::steady_clock::now();
        frameTimes_.add(std::chrono::duration<double, std::milli>(now - frameEnd_).count(), std::move(frameNote_));
        frameNote_.clear();
        frameEnd_ = now;
    }
    return !engine.quitRequested();
}

int AppRun::finish() {
    Engine& engine = *owned_;
    log::info("dravio stopping");
    if (!opt_.frameTimes.empty()) {
        const std::filesystem::path table(opt_.frameTimes);
        frameTimes_.writeTable(table);
        frameTimes_.writeGraph(std::filesystem::path(table).replace_extension(".png"));
        log::info("frame times: {}", frameTimes_.summary());
    }
    engine.appQuitting();
    gamesServices_->finishBeforeQuit();
    return engine.exitCode();
}

#ifdef __EMSCRIPTEN__
// clang-format off
// The page learns the program's end: window.dravioExitCode, and a line in the console.
EM_JS(void, dravio_page_exit, (int code), {
    window.dravioExitCode = code;
    console.log("dravio stopped, exit code " + code);
});
// clang-format on

void webFrame(void* arg) {
    auto* run = static_cast<AppRun*>(arg);
    if (run->frame()) return;
    const int code = run->finish();
    emscripten_cancel_main_loop();
    delete run;
    dravio_page_exit(code);
}
#endif

}  // namespace

int runApp(int argc, char** argv) {
    auto run = std::make_unique<AppRun>();
    if (auto code = run->start(argc, argv)) {
#ifdef __EMSCRIPTEN__
        dravio_page_exit(*code);
#endif
        return *code;
    }
#ifdef __EMSCRIPTEN__
    // The browser calls one frame for every picture it shows; main returns and the page goes on.
    emscripten_set_main_loop_arg(&webFrame, run.release(), 0, false);
    return 0;
#else
    while (run->frame()) {}
    return run->finish();
#endif
}

}  // namespace dravio
