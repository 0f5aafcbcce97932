// How long the sound bank takes to make its clips, per family and all together. The audio
// module caches the results on disk, so this is what the first start-up pays.
#include <benchmark/benchmark.h>

#include <map>

#include "game/audio/synth/sound_bank.hpp"

namespace {

std::vector<std::string> family(const std::string& name) {
    std::vector<std::string> paths;
    for (const auto& c : dravio::SoundBank::clips())
        if (name.empty() || c.family == name) paths.push_back(c.path);
    return paths;
}

void synthesizeAll(benchmark::State& state, const std::string& name) {
    const std::vector<std::string> paths = family(name);
    double seconds = 0.0;
    for (auto _ : state) {
        seconds = 0.0;
        for (const std::string& p : paths) {
            dravio::PcmClip clip;
            dravio::SoundBank::synthesize(p, clip);
            seconds += clip.seconds();
            benchmark::DoNotOptimize(clip.samples.data());
        }
    }
    state.counters["clips"] = double(paths.size());
    state.counters["audio_s"] = seconds;
    // Seconds of audio made per second of work.
    state.counters["x_realtime"] =
        benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate);
}

const int registered = [] {
    std::map<std::string, bool> seen;
    for (const auto& c : dravio::SoundBank::clips()) {
        if (seen[c.family]) continue;
        seen[c.family] = true;
        benchmark::RegisterBenchmark(("SynthFamily/" + c.family).c_str(), synthesizeAll, c.family)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("SynthWholeBank", synthesizeAll, std::string())
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    return 0;
}();

}  // namespace
