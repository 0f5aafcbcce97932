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

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_run.hpp"
#include "engine/core/frame_times.hpp"
#include "engine/render/graphics_quality.hpp"
#include "engine/render/headless_backend.hpp"
#include "engine/render/live_list.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace dravio {
namespace {

using Clock = std::chrono::steady_clock;

constexpr BenchLook kLookCases[] = {
    {Level::SUBURB, "day"},        {Level::SUBURB, "day_rain"},   {Level::SUBURB, "night"},
    {Level::SUBURB, "night_rain"}, {Level::SUBURB, "snow"},       {Level::DESERT, "day"},
    {Level::DESERT, "night"},      {Level::DESERT, "night_rain"}, {Level::DESERT, "snow"}};

// The quality level for the length of a benchmark.
struct QualityScope {
    int previous = GraphicsQuality::level();
    explicit QualityScope(int level) { GraphicsQuality::setLevel(level); }
    ~QualityScope() { GraphicsQuality::setLevel(previous); }
};

constexpr int kLoopFrames = 60;

// Seconds of the empty frame: the window cleared and shown, nothing in it. `loop` gets the
// same frame's period in the game's loop (BenchRun::loopFrame).
double emptyFrame(std::vector<double>* all = nullptr, std::vector<double>* cpu = nullptr, double* loop = nullptr) {
    BenchRun empty;
    if (!empty.draw(hiddenWindow())) return -1;
    if (!LiveList<MeshRenderer>::items().empty()) return -2;  // another world's renderers are alive
    std::vector<double> t;
    for (int i = 0; i < 60; ++i) {
        double c = 0;
        t.push_back(empty.drawnFrame(&c));
        if (cpu) cpu->push_back(c);
    }
    if (all) *all = t;
    if (loop) *loop = empty.loopFrame(kLoopFrames);
    return median(t);
}

void BM_LookFrameAgainstEmpty(benchmark::State& state) {
    const BenchLook& look = kLookCases[state.range(0)];
    QualityScope quality(static_cast<int>(state.range(1)));
    std::vector<double> emptyTimes, emptyCpu;
    double emptyLoop = 0, emptyLoopAfter = 0;
    if (const double e = emptyFrame(&emptyTimes, &emptyCpu, &emptyLoop); e < 0) {
        state.SkipWithError(e == -2 ? "renderers of another world are alive: the empty frame would not be empty"
                                    : "no OpenGL 3.3 context here");
        return;
    }
    auto run = std::make_unique<BenchRun>();
    if (!run->start(look, 8.0) || !run->draw(hiddenWindow())) {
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
        draws += run->render()->drawCalls();
    }
    const double runLoop = run->loopFrame(kLoopFrames);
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
    const BenchLook& look = kLookCases[state.range(1) == 0 ? 0 : 5];  // suburb day, desert day
    const std::filesystem::path out = benchOutputFolder();
    const std::string place = locationName(look.level);
    for (auto _ : state) {
        BenchRun run;
        // From the first frame on, as the program starts a run scene: loaded, warmed up, drawn.
        if (!run.start(look) || !run.draw(hiddenWindow(), true)) {
            state.SkipWithError("no OpenGL 3.3 context or the run scene did not load");
            return;
        }
        if (!run.aloneInTheProcess()) {
            state.SkipWithError("renderers of another world are alive beside the run's");
            return;
        }
        // As the game takes them: the PNG is encoded and written off the main thread.
        run.render()->setBackgroundScreenshots(true);
        FrameTimes times;
        // $DRAVIO_BENCH_RUN_SECONDS shortens the run where a minute takes too long.
        const char* secs = std::getenv("DRAVIO_BENCH_RUN_SECONDS");
        const int frames = 60 * std::clamp(secs ? std::atoi(secs) : 60, 1, 600);
        const auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) {
            if (i % 60 == 0)
                run.render()->requestScreenshot((out / ("windowed_run_last_second_" + place + ".png")).string());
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
        state.counters["restarts"] = run.restarts();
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
    const BenchLook loc{state.range(0) == 0 ? Level::SUBURB : Level::DESERT, "day"};
    BenchRun run;
    // As the program runs headless: the renderer only culls (the game asks what is seen).
    if (!run.start(loc) || !run.draw(std::make_unique<HeadlessBackend>(1280, 720))) {
        state.SkipWithError("the run scene did not load");
        return;
    }
    run.render()->setVisibilityOnly(true);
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
    state.counters["restarts"] = run.restarts();
    size_t shown = 0;
    for (MeshRenderer* r : LiveList<MeshRenderer>::items()) shown += r->isActiveAndEnabled() ? 1 : 0;
    state.counters["renderers"] = static_cast<double>(LiveList<MeshRenderer>::items().size());
    state.counters["renderers_on"] = static_cast<double>(shown);
    state.counters["objects"] = static_cast<double>(run.engine().world().objectCount());
}
BENCHMARK(BM_HeadlessRunSpeed)->DenseRange(0, 1)->ArgName("location")->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace dravio
