// What the game's frames cost on this machine, every figure taken within one run:
//   BM_LookFrameAgainstEmpty/look/quality   a drawn run frame (1280x720, the autopilot at speed
//       through traffic) against an empty frame drawn in the same run, per location look and
//       graphics quality level: xEmpty (mean) and xEmptyMedian, each frame finished before the
//       next; and xEmptyLoop, the period of 60 frames drawn back to back as the game's loop
//       draws them (one frame's drawing overlapping the next one's work), of both.
//   BM_WindowedAutopilotMinute/quality/location   60 s of game time in the game window (hidden)
//       with the autopilot driving through the suburb or the desert by day and a screenshot
//       written every second, measured from the first frame after the warm-up the program
//       does at start-up, the restarts after crashes included: the worst frame and its index,
//       the mean, the frames over 100 ms; the frame-time graph and table go to the benchmark
//       output folder ($DRAVIO_BENCH_RUN_SECONDS sets another length).
//   BM_HeadlessRunSpeed/location            game seconds per wall second of a headless run with
//       the whole traffic pool allowed on the road.
// Each measurement checks that its world is the only one alive in the process (the renderer
// draws every live renderer) and refuses to report otherwise.
// The output folder is $DRAVIO_BENCH_OUT, by default bench_out in the current folder.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_progress.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/frame_times.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/graphics_quality.hpp"
#include "engine/render/headless_backend.hpp"
#include "engine/render/live_list.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/autopilot/autopilot.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/traffic/random_car_spawner.hpp"
#include "game/world/location_look.hpp"

namespace dravio {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct LookCase {
    Level level;
    const char* variant;
};
constexpr LookCase kLookCases[] = {
    {Level::SUBURB, "day"},        {Level::SUBURB, "day_rain"},   {Level::SUBURB, "night"},
    {Level::SUBURB, "night_rain"}, {Level::SUBURB, "snow"},       {Level::DESERT, "day"},
    {Level::DESERT, "night"},      {Level::DESERT, "night_rain"}, {Level::DESERT, "snow"}};

std::string lookLabel(const LookCase& l) {
    return std::string(l.level == Level::SUBURB ? "suburb " : "desert ") + l.variant;
}

fs::path outputFolder() {
    const char* d = std::getenv("DRAVIO_BENCH_OUT");
    fs::path p = d && *d ? fs::path(d) : fs::path("bench_out");
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

std::unique_ptr<RenderBackend> hiddenWindow() {
    WindowOptions opt;
    opt.width = 1280;
    opt.height = 720;
    opt.hidden = true;
    opt.vsync = false;
    return makeRenderBackend(false, opt);
}

// The quality level for the length of a benchmark.
struct QualityScope {
    int previous = GraphicsQuality::level();
    explicit QualityScope(int level) { GraphicsQuality::setLevel(level); }
    ~QualityScope() { GraphicsQuality::setLevel(previous); }
};

// A run of a location as the program plays it, the autopilot at the wheel.
struct Drive {
    std::unique_ptr<BenchProgress> progress;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;  // owned by the engine once it joins
    int restarts = 0;

    // `look` null: an empty world. The drive runs `undrawn` seconds before the renderer joins.
    // `asTheGameStarts`: the renderer warms up as the program's does before its first frame, and
    // the very next frame is the first one measured; otherwise three frames are drawn unmeasured.
    bool open(std::unique_ptr<RenderBackend> backend, const LookCase* look, double undrawn,
              bool asTheGameStarts = false) {
        spdlog::set_level(spdlog::level::warn);
        progress = std::make_unique<BenchProgress>();
        EngineOptions o;
        o.frameDt = 1.0 / 60.0;
        o.assets = DRAVIO_SOURCE_ASSETS;
        o.seed = 5;
        o.input = o.triggers = o.tweens = true;
        engine = bootEngine(std::move(o));
        if (look) {
            LocationLook::forcedVariant = look->variant;
            GameStateManager::selectedLevel = look->level;
            Globals::selectedCar = 3;
            GameStateManager::carSpeed = 150.f;
            Autopilot::requested = true;
            if (!engine->world().loadSceneNow(GameStateManager::getSelectedLevelName())) return false;
            for (int i = 0; i < static_cast<int>(undrawn * 60); ++i) frame();
        }
        if (backend) {
            render = &engine->install<RenderSystem>(SystemOrder::kRender, std::move(backend));
            if (asTheGameStarts) {
                if (UiSystem* ui = engine->system<UiSystem>()) ui->afterRoutines();
                render->warmUp();
            } else {
                engine->runFrames(3);  // textures and meshes made
            }
        }
        return true;
    }
    // No renderer of another world is alive beside this one's: the renderer draws every live
    // one, so a leftover would make this world's frame dearer (or an "empty" frame a full one).
    bool aloneInTheProcess() const {
        return LiveList<MeshRenderer>::items().size() == engine->world().findComponents<MeshRenderer>(true).size();
    }
    // True when the frame restarted the run.
    bool frame() {
        engine->frame();
        // A crash ends a HUD-less run; the next one starts so that the load stays the same.
        if (GameStateManager::gameState == GameState::FINISHED) {
            engine->world().loadSceneNow(GameStateManager::getSelectedLevelName());
            ++restarts;
            return true;
        }
        return false;
    }
    // Wall seconds of one frame, the drawing finished; `cpu` gets the processor seconds the
    // whole process spent on it (a software driver draws on its own threads), a figure a busy
    // machine disturbs far less than the wall clock.
    double drawnFrame(double* cpu = nullptr, bool* restarted = nullptr) {
        const double c0 = processSeconds();
        const auto t0 = Clock::now();
        const bool r = frame();
        if (restarted) *restarted = r;
        if (render && render->backend().drawsPixels()) glFinish();
        if (cpu) *cpu = processSeconds() - c0;
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }
    static double processSeconds() {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
    void fillThePool() {
        if (GameObject* go = engine->world().find("RandomCarSpawner"))
            if (auto* sp = go->getComponent<RandomCarSpawner>())
                sp->maxActiveTrafficNo = static_cast<int>(sp->pool().size());
    }
    size_t carsOnTheRoad() {
        GameObject* go = engine->world().find("RandomCarSpawner");
        auto* sp = go ? go->getComponent<RandomCarSpawner>() : nullptr;
        return sp ? sp->activeTrafficList.size() : 0;
    }
    ~Drive() {
        engine.reset();
        render = nullptr;
        LocationLook::forcedVariant.clear();
        progress.reset();
        Input::reset();
    }
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Seconds per frame of `frames` frames drawn one after the other as the game's loop draws
// them, each shown before the next begins but none waited for on its own (the drawing of one
// overlaps the next one's work, as in the game), the last one finished.
double loopFrame(Drive& d, int frames) {
    if (d.render && d.render->backend().drawsPixels()) glFinish();
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) d.frame();
    if (d.render && d.render->backend().drawsPixels()) glFinish();
    return std::chrono::duration<double>(Clock::now() - t0).count() / frames;
}
constexpr int kLoopFrames = 60;

// Seconds of the empty frame: the window cleared and shown, nothing in it. `loop` gets the
// same frame's period in the game's loop (loopFrame).
double emptyFrame(std::vector<double>* all = nullptr, std::vector<double>* cpu = nullptr, double* loop = nullptr) {
    Drive empty;
    if (!empty.open(hiddenWindow(), nullptr, 0) || !empty.render) return -1;
    if (!LiveList<MeshRenderer>::items().empty()) return -2;  // another world's renderers are alive
    std::vector<double> t;
    for (int i = 0; i < 60; ++i) {
        double c = 0;
        t.push_back(empty.drawnFrame(&c));
        if (cpu) cpu->push_back(c);
    }
    if (all) *all = t;
    if (loop) *loop = loopFrame(empty, kLoopFrames);
    return median(t);
}

void BM_LookFrameAgainstEmpty(benchmark::State& state) {
    const LookCase& look = kLookCases[state.range(0)];
    QualityScope quality(static_cast<int>(state.range(1)));
    std::vector<double> emptyTimes, emptyCpu;
    double emptyLoop = 0, emptyLoopAfter = 0;
    if (const double e = emptyFrame(&emptyTimes, &emptyCpu, &emptyLoop); e < 0) {
        state.SkipWithError(e == -2 ? "renderers of another world are alive: the empty frame would not be empty"
                                    : "no OpenGL 3.3 context here");
        return;
    }
    auto run = std::make_unique<Drive>();
    if (!run->open(hiddenWindow(), &look, 8.0) || !run->render) {
        state.SkipWithError("no OpenGL 3.3 context or the run scene did not load");
        return;
    }
    if (!run->aloneInTheProcess()) {
        state.SkipWithError("renderers of another world are alive beside the run's");
        return;
    }
    state.SetLabel(lookLabel(look) + ", quality " + GraphicsQuality::name(GraphicsQuality::level()));
    std::vector<double> times, cpu;
    double draws = 0;
    for (auto _ : state) {
        double c = 0;
        const double s = run->drawnFrame(&c);
        state.SetIterationTime(s);
        times.push_back(s);
        cpu.push_back(c);
        draws += run->render->drawCalls();
    }
    const double runLoop = loopFrame(*run, kLoopFrames);
    // The run's renderers are gone before the empty frame is drawn again: while they live, every
    // renderer in the process draws them, and the "empty" frame would be a run frame.
    run.reset();
    // The empty frame once more, so that a machine busy in between shows in neither figure alone.
    std::vector<double> emptyAfter;
    if (emptyFrame(&emptyAfter, &emptyCpu, &emptyLoopAfter) < 0) {
        state.SkipWithError("the second empty frame could not be drawn alone");
        return;
    }
    emptyTimes.insert(emptyTimes.end(), emptyAfter.begin(), emptyAfter.end());
    const double empty = median(emptyTimes);
    double mean = 0;
    for (double t : times) mean += t;
    mean /= static_cast<double>(std::max<size_t>(times.size(), 1));
    state.counters["emptyFrame_us"] = empty * 1e6;
    state.counters["xEmpty"] = empty > 0 ? mean / empty : 0;
    state.counters["xEmptyMedian"] = empty > 0 ? median(times) / empty : 0;
    state.counters["worst_ms"] = *std::max_element(times.begin(), times.end()) * 1e3;
    const double emptyCpuMedian = median(emptyCpu);
    state.counters["cpuXEmpty"] = emptyCpuMedian > 0 ? median(cpu) / emptyCpuMedian : 0;
    state.counters["drawCalls"] = draws / static_cast<double>(std::max<size_t>(times.size(), 1));
    // The same comparison in the game's loop, where one frame's drawing overlaps the next.
    const double loopEmpty = std::min(emptyLoop, emptyLoopAfter);
    state.counters["loopFrame_ms"] = runLoop * 1e3;
    state.counters["loopEmpty_us"] = loopEmpty * 1e6;
    state.counters["xEmptyLoop"] = loopEmpty > 0 ? runLoop / loopEmpty : 0;
}
BENCHMARK(BM_LookFrameAgainstEmpty)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int64_t>(std::size(kLookCases)) - 1, 1), {0, 1}})
    ->ArgNames({"look", "quality"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_WindowedAutopilotMinute(benchmark::State& state) {
    QualityScope quality(static_cast<int>(state.range(0)));
    const LookCase& look = kLookCases[state.range(1) == 0 ? 0 : 5];  // suburb day, desert day
    const fs::path out = outputFolder();
    const std::string place = look.level == Level::SUBURB ? "suburb" : "desert";
    for (auto _ : state) {
        Drive run;
        // From the first frame on, as the program starts a run scene: loaded, warmed up, drawn.
        if (!run.open(hiddenWindow(), &look, 0.0, true) || !run.render) {
            state.SkipWithError("no OpenGL 3.3 context or the run scene did not load");
            return;
        }
        if (!run.aloneInTheProcess()) {
            state.SkipWithError("renderers of another world are alive beside the run's");
            return;
        }
        // As the game takes them: the PNG is encoded and written off the main thread.
        run.render->setBackgroundScreenshots(true);
        FrameTimes times;
        // $DRAVIO_BENCH_RUN_SECONDS shortens the run where a minute takes too long.
        const char* secs = std::getenv("DRAVIO_BENCH_RUN_SECONDS");
        const int frames = 60 * std::clamp(secs ? std::atoi(secs) : 60, 1, 600);
        const auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) {
            if (i % 60 == 0)
                run.render->requestScreenshot((out / ("windowed_run_last_second_" + place + ".png")).string());
            bool restarted = false;
            const double s = run.drawnFrame(nullptr, &restarted);
            times.add(s * 1e3, restarted ? "restarted the run" : i == 0 ? "first frame" : "");
        }
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(wall);
        const std::string name = "frame_times_" + place + "_quality_" + GraphicsQuality::name(GraphicsQuality::level());
        times.writeGraph(out / (name + ".png"));
        times.writeTable(out / (name + ".csv"));
        state.counters["worst_ms"] = times.worstMs();
        state.counters["worst_frame"] = static_cast<double>(times.worstFrame());
        state.counters["mean_ms"] = times.meanMs();
        state.counters["frames_over_100ms"] = static_cast<double>(times.framesOver(FrameTimes::kStallMs));
        state.counters["restarts"] = run.restarts;
        state.counters["game_seconds"] = frames / 60;
        state.SetLabel(lookLabel(look) + ", quality " + std::string(GraphicsQuality::name(GraphicsQuality::level())) +
                       ", graph " + (out / (name + ".png")).string());
    }
}
BENCHMARK(BM_WindowedAutopilotMinute)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"quality", "location"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// One iteration is one second of game time, 60 frames, everything but the pixels.
void BM_HeadlessRunSpeed(benchmark::State& state) {
    LookCase loc{state.range(0) == 0 ? Level::SUBURB : Level::DESERT, "day"};
    Drive run;
    // As the program runs headless: the renderer only culls (the game asks what is seen).
    if (!run.open(std::make_unique<HeadlessBackend>(1280, 720), &loc, 0.0) || !run.render) {
        state.SkipWithError("the run scene did not load");
        return;
    }
    run.render->setVisibilityOnly(true);
    if (!run.aloneInTheProcess()) {
        state.SkipWithError("renderers of another world are alive beside the run's");
        return;
    }
    run.fillThePool();
    for (int i = 0; i < 30 * 60; ++i) {  // the road fills up
        run.frame();
        if (i % 60 == 0) run.fillThePool();
    }
    size_t cars = 0;
    for (auto _ : state) {
        run.fillThePool();
        for (int i = 0; i < 60; ++i) run.frame();
        cars += run.carsOnTheRoad();
    }
    state.SetLabel(loc.level == Level::SUBURB ? "suburb, full pool" : "desert, full pool");
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cars_on_road"] =
        static_cast<double>(cars) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["restarts"] = run.restarts;
    size_t shown = 0;
    for (MeshRenderer* r : LiveList<MeshRenderer>::items()) shown += r->isActiveAndEnabled() ? 1 : 0;
    state.counters["renderers"] = static_cast<double>(LiveList<MeshRenderer>::items().size());
    state.counters["renderers_on"] = static_cast<double>(shown);
    state.counters["objects"] = static_cast<double>(run.engine->world().objectCount());
}
BENCHMARK(BM_HeadlessRunSpeed)->DenseRange(0, 1)->ArgName("location")->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace dravio
