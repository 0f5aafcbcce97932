#pragma once
// SoundManager: every sound of a scene goes through the one on the scene object "SoundManager".
// It owns the scene's sources and the clip lists effects are drawn from, holds the player's two
// volumes (effects and music) and applies them with a fixed coefficient per source, starts the
// scene's music (the menu track that runs on across the menu scenes, or a fresh in-run track),
// and fades groups of sounds around pauses, crashes and the end of a run.
//
// A source the scene leaves out is skipped where it may be missing (the rain, the emergency
// vehicle's siren, the music of the other kind of scene) and reported once, as an error, by
// the operations that need it.
//
// Scenes take the manager from the template: {"template": "prefabs/sound_manager"}. A scene
// with rain adds its own looping rain source and points the manager at it:
//   {"template": "prefabs/sound_manager", "overrides": {"SoundManager.audioRain": "AudioRain"}},
//   {"name": "AudioRain", "components": [{"type": "AudioSource", "clip": "sounds/rain",
//                                         "loop": true, "playOnAwake": false}]}
// The scripted fades are routines of this manager; start them on it, so that they end with it:
//   sm->startRoutine(sm->fadeoutAndDestroy(1, menuMusicSource));
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"

namespace dravio {

class SoundManager : public Component {
    DRAVIO_COMPONENT(SoundManager)
public:
    // ---- the player's volumes, 0..1, for the whole process; stored by the options panels ----
    static inline float soundVolume = 1.f;
    static inline float musicVolume = 1.f;

    // ---- sources, set in the scene data ----
    CompRef<AudioSource> audioSourceMainMenuMusic;  // the menu track, looping
    CompRef<AudioSource> audioSourceInGameMusic;    // the in-run track
    CompRef<AudioSource> audioCarEngine;            // the player car's engine loop
    CompRef<AudioSource> audioCarHorn;              // the player car's horn loop
    CompRef<AudioSource> audioAmbulanceSiren;       // an emergency vehicle's siren, handed over by the traffic
    CompRef<AudioSource> audioOurAmbulanceSiren;    // a siren loop on the player's car
    CompRef<AudioSource> audioCrash;
    CompRef<AudioSource> audioHorns;  // traffic horns
    CompRef<AudioSource> audioHits;   // light hits
    CompRef<AudioSource> audioSkid;
    CompRef<AudioSource> audioTrafficPass;  // near-miss whooshes
    CompRef<AudioSource> audioBackFire;
    CompRef<AudioSource> audioBlowOff;  // turbo blow-off
    CompRef<AudioSource> audioThunder;
    CompRef<AudioSource> audioRain;      // rain loop, only in scenes with weather
    CompRef<AudioSource> audioGUICoin;   // interface coin
    CompRef<AudioSource> audioGUIFuuyt;  // interface whoosh

    // ---- clip lists (asset paths), set in the scene data; one-shots draw from them ----
    std::vector<std::string> crashSounds, hitSounds, skidSounds, blowOffSounds, backfireSounds, trafficPassSounds,
        carHornSounds, minibusHornSounds, truckHornSounds, thunderSounds;

    // ---- state ----
    float baseEngineVolume = 0.f;  // the car's engine volume as last set, 0..1
    bool fadingOut = false;        // a scripted fade-out runs
    bool fadingIn = false;         // a scripted fade-in runs

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
    void onCreate() override;

    // Told the operation's name whenever an effect is asked for, whether or not the scene has
    // the clips and sources to play it (the tests listen here).
    std::function<void(std::string_view operation)> onEffectAsked;

    // ---- volumes and music ----
    void setSoundVolume(float volume);
    void setMusicVolume(float volume);
    void startMenuMusic();
    void startInGameMusic();
    void fadeOutMenuMusic();
    void fadeInMenuMusic();
    void pauseMusic();
    void stopMusic();
    void resumeMusic();
    void fadeOutMusic(float time);
    void fadeInMusic(float time);

    // ---- one-shot effects, each a random clip of its list ----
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

    // ---- interface sounds ----
    void playGUICoin();
    void stopGUICoin();
    void playGUIFuuyt();

    // ---- engine; `isAI` is always false in this game ----
    void setCarEngineSound(const std::string& clip, bool isAI);
    void setCarEngineVolume(float vol, bool isAI);
    void setCarEnginePitch(float pitch, bool isAI);
    void playCarEngine(bool isAI);
    void resumeMotor(bool isAI);
    void pauseMotor(bool isAI);
    void stopMotor(bool isAI);
    void resetCarEngineSound(bool isAI);
    void fadeOutCarEngine(float time, bool isAI);
    void fadeInCarEngine(float time, bool isAI);

    // ---- horn ----
    void setCarHornSound(const std::string& clip);
    void setCarHornPitch(float pitch);
    void playCarHorn();
    void stopCarHorn();
    void resetCarHornSound();
    void fadeOutHorn(float time);
    void fadeInCarHorn(float time);

    // ---- sirens and rain ----
    void setAudioAmbulanceSiren(AudioSource* source);
    void resetOurAmbulanceSiren();
    void stopOurAmbulanceSiren();
    void fadeInRain(float time);
    void fadeOutRain(float time);
    void stopRain();
    void startRain();

    // ---- groups ----
    void fadeOutAllSounds(float time);
    void fadeOutCarSounds(float time);
    void fadeInAllSounds(float time);
    void fadeOutAll(float time);
    void fadeInAll(float time);
    void stopAllSounds();

    // ---- scripted fades (routines, one step per frame in scaled time) ----
    Routine fadein(float fadeToVolume, float fadeTime, AudioSource* source);
    Routine fadeout(float fadeTime, AudioSource* source);
    Routine fadeoutAndDestroy(float fadeTime, AudioSource* source);

    // The scenes whose music is the menu track.
    static bool isMenuScene(const std::string& scene);
    // The number of in-run tracks, "music/1" .. "music/7".
    static constexpr int IN_GAME_TRACKS = 7;

private:
    // Level of each source against the player's volume (sound or music), plain factors.
    static constexpr float ENGINE_VOLUME_KATYASISI = 1.1f;
    static constexpr float MUSIC_VOLUME_KATSAYISI = 0.7f;
    static constexpr float MENU_MUSIC_VOLUME_KATSAYISI = 0.75f;
    static constexpr float HORN_VOLUME_KATYASISI = 0.78f;
    static constexpr float SIREN_VOLUME_KATSAYISI = 1.28f;
    static constexpr float OUR_SIREN_VOLUME_KATSAYISI = 0.7f;
    static constexpr float THUNDER_VOLUME_KATSAYISI = 1.25f;

    // The source, or null after reporting (once per source) that `operation` needs it.
    AudioSource* need(CompRef<AudioSource>& source, const char* field, const char* operation);
    void oneShot(CompRef<AudioSource>& source, const char* field, const std::vector<std::string>& clips,
                 const char* listName, size_t firstN, const char* operation);
    // A completion that runs only while this manager is alive.
    std::function<void()> whileAlive(std::function<void()> f);
    float engineRule() const;
    void setupMenuMusic();
    Routine fadeOutThen(float fadeTime, AudioSource* source, bool destroyAfter);

    std::set<std::string> reported_;
};

}  // namespace dravio
