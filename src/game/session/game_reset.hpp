#pragma once
// The game's process-wide state back to what it was when the program started. Every static a
// script can reach (the static fields in the registry: the game state, Globals, the volumes,
// the autopilot request, the services' ids ...) is taken once at start-up and written back, so
// no default is written down twice and a static declared later is reset without a word here.
// What the registry cannot see is kept by hand in game_reset.cpp. Tests call it before and after
// each case.
namespace dravio {

// Takes the start values. Called once, before anything changes them: the test program does it
// before its first test (tests/game/session/start_values.cpp), the benchmarks' before their
// first benchmark (bench/bench_main.cpp); a second call does nothing.
void rememberGameStart();
// Puts every remembered static back (only those that changed are written), then the statics
// the registry cannot see, then the services' own resets.
void resetGame();

}  // namespace dravio
