#pragma once
// The recipes behind every clip of the sound bank, one function per family. Each builds its clip
// from nothing but its arguments (and a generator seeded from them), so any clip can be made on
// its own, on any thread, in any order.
#include "game/audio/synth/mixing.hpp"

namespace dravio::synth {

constexpr int CAR_COUNT = 5;          // engine and horn loops, one per car
constexpr int CAR_HORN_VARIANTS = 3;  // traffic horns "sounds/horn_car_N"
constexpr int MINIBUS_HORN_VARIANTS = 2;
constexpr int TRUCK_HORN_VARIANTS = 2;
constexpr int CRASH_VARIANTS = 4;
constexpr int HIT_VARIANTS = 4;
constexpr int SKID_VARIANTS = 3;  // the first two are launch burn-outs
constexpr int BLOWOFF_VARIANTS = 2;
constexpr int BACKFIRE_VARIANTS = 3;
constexpr int PASS_VARIANTS = 4;
constexpr int THUNDER_VARIANTS = 3;
constexpr int MUSIC_TRACKS = 7;  // in-run tracks "music/1" .. "music/7"

Mono engineLoop(int car);      // car 0 .. 4
Mono playerHornLoop(int car);  // car 0 .. 4
enum class HornKind { Car, Minibus, Truck };
Mono trafficHorn(HornKind kind, int variant);  // variant from 1
Mono crash(int variant);
Mono hit(int variant);
Mono skid(int variant);
Mono blowOff(int variant);
Mono backfire(int variant);
Mono pass(int variant);
Mono thunder(int variant);
Mono rainLoop();
Mono sirenLoop();
Mono uiCoin();
Mono uiWhoosh();
Stereo musicTrack(int track);  // 0 = the menu track, 1 .. 7 the in-run tracks

}  // namespace dravio::synth
