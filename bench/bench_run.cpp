/*
 * Drives a run of the game for the benchmarks and times its frames. Constructing a run boots the
 * engine without a renderer; start() then loads the scene and can play it undrawn, and draw()
 * installs the renderer, so the engine must already exist and the scene is normally loaded first.
 * From then on the timing methods all go through frame(), which also starts a new run when one has
 * finished. Level, look, car and speed travel through the game's statics, so they are shared by
 * the whole process and must be set before the scene loads.
 */
#include "bench_run.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/render/graphics_quality.hpp"
#include "engine/render/live_list.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/autopilot/autopilot.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/traffic/random_car_spawner.hpp"
#include "game/world/location_look.hpp"

namespace dravio {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* locationName(Level level) { return level == Level::SUBURB ? "suburb" : "desert"; }

std::string lookLabel(const BenchLook& look) { return std::string(locationName(look.level)) + " " + look.variant; }

// An empty variable counts as unset. A folder that can't be made raises no error here, because the
// error code is dropped.
fs::path benchOutputFolder() {
    const char* d = std::getenv("DRAVIO_BENCH_OUT");
    fs::path p = d && *d ? fs::path(d) : fs::path("bench_out");
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

std::unique_ptr<RenderBackend> hiddenWindow(int msaaSamples) {
    WindowOptions opt;
    opt.width = 1280;
    opt.height = 720;
    opt.hidden = true;
    opt.vsync = false;
    if (msaaSamples >= 0) opt.msaaSamples = msaaSamples;
    return makeRenderBackend(false, opt);
}

// Takes a copy because nth_element reorders it. For an even count this is the upper middle value,
// not an average: {4, 1, 3, 2} gives 3.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Sums the time of all threads, so over an interval it can exceed the wall time.
double processSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

BenchRun::BenchRun(const Setup& setup) : quality_(GraphicsQuality::level()) {
    GraphicsQuality::setLevel(quality_);
    spdlog::set_level(spdlog::level::warn);
    EngineOptions o;
    o.headless = setup.headless;
    o.frameDt = setup.frameDt;
    o.assets = DRAVIO_SOURCE_ASSETS;
    o.seed = setup.seed;
    o.input = o.triggers = true;
    o.tweens = setup.tweens;
    engine_ = bootEngine(std::move(o));
}

// The engine goes first, while the store and the statics its objects may use are still in place;
// progress_ is destroyed only after this body.
BenchRun::~BenchRun() {
    engine_.reset();
    render_ = nullptr;
    LocationLook::forcedVariant.clear();
    Input::reset();
}

bool BenchRun::start(const BenchLook& look, double undrawnSeconds) {
    LocationLook::forcedVariant = look.variant;
    GameStateManager::selectedLevel = look.level;
    Globals::selectedCar = 3;
    GameStateManager::carSpeed = 150.f;
    if (!startSelected()) return false;
    // The count is cut to whole frames: 0.04 s at 1/60 s a frame is 2.4, so 2 frames run.
    for (int i = 0; i < static_cast<int>(undrawnSeconds / engine_->config().frameDt); ++i) frame();
    return true;
}

bool BenchRun::startSelected() {
    Autopilot::requested = true;
    return engine_->world().loadSceneNow(GameStateManager::getSelectedLevelName());
}

bool BenchRun::draw(std::unique_ptr<RenderBackend> backend, bool asTheGameStarts) {
    if (!backend) return false;
    render_ = &engine_->install<RenderSystem>(SystemOrder::kRender, std::move(backend));
    if (asTheGameStarts) {
        if (UiSystem* ui = engine_->system<UiSystem>()) ui->afterRoutines();
        render_->warmUp();
    } else {
        engine_->runFrames(3);
    }
    return true;
}

bool BenchRun::aloneInTheProcess() const {
    return LiveList<MeshRenderer>::items().size() == engine_->world().findComponents<MeshRenderer>(true).size();
}

// The state is checked after the engine's frame, so a restarting call also contains the scene
// load; callers that time frames can use the result to tell such a frame apart.
bool BenchRun::frame() {
    engine_->frame();
    if (GameStateManager::gameState == GameState::FINISHED) {
        startSelected();
        ++restarts_;
        return true;
    }
    return false;
}

void BenchRun::finishDrawing() {
    if (render_ && render_->backend().drawsPixels()) glFinish();
}

// Both clocks are read after the drawing is finished, so work the driver had queued counts towards
// this frame.
double BenchRun::drawnFrame(double* cpu, bool* restarted) {
    const double c0 = processSeconds();
    const auto t0 = Clock::now();
    const bool r = frame();
    if (restarted) *restarted = r;
    finishDrawing();
    if (cpu) *cpu = processSeconds() - c0;
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double BenchRun::loopFrame(int frames) {
    // Drains earlier drawing first, so that it isn't charged to these frames.
    finishDrawing();
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) frame();
    finishDrawing();
    return std::chrono::duration<double>(Clock::now() - t0).count() / frames;
}

void BenchRun::fillThePool() {
    if (GameObject* go = engine_->world().find("RandomCarSpawner"))
        if (auto* sp = go->getComponent<RandomCarSpawner>())
            sp->maxActiveTrafficNo = static_cast<int>(sp->pool().size());
}

size_t BenchRun::carsOnTheRoad() {
    GameObject* go = engine_->world().find("RandomCarSpawner");
    auto* sp = go ? go->getComponent<RandomCarSpawner>() : nullptr;
    return sp ? sp->activeTrafficList.size() : 0;
}

// Calls glFinish unconditionally, so an OpenGL context must be current. With zero frames the
// divisor is held at 1.
double finishedFrameSeconds(Engine& engine, int frames) {
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        engine.frame();
        glFinish();
    }
    return std::chrono::duration<double>(Clock::now() - t0).count() / std::max(frames, 1);
}

}  // namespace dravio
