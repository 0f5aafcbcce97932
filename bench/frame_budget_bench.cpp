// What the game's frames cost on this machine, every figure taken within one run:
//   BM_LookFrameAgainstEmpty/look/quality   a drawn run frame (1280x720, the autopilot at speed
//       through traffic) against an empty frame drawn in the same run, per location look and
//       graphics quality level: xEmpty (mean) and xEmptyMedian.
//   BM_WindowedAutopilotMinute/quality/location   60 s of game time in the game window (hidden)
//       with the autopilot driving through the suburb or the desert by day and a screenshot
//       written every second: the worst frame, the mean,
//       the frames over 100 ms; the frame-time graph goes to the benchmark output folder
//       ($DRAVIO_BENCH_RUN_SECONDS sets another length).
//   BM_HeadlessRunSpeed/location            game seconds per wall second of a headless run with
//       the whole traffic pool allowed on the road.
// The output folder is $DRAVIO_BENCH_OUT, by default bench_out in the current folder.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_progress.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/graphics_quality.hpp"
#include "engine/render/headless_backend.hpp"
#include "engine/render/live_list.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "game/car/autopilot.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/save/globals.hpp"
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
constexpr LookCase kLookCases[] = {{Level::SUBURB, "day"},   {Level::SUBURB, "day_rain"},   {Level::SUBURB, "night"},
                                   {Level::SUBURB, "night_rain"}, {Level::SUBURB, "snow"},  {Level::DESERT, "day"},
                                   {Level::DESERT, "night"}, {Level::DESERT, "night_rain"}, {Level::DESERT, "snow"}};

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
    bool open(std::unique_ptr<RenderBackend> backend, const LookCase* look, double undrawn) {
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
            engine->runFrames(3);  // textures and meshes made
        }
        return true;
    }
    void frame() {
        engine->frame();
        // A crash ends a HUD-less run; the next one starts so that the load stays the same.
        if (GameStateManager::gameState == GameState::FINISHED) {
            engine->world().loadSceneNow(GameStateManager::getSelectedLevelName());
            ++restarts;
        }
    }
    // Wall seconds of one frame, the drawing finished; `cpu` gets the processor seconds the
    // whole process spent on it (a software driver draws on its own threads), a figure a busy
    // machine disturbs far less than the wall clock.
    double drawnFrame(double* cpu = nullptr) {
        const double c0 = processSeconds();
        const auto t0 = Clock::now();
        frame();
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

// Seconds of the empty frame: the window cleared and shown, nothing in it.
double emptyFrame(std::vector<double>* all = nullptr, std::vector<double>* cpu = nullptr) {
    Drive empty;
    if (!empty.open(hiddenWindow(), nullptr, 0) || !empty.render) return -1;
    std::vector<double> t;
    for (int i = 0; i < 60; ++i) {
        double c = 0;
        t.push_back(empty.drawnFrame(&c));
        if (cpu) cpu->push_back(c);
    }
    if (all) *all = t;
    return median(t);
}

void BM_LookFrameAgainstEmpty(benchmark::State& state) {
    const LookCase& look = kLookCases[state.range(0)];
    QualityScope quality(static_cast<int>(state.range(1)));
    std::vector<double> emptyTimes, emptyCpu;
    if (emptyFrame(&emptyTimes, &emptyCpu) < 0) {
        state.SkipWithError("no OpenGL 3.3 context here");
        return;
    }
    auto run = std::make_unique<Drive>();
    if (!run->open(hiddenWindow(), &look, 8.0) || !run->render) {
        state.SkipWithError("no OpenGL 3.3 context or the run scene did not load");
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
    // The run's renderers are gone before the empty frame is drawn again: while they live, every
    // renderer in the process draws them, and the "empty" frame would be a run frame.
    run.reset();
    // The empty frame once more, so that a machine busy in between shows in neither figure alone.
    std::vector<double> emptyAfter;
    emptyFrame(&emptyAfter, &emptyCpu);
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
}
BENCHMARK(BM_LookFrameAgainstEmpty)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int64_t>(std::size(kLookCases)) - 1, 1), {0, 1}})
    ->ArgNames({"look", "quality"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The frame times as a picture: one column per slice of the run (its worst frame), lines at
// 16.7 ms (60 fps) and 100 ms.
bool writeGraph(const fs::path& file, const std::vector<double>& ms) {
    const int W = 1200, H = 400;
    std::vector<unsigned char> px(static_cast<size_t>(W) * H * 3, 255);
    const double top = std::max(120.0, *std::max_element(ms.begin(), ms.end()) * 1.05);
    auto yOf = [&](double v) { return H - 1 - static_cast<int>(std::clamp(v / top, 0.0, 1.0) * (H - 1)); };
    auto put = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        if (x < 0 || y < 0 || x >= W || y >= H) return;
        unsigned char* p = &px[(static_cast<size_t>(y) * W + x) * 3];
        p[0] = r, p[1] = g, p[2] = b;
    };
    for (int x = 0; x < W; ++x) {
        const size_t a = ms.size() * static_cast<size_t>(x) / W, b = std::max(a + 1, ms.size() * static_cast<size_t>(x + 1) / W);
        double worst = 0;
        for (size_t i = a; i < b && i < ms.size(); ++i) worst = std::max(worst, ms[i]);
        for (int y = yOf(worst); y < H; ++y) put(x, y, 70, 110, 200);
    }
    for (int x = 0; x < W; ++x) {
        put(x, yOf(1000.0 / 60.0), 40, 160, 40);
        put(x, yOf(100.0), 200, 30, 30);
        if (x % 8 < 4) put(x, yOf(100.0) - 1, 200, 30, 30);
    }
    return stbi_write_png(file.string().c_str(), W, H, 3, px.data(), W * 3) != 0;
}

void BM_WindowedAutopilotMinute(benchmark::State& state) {
    QualityScope quality(static_cast<int>(state.range(0)));
    const LookCase& look = kLookCases[state.range(1) == 0 ? 0 : 5];  // suburb day, desert day
    const fs::path out = outputFolder();
    const std::string place = look.level == Level::SUBURB ? "suburb" : "desert";
    for (auto _ : state) {
        Drive run;
        if (!run.open(hiddenWindow(), &look, 0.0) || !run.render) {
            state.SkipWithError("no OpenGL 3.3 context or the run scene did not load");
            return;
        }
        // As the game takes them: the PNG is encoded and written off the main thread.
        run.render->setBackgroundScreenshots(true);
        std::vector<double> ms;
        // $DRAVIO_BENCH_RUN_SECONDS shortens the run where a minute takes too long.
        const char* secs = std::getenv("DRAVIO_BENCH_RUN_SECONDS");
        const int frames = 60 * std::clamp(secs ? std::atoi(secs) : 60, 1, 600);
        const auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) {
            if (i % 60 == 0) run.render->requestScreenshot((out / ("windowed_run_last_second_" + place + ".png")).string());
            const double s = run.drawnFrame();
            ms.push_back(s * 1e3);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(wall);
        const std::string name = "frame_times_" + place + "_quality_" + GraphicsQuality::name(GraphicsQuality::level()) + ".png";
        writeGraph(out / name, ms);
        double sum = 0;
        int over100 = 0;
        for (double m : ms) {
            sum += m;
            over100 += m > 100.0 ? 1 : 0;
        }
        state.counters["worst_ms"] = *std::max_element(ms.begin(), ms.end());
        state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
        state.counters["frames_over_100ms"] = over100;
        state.counters["restarts"] = run.restarts;
        state.counters["game_seconds"] = frames / 60;
        state.SetLabel(lookLabel(look) + ", quality " + std::string(GraphicsQuality::name(GraphicsQuality::level())) + ", graph " +
                       (out / name).string());
    }
}
BENCHMARK(BM_WindowedAutopilotMinute)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"quality", "location"})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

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
    state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cars_on_road"] = static_cast<double>(cars) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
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
