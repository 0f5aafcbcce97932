#pragma once
// SoundEffects: the one-shot effects of a run (crashes, hits, skids, traffic horns, near-miss
// whooshes, backfires, blow-offs, thunder), each a random clip of its list, and the interface
// sounds. A missing source or an empty list is reported once and stays silent. Part of the
// SoundManager.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/object_ref.hpp"

namespace dravio {

class SoundManager;

class SoundEffects {
public:
    explicit SoundEffects(SoundManager& sound) : sound_(sound) {}

    CompRef<AudioSource> audioCrash;
    CompRef<AudioSource> audioHorns;  // traffic horns
    CompRef<AudioSource> audioHits;   // light hits
    CompRef<AudioSource> audioSkid;
    CompRef<AudioSource> audioTrafficPass;  // near-miss whooshes
    CompRef<AudioSource> audioBackFire;
    CompRef<AudioSource> audioBlowOff;  // turbo blow-off
    CompRef<AudioSource> audioThunder;
    CompRef<AudioSource> audioGUICoin;   // interface coin
    CompRef<AudioSource> audioGUIFuuyt;  // interface whoosh

    // ---- clip lists (asset paths), set in the scene data; one-shots draw from them ----
    std::vector<std::string> crashSounds, hitSounds, skidSounds, blowOffSounds, backfireSounds, trafficPassSounds,
        carHornSounds, minibusHornSounds, truckHornSounds, thunderSounds;

    // Told the operation's name whenever an effect is asked for, whether or not the scene has
    // the clips and sources to play it (the tests listen here).
    std::function<void(std::string_view operation)> onEffectAsked;

    // Effects come from the background loader; asking at creation means the first crash is not late.
    void preload();

    void playCrashAudio(float speedDiff);
    void playRandomHit();
    void playSkidAudio();
    void playLaunchSkidAudio();  // one of the first two skids: the launch burn-outs
    void playBlowOff();
    void playBackFire();
    void playTrafficPass();
    void playRandomThunder();
    void playRandomHornType(int type);  // 1 car, 2 minibus, 3 truck; anything else is silent
    void stopSkidAudio();

    void playGUICoin();
    void stopGUICoin();
    void playGUIFuuyt();

private:
    void oneShot(CompRef<AudioSource>& source, const char* field, const std::vector<std::string>& clips,
                 const char* listName, size_t firstN, const char* operation);
    SoundManager& sound_;
};

}  // namespace dravio
