#pragma once
// SoundBank: every sound effect and piece of music in the game, made by our own synthesizer on
// request. It is registered as a clip provider, so loading any of the paths below gives the
// synthesized clip (the audio module caches it on disk; VERSION is part of that cache's key).
//
// Clips are 44100 Hz; effects are mono, music is stereo. Loops end where they start, so they
// can be played round and round without a click.
//
// Asset paths:
//   "sounds/engine_0" .. "sounds/engine_4"   player car engine loops, one per car (loop, ~2 s).
//                                            Pitch 1 is between idle and mid revs; the content
//                                            stays below 6.5 kHz so pitching up 2.5x is clean.
//   "sounds/horn_0" .. "sounds/horn_4"       player car horn loops, one per car (loop, 1 s)
//   "sounds/horn_car_1" .. "_3"              traffic car horn blasts
//   "sounds/horn_minibus_1" .. "_2"          minibus horn blasts
//   "sounds/horn_truck_1" .. "_2"            truck air horns
//   "sounds/crash_1" .. "sounds/crash_4"     crashes into traffic (~2 s)
//   "sounds/hit_1" .. "sounds/hit_4"         light side and rear hits
//   "sounds/skid_1" .. "sounds/skid_3"       tyre skids; 1 and 2 are launch burn-outs
//   "sounds/blowoff_1" .. "sounds/blowoff_2" turbo blow-off (2 flutters)
//   "sounds/backfire_1" .. "_3"              exhaust pops (3 is an overrun crackle)
//   "sounds/pass_1" .. "sounds/pass_4"       near-miss whooshes
//   "sounds/thunder_1" .. "sounds/thunder_3" thunder (1 near, 2 far, 3 between)
//   "sounds/rain"                            rain loop (loop, 6 s)
//   "sounds/siren"                           emergency siren wail (loop, 4 s)
//   "sounds/ui_coin"                         interface coin chime
//   "sounds/ui_whoosh"                       interface whoosh
//   "music/menu1"                            menu track (stereo loop, ~38 s)
//   "music/1" .. "music/7"                   in-run tracks (stereo loops, 30 s or more each)
#include <string>
#include <vector>

#include "engine/audio/pcm_clip.hpp"

namespace dravio {

class SoundBank {
public:
    // Bump whenever any clip sounds different, so cached copies are made again.
    static constexpr int VERSION = 5;

    struct ClipInfo {
        std::string path;
        std::string family;  // "engine", "horn", "crash", ... "music": for grouping and benchmarks
        bool loops;          // meant to be played looping
    };

    static const std::vector<ClipInfo>& clips();
    static const std::vector<std::string>& allClipPaths();
    static const ClipInfo* find(const std::string& path);

    // Fills `out` with the clip for `path`; false (and `out` untouched) for a path not in the bank.
    // Pure and thread-safe: the same path always gives the same samples.
    static bool synthesize(const std::string& path, PcmClip& out);
};

}  // namespace dravio
