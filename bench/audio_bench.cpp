// What the audio costs: the first launch making and caching the whole bank, later launches
// reading it back, the main thread's share of asking for clips (it must stay tiny: start-up
// never waits on sound), one frame of the audio system, and the level of every clip of the
// bank (peak and RMS, as counters).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/backends/openal/openal_backend.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "game/audio/synth/sound_bank.hpp"

namespace {

using namespace dravio;
namespace fs = std::filesystem;

// One cache folder for the whole run, filled by the first benchmark that needs it.
const fs::path& benchCache() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("dravio-audio-bench-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

struct CacheCleanup {
    ~CacheCleanup() {
        std::error_code ec;
        fs::remove_all(benchCache(), ec);
    }
} cleanup;

void fillCache() {
    static bool done = false;
    if (done) return;
    ClipLibrary lib;
    lib.setCacheDir(benchCache());
    lib.preload(SoundBank::allClipPaths());
    lib.waitIdle(600);
    done = true;
}

// First launch: every clip made by the synthesizer on the library's workers and written to the
// cache; the time is the wall time until the last one is ready.
void BM_FirstLaunchMakesTheBank(benchmark::State& state) {
    for (auto _ : state) {
        const fs::path dir = benchCache() / "cold";
        fs::remove_all(dir);
        ClipLibrary lib;
        lib.setCacheDir(dir);
        lib.preload(SoundBank::allClipPaths());
        lib.waitIdle(600);
        state.counters["clips"] = double(lib.stats().synthesized);
    }
}
BENCHMARK(BM_FirstLaunchMakesTheBank)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A later launch: a clip read back from the cache, by kind.
void BM_CachedClipReady(benchmark::State& state, std::string path) {
    fillCache();
    size_t bytes = 0;
    for (auto _ : state) {
        ClipLibrary lib(1);
        lib.setCacheDir(benchCache());
        ClipHandle c = lib.get(path);
        c->wait(60);
        bytes = c->pcm().samples.size() * sizeof(int16_t);
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK_CAPTURE(BM_CachedClipReady, music_track, std::string("music/3"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CachedClipReady, crash, std::string("sounds/crash_1"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole bank from the cache, until every clip is ready; its memory as a counter.
void BM_CachedBankReady(benchmark::State& state) {
    fillCache();
    size_t bytes = 0;
    for (auto _ : state) {
        ClipLibrary lib;
        lib.setCacheDir(benchCache());
        lib.preload(SoundBank::allClipPaths());
        lib.waitIdle(600);
        bytes = 0;
        for (auto& p : SoundBank::allClipPaths()) bytes += lib.get(p)->pcm().samples.size() * sizeof(int16_t);
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_CachedBankReady)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main thread's part of asking for every clip of the bank (what a scene's creation pays).
void BM_MainThreadAsksForTheBank(benchmark::State& state) {
    fillCache();
    for (auto _ : state) {
        state.PauseTiming();
        auto lib = std::make_unique<ClipLibrary>();
        lib->setCacheDir(benchCache());
        state.ResumeTiming();
        for (auto& p : SoundBank::allClipPaths()) benchmark::DoNotOptimize(lib->get(p));
        state.PauseTiming();
        lib->waitIdle(600);
        lib.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainThreadAsksForTheBank)->Unit(benchmark::kMicrosecond);

// One frame of the audio system with a run's worth of sources (17, a few with one-shots), on the
// silent output (0) and OpenAL Soft (1; its null device under ALSOFT_DRIVERS=null).
void BM_AudioFrame(benchmark::State& state) {
    fillCache();
    clipLibrary().setCacheDir(benchCache());
    std::unique_ptr<AudioBackend> backend;
    if (state.range(0) == 1) {
        std::string why;
        backend = OpenAlBackend::open(why);
        if (!backend) {
            state.SkipWithError(("no OpenAL device: " + why).c_str());
            return;
        }
    }
    EngineOptions o;
    o.audio = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    const std::unique_ptr<Engine> owned = bootEngine(std::move(o));
    Engine& engine = *owned;
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 17; ++i) {
        auto* s = engine.world().create("source" + std::to_string(i))->addComponent<AudioSource>();
        s->playOnAwake = false;
        s->loop = true;
        s->setClip(i == 0 ? "music/2" : i == 1 ? "sounds/engine_1" : "sounds/rain");
        sources.push_back(s);
    }
    clipLibrary().waitIdle(600);
    for (auto* s : sources) s->play();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) sources[frame % 17]->playOneShot("sounds/pass_1");
        sources[1]->pitch = 1.f + float(frame % 100) / 100.f;
        engine.frame();
    }
}
BENCHMARK(BM_AudioFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The level of each clip as the game keeps it (16-bit), read from the cache: peak (1 is full
// scale), RMS in dBFS, length in seconds.
void BM_ClipLevel(benchmark::State& state, std::string path) {
    fillCache();
    ClipHandle c;
    for (auto _ : state) {
        ClipLibrary lib(1);
        lib.setCacheDir(benchCache());
        c = lib.get(path);
        c->wait(60);
    }
    double peak = 0, sum = 0;
    for (int16_t s : c->pcm().samples) {
        const double v = s / 32768.0;
        peak = std::max(peak, std::fabs(v));
        sum += v * v;
    }
    const double n = double(std::max<size_t>(1, c->pcm().samples.size()));
    state.counters["peak"] = peak;
    state.counters["rms_dBFS"] = 10 * std::log10(std::max(1e-20, sum / n));
    state.counters["seconds"] = c->length();
}

const int registered = [] {
    for (const auto& p : SoundBank::allClipPaths())
        benchmark::RegisterBenchmark(("ClipLevel/" + p).c_str(), BM_ClipLevel, p)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return 0;
}();

}  // namespace
