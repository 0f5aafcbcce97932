#include "app/app.hpp"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/options.hpp"
#include "engine/automation/script_runner.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/backends/openal/audio_backend_factory.hpp"
#include "engine/backends/sdl_input/sdl_input.hpp"
#include "engine/render/render_system.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/localization.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/save/protected_store_settings.hpp"
#include "platform/os/quit_signals.hpp"
#include "platform/store/progress_store.hpp"

namespace dravio {

// The scene the game starts in when --scene is not given.
static constexpr const char* kLaunchScene = "lvl_son2_truck";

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

// Keys the program itself answers: F9 saves a screenshot into the data folder.
class AppKeys : public EngineSystem {
public:
    AppKeys(RenderSystem& render, std::string dataDir) : render_(render), dir_(std::move(dataDir)) {}
    void afterUpdate() override {
        if (!Input::getKeyDown("f9")) return;
        char name[64];
        const std::time_t now = std::time(nullptr);
        std::strftime(name, sizeof name, "%Y-%m-%d-%H%M%S.png", std::localtime(&now));
        const std::filesystem::path dir = std::filesystem::path(dir_) / "screenshots";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string path = (dir / name).string();
        if (!render_.requestScreenshot(path, [path](bool ok) {
                if (ok) log::info("screenshot saved: {}", path);
            }))
            log::warn("no screenshot: nothing is drawn in this mode");
    }

private:
    RenderSystem& render_;
    std::string dir_;
};

int runApp(int argc, char** argv) {
    AppOptions opt;
    if (auto code = parseOptions(argc, argv, opt)) return *code;

    log::init(opt.dataDir, opt.verbose);
    platform::installQuitSignals();
    std::filesystem::path assets = opt.assetsDir.empty() ? Assets::locateDefault(argv[0]) : std::filesystem::path(opt.assetsDir);
    if (!std::filesystem::exists(assets / "scenes")) {
        log::error("no game data in '{}' (expected a scenes/ folder); use --assets DIR", assets.string());
        return 1;
    }

    EngineConfig cfg;
    cfg.headless = opt.headless;
    cfg.frameDt = opt.frameDt > 0 ? opt.frameDt : (opt.headless ? 1.0 / 60.0 : 0.0);
    cfg.assets = assets;
    cfg.dataDir = opt.dataDir;
    cfg.seed = opt.seedGiven ? opt.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Engine engine(cfg);
    log::info("dravio starting: data in {}, assets in {}, {}", opt.dataDir, assets.string(),
              opt.headless ? "headless" : "windowed");

    Input::reset();
    Input::setScreen(opt.width, opt.height, 0.f);
    InputSystem input;
    ScriptRunner runner(std::cout);
    engine.addSystem(&runner, 0);
    engine.addSystem(&input, 10);
    TriggerSystem triggers;
    engine.addSystem(&triggers, 20);

    installTweenSystem(engine);

    // Saved progress: the store file with its flushes, and the protected store's settings.
    platform::installProgressStore(engine, opt.dataDir);
    ProtectedStoreSettings::loadAtStartUp(opt.dataDir);

    // The window (or nothing, headless), with the desktop devices feeding the input.
    WindowOptions window;
    window.width = opt.width;
    window.height = opt.height;
    window.onEvent = [&engine](const SDL_Event& e) {
        sdl_input::feed(e);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.setAppPaused(true);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED) engine.setAppPaused(false);
    };
    std::unique_ptr<RenderBackend> backend = makeRenderBackend(opt.headless, window);
    if (!backend) return kNoGraphicsExitCode;
    if (!opt.headless) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
            log::warn("no game controllers: {}", SDL_GetError());
        sdl_input::init();
    }
    RenderSystem render(std::move(backend));
    engine.addSystem(&render, RenderSystem::kSystemOrder);
    runner.hooks().screenshot = [&render](const std::string& path) { return render.requestScreenshot(path); };
    UiSystem ui;
    ui.setDrawList(&render.uiDrawList());
    engine.addSystem(&ui, UiSystem::kSystemOrder);
    runner.hooks().press = [&ui](const std::string& widget, bool down) { return ui.pressByName(widget, down); };
    Localization::loadAsset();
    AppKeys appKeys(render, opt.dataDir);
    engine.addSystem(&appKeys, 50);

    std::unique_ptr<AudioSystem> audio = installAudioSystem(engine, openAudioBackend(opt.headless));

    if (!opt.script.empty()) {
        const std::string text = readScript(opt.script);
        if (text.empty() && opt.script != "-") {
            log::error("cannot read the script '{}'", opt.script);
            return 2;
        }
        runner.load(text, opt.script == "-" ? "stdin" : opt.script);
    }

    const std::string first = opt.scene.empty() ? kLaunchScene : opt.scene;
    if (!engine.world().loadSceneNow(first)) {
        log::error("cannot start: {}", engine.world().lastLoadError());
        return 1;
    }

    auto last = std::chrono::steady_clock::now();
    while (!engine.quitRequested()) {
        double dt = cfg.frameDt;
        if (dt <= 0) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine.frame(dt);
        platform::pollQuitSignal(engine);
        if (opt.until >= 0 && Time::realtimeSinceStartup() + 1e-9 >= opt.until) engine.requestQuit(0);
    }
    log::info("dravio stopping");
    platform::closeProgressStore();
    if (!opt.headless) sdl_input::shutdown();
    log::shutdown();
    return engine.exitCode();
}

}  // namespace dravio
