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
#include "engine/render/headless_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/tween/tween_system.hpp"
#include "game/save/protected_store_settings.hpp"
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

int runApp(int argc, char** argv) {
    AppOptions opt;
    if (auto code = parseOptions(argc, argv, opt)) return *code;

    log::init(opt.dataDir, opt.verbose);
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

    std::unique_ptr<RenderBackend> backend = std::make_unique<HeadlessBackend>(opt.width, opt.height);
    RenderSystem render(std::move(backend));
    engine.addSystem(&render, RenderSystem::kSystemOrder);
    runner.hooks().screenshot = [&render](const std::string& path) { return render.requestScreenshot(path); };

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
        if (opt.until >= 0 && Time::realtimeSinceStartup() + 1e-9 >= opt.until) engine.requestQuit(0);
    }
    log::info("dravio stopping");
    platform::closeProgressStore();
    log::shutdown();
    return engine.exitCode();
}

}  // namespace dravio
