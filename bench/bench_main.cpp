// The benchmarks' program. The game's start values are taken before the first benchmark runs, so
// that each one can put the statics back as it starts and ends (BenchProgress, resetGame),
// whichever benchmark ran before it.
#include <benchmark/benchmark.h>

#include "game/session/game_reset.hpp"

int main(int argc, char** argv) {
    dravio::rememberGameStart();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
