#pragma once
// SoundManager: every sound of a scene goes through the one on the scene object "SoundManager".
// It holds the player's two volumes (effects and music) and applies them with a fixed
// coefficient per source, and fades groups of sounds around pauses, crashes and the end of a
// run. Its parts own the scene's sources: the music (the menu track that runs on across the
// menu scenes, or a fresh in-run track), the player car's engine and horn, the one-shot effects
// with the clip lists they are drawn from, and the sirens and the rain.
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

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "game/audio/ambient_sounds.hpp"
#include "game/audio/car_sounds.hpp"
#include "game/audio/scene_music.hpp"
#include "game/audio/sound_effects.hpp"

namespace dravio {

class SoundManager : public Component {
    DRAVIO_COMPONENT(SoundManager)
public:
    // ---- the player's volumes, 0..1, for the whole process; stored by the options panels ----
    static inline float soundVolume = 1.f;
    static inline float musicVolume = 1.f;

    // Level of each source against the player's volume (sound or music), plain factors.
    static constexpr float ENGINE_VOLUME_KATYASISI = 1.1f;
    static constexpr float MUSIC_VOLUME_KATSAYISI = 0.7f;
    static constexpr float MENU_MUSIC_VOLUME_KATSAYISI = 0.75f;
    static constexpr float HORN_VOLUME_KATYASISI = 0.78f;
    static constexpr float SIREN_VOLUME_KATSAYISI = 1.28f;
    static constexpr float OUR_SIREN_VOLUME_KATSAYISI = 0.7f;
    static constexpr float THUNDER_VOLUME_KATSAYISI = 1.25f;

    // ---- parts, with the sources and clip lists the scene data sets ----
    SceneMusic music{*this};
    CarSounds car{*this};
    SoundEffects effects{*this};
    AmbientSounds ambient{*this};

    // ---- state ----
    bool fadingOut = false;  // a scripted fade-out runs
    bool fadingIn = false;   // a scripted fade-in runs

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
    void onCreate() override;

    // ---- volumes ----
    void setSoundVolume(float volume);
    void setMusicVolume(float volume);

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
    friend class SceneMusic;
    friend class CarSounds;
    friend class SoundEffects;
    friend class AmbientSounds;

    // The source, or null after reporting (once per source) that `operation` needs it.
    AudioSource* need(CompRef<AudioSource>& source, const char* field, const char* operation);
    // True the first time `what` is reported.
    bool reportOnce(const std::string& what) { return reported_.insert(what).second; }
    // A completion that runs only while this manager is alive.
    std::function<void()> whileAlive(std::function<void()> f);
    static void setVolume(CompRef<AudioSource>& s, float v);
    Routine fadeOutThen(float fadeTime, AudioSource* source, bool destroyAfter);

    std::set<std::string> reported_;
};

}  // namespace dravio
