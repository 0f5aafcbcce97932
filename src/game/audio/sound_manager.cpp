#include "game/audio/sound_manager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/volume_tween.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/scene_services.hpp"
#include "game/save/save_game_manager.hpp"

namespace dravio {

namespace {

// What a first launch stores for both volumes, 0..1.
constexpr float FIRST_LAUNCH_VOLUME = 0.75f;
// The menu track's level while something covers it (fadeOutMenuMusic), 0..1; kept a hair
// above silence so that the track runs on.
constexpr float MENU_MUSIC_DUCKED = 0.005f;
// Seconds of the menu track's fades.
constexpr float MENU_MUSIC_FADE = 0.5f;
// Seconds of the in-run track's fade-in at the start of a run.
constexpr float IN_GAME_MUSIC_FADE_IN = 1.5f;
// Seconds of the skid's fade when it is cut short.
constexpr float SKID_FADE_OUT = 1.5f;
// Seconds of the rain's fade-in when it starts.
constexpr float RAIN_FADE_IN = 1.5f;

constexpr const char* MENU_MUSIC_OBJECT = "MenuMusic";
constexpr const char* MENU_MUSIC_CLIP = "music/menu1";

// A volume read back from the store, as the game can use it: a stored value that is not a
// number in 0..1 (nan, inf, 1e30, -1) gives the first-launch level, with one warning.
float storedVolume(float v, const char* key) {
    if (std::isfinite(v) && v >= 0.f && v <= 1.f) return v;
    log::warn("SoundManager: the stored {} ({}) is not a volume in 0..1; using {}", key, v, FIRST_LAUNCH_VOLUME);
    return FIRST_LAUNCH_VOLUME;
}

void setVolume(CompRef<AudioSource>& s, float v) {
    if (AudioSource* src = s.get()) src->volume = v;
}

}  // namespace

bool SoundManager::isMenuScene(const std::string& scene) {
    return scene == "menu" || scene == "carselect_new" || scene == "gamemode";
}

void SoundManager::fields(FieldVisitor& v) {
    v("audioSourceMainMenuMusic", audioSourceMainMenuMusic).unit("sound source").about("the menu track, looping");
    v("audioSourceInGameMusic", audioSourceInGameMusic).unit("sound source").about("the in-run music track");
    v("audioCarEngine", audioCarEngine).unit("sound source").about("the player car's engine loop");
    v("audioCarHorn", audioCarHorn).unit("sound source").about("the player car's horn loop");
    v("audioAmbulanceSiren", audioAmbulanceSiren)
        .unit("sound source")
        .about("an emergency vehicle's siren, handed over by the traffic");
    v("audioOurAmbulanceSiren", audioOurAmbulanceSiren).unit("sound source").about("a siren loop on the player's car");
    v("audioCrash", audioCrash).unit("sound source").about("crash sounds");
    v("audioHorns", audioHorns).unit("sound source").about("traffic horns");
    v("audioHits", audioHits).unit("sound source").about("light hits");
    v("audioSkid", audioSkid).unit("sound source").about("tyre skid");
    v("audioTrafficPass", audioTrafficPass).unit("sound source").about("near-miss whooshes");
    v("audioBackFire", audioBackFire).unit("sound source").about("exhaust backfire");
    v("audioBlowOff", audioBlowOff).unit("sound source").about("turbo blow-off");
    v("audioThunder", audioThunder).unit("sound source").about("thunder claps");
    v("audioRain", audioRain).unit("sound source").about("rain loop, only in scenes with weather");
    v("audioGUICoin", audioGUICoin).unit("sound source").about("interface coin");
    v("audioGUIFuuyt", audioGUIFuuyt).unit("sound source").about("interface whoosh");
    v("crashSounds", crashSounds).unit("sound clips").about("crash clips, one picked at random");
    v("hitSounds", hitSounds).unit("sound clips").about("light-hit clips, one picked at random");
    v("skidSounds", skidSounds).unit("sound clips").about("skid clips");
    v("blowOffSounds", blowOffSounds).unit("sound clips").about("blow-off clips");
    v("backfireSounds", backfireSounds).unit("sound clips").about("backfire clips");
    v("trafficPassSounds", trafficPassSounds).unit("sound clips").about("near-miss whoosh clips");
    v("carHornSounds", carHornSounds).unit("sound clips").about("horns of hit cars (horn type 1)");
    v("minibusHornSounds", minibusHornSounds).unit("sound clips").about("horns of hit minibuses (horn type 2)");
    v("truckHornSounds", truckHornSounds).unit("sound clips").about("horns of hit trucks (horn type 3)");
    v("thunderSounds", thunderSounds).unit("sound clips").about("thunder clips");
    v("baseEngineVolume", baseEngineVolume).unit("0..1").range(0, 1).about("the car's engine volume as last set");
    v("fadingOut", fadingOut).about("a scripted fade-out runs");
    v("fadingIn", fadingIn).about("a scripted fade-in runs");
}

void SoundManager::actions(ActionBinder& a) {
    a("startMenuMusic", [this] { startMenuMusic(); });
    a("startInGameMusic", [this] { startInGameMusic(); });
    a("fadeOutMenuMusic", [this] { fadeOutMenuMusic(); });
    a("fadeInMenuMusic", [this] { fadeInMenuMusic(); });
    a("pauseMusic", [this] { pauseMusic(); });
    a("stopMusic", [this] { stopMusic(); });
    a("resumeMusic", [this] { resumeMusic(); });
    a("playCrashAudio", [this] { playCrashAudio(0.f); });
    a("playRandomHit", [this] { playRandomHit(); });
    a("playSkidAudio", [this] { playSkidAudio(); });
    a("playLaunchSkidAudio", [this] { playLaunchSkidAudio(); });
    a("playBlowOff", [this] { playBlowOff(); });
    a("playBackFire", [this] { playBackFire(); });
    a("playTrafficPass", [this] { playTrafficPass(); });
    a("playRandomThunder", [this] { playRandomThunder(); });
    a("stopSkidAudio", [this] { stopSkidAudio(); });
    a("playGUICoin", [this] { playGUICoin(); });
    a("stopGUICoin", [this] { stopGUICoin(); });
    a("playGUIFuuyt", [this] { playGUIFuuyt(); });
    a("playCarEngine", [this] { playCarEngine(false); });
    a("resumeMotor", [this] { resumeMotor(false); });
    a("pauseMotor", [this] { pauseMotor(false); });
    a("stopMotor", [this] { stopMotor(false); });
    a("resetCarEngineSound", [this] { resetCarEngineSound(false); });
    a("playCarHorn", [this] { playCarHorn(); });
    a("stopCarHorn", [this] { stopCarHorn(); });
    a("resetCarHornSound", [this] { resetCarHornSound(); });
    a("resetOurAmbulanceSiren", [this] { resetOurAmbulanceSiren(); });
    a("stopOurAmbulanceSiren", [this] { stopOurAmbulanceSiren(); });
    a("stopRain", [this] { stopRain(); });
    a("startRain", [this] { startRain(); });
    a("stopAllSounds", [this] { stopAllSounds(); });
}

// ---------------------------------------------------------------- set-up

void SoundManager::onCreate() {
    serviceAppeared();
    if (!SaveGameManager::getPlayedOnce()) {
        SaveGameManager::saveMusicVolume(FIRST_LAUNCH_VOLUME);
        SaveGameManager::saveSoundVolume(FIRST_LAUNCH_VOLUME);
        SaveGameManager::savePlayedOnce(true);
    }
    musicVolume = storedVolume(SaveGameManager::getMusicVolume(), "music volume");
    soundVolume = storedVolume(SaveGameManager::getSoundVolume(), "sound volume");
    setSoundVolume(soundVolume);
    setMusicVolume(musicVolume);

    // Effects come from the background loader; asking now means the first crash is not late.
    for (const auto* list : {&crashSounds, &hitSounds, &skidSounds, &blowOffSounds, &backfireSounds, &trafficPassSounds,
                             &carHornSounds, &minibusHornSounds, &truckHornSounds, &thunderSounds})
        clipLibrary().preload(*list);

    if (isMenuScene(world().sceneName())) {
        setupMenuMusic();
        // While the menu plays, the in-run tracks go into the disk cache, so that a run's
        // music starts at once. Not worth the work when nobody can hear it.
        AudioSystem* audio = audioSystem();
        if (audio && audio->backend().audible()) {
            std::vector<std::string> tracks;
            for (int n = 1; n <= IN_GAME_TRACKS; ++n) tracks.push_back("music/" + std::to_string(n));
            clipLibrary().warm(tracks);
        }
    } else {
        startInGameMusic();
    }
}

void SoundManager::setupMenuMusic() {
    if (GameObject* kept = world().find(MENU_MUSIC_OBJECT)) {
        if (auto* src = kept->getComponent<AudioSource>()) {
            // Left over from an earlier menu scene: the track just runs on.
            audioSourceMainMenuMusic.reset(src);
            return;
        }
        log::warn("SoundManager: \"{}\" has no audio source; giving it one", MENU_MUSIC_OBJECT);
    }
    GameObject* go = world().find(MENU_MUSIC_OBJECT);
    if (!go) {
        go = world().create(MENU_MUSIC_OBJECT);
        go->markPersistent();
    }
    auto* src = go->addComponent<AudioSource>();
    src->playOnAwake = false;
    audioSourceMainMenuMusic.reset(src);
    src->setClip(MENU_MUSIC_CLIP);
    src->loop = true;
    setMusicVolume(musicVolume);
    startMenuMusic();
}

// ---------------------------------------------------------------- reporting

AudioSource* SoundManager::need(CompRef<AudioSource>& source, const char* field, const char* operation) {
    if (AudioSource* s = source.get()) return s;
    if (reported_.insert(field).second)
        log::error("SoundManager: {} needs the source '{}', which the scene does not set; it stays silent", operation,
                   field);
    return nullptr;
}

std::function<void()> SoundManager::whileAlive(std::function<void()> f) {
    std::weak_ptr<int> life = this->life();
    return [life, f = std::move(f)] {
        if (!life.expired()) f();
    };
}

// ---------------------------------------------------------------- volumes and music

void SoundManager::setSoundVolume(float volume) {
    soundVolume = volume;
    const float sv = soundVolume;
    setVolume(audioCarEngine, engineRule());
    setVolume(audioCarHorn, HORN_VOLUME_KATYASISI * sv);
    setVolume(audioAmbulanceSiren, SIREN_VOLUME_KATSAYISI * sv);
    setVolume(audioOurAmbulanceSiren, OUR_SIREN_VOLUME_KATSAYISI * sv);
    setVolume(audioCrash, sv);
    setVolume(audioHorns, 0.9f * sv);
    setVolume(audioHits, 0.7f * sv);
    setVolume(audioSkid, 0.9f * sv);
    setVolume(audioTrafficPass, sv);
    setVolume(audioBackFire, 0.5f * sv);
    setVolume(audioBlowOff, sv * (0.12f + 0.16f * musicVolume));
    setVolume(audioThunder, THUNDER_VOLUME_KATSAYISI * sv);
    setVolume(audioRain, sv);
    setVolume(audioGUICoin, sv);
    setVolume(audioGUIFuuyt, 0.2f * sv);
}

void SoundManager::setMusicVolume(float volume) {
    musicVolume = volume;
    setVolume(audioSourceMainMenuMusic, MENU_MUSIC_VOLUME_KATSAYISI * musicVolume);
    setVolume(audioSourceInGameMusic, MUSIC_VOLUME_KATSAYISI * musicVolume);
}

float SoundManager::engineRule() const { return ENGINE_VOLUME_KATYASISI * baseEngineVolume * soundVolume; }

void SoundManager::startMenuMusic() {
    AudioSource* s = audioSourceMainMenuMusic.get();
    if (s && !s->isPlaying()) s->play();
}

void SoundManager::startInGameMusic() {
    AudioSource* s = audioSourceInGameMusic.get();
    if (!s || s->isPlaying()) return;
    // Never the track the last run started with.
    int n = 0;
    do {
        n = Random::range(1, IN_GAME_TRACKS + 1);
    } while (n == GameStateManager::lastPlayedMusicNo);
    s->setClip("music/" + std::to_string(n));
    GameStateManager::lastPlayedMusicNo = n;
    startRoutine(fadein(musicVolume * MUSIC_VOLUME_KATSAYISI, IN_GAME_MUSIC_FADE_IN, s));
}

void SoundManager::fadeOutMenuMusic() {
    if (AudioSource* s = need(audioSourceMainMenuMusic, "audioSourceMainMenuMusic", "fadeOutMenuMusic"))
        tween::volume(*s, MENU_MUSIC_DUCKED, MENU_MUSIC_FADE);
}

void SoundManager::fadeInMenuMusic() {
    if (AudioSource* s = need(audioSourceMainMenuMusic, "audioSourceMainMenuMusic", "fadeInMenuMusic"))
        tween::volume(*s, MENU_MUSIC_VOLUME_KATSAYISI * musicVolume, MENU_MUSIC_FADE);
}

void SoundManager::pauseMusic() {
    if (AudioSource* s = need(audioSourceInGameMusic, "audioSourceInGameMusic", "pauseMusic")) s->pause();
}

void SoundManager::stopMusic() {
    if (AudioSource* s = need(audioSourceInGameMusic, "audioSourceInGameMusic", "stopMusic")) s->stop();
}

void SoundManager::resumeMusic() {
    if (AudioSource* s = need(audioSourceInGameMusic, "audioSourceInGameMusic", "resumeMusic")) s->play();
}

void SoundManager::fadeOutMusic(float time) {
    if (AudioSource* s = need(audioSourceInGameMusic, "audioSourceInGameMusic", "fadeOutMusic"))
        tween::volume(*s, 0.f, time, TweenOptions().realTime().then(whileAlive([this] { pauseMusic(); })));
}

void SoundManager::fadeInMusic(float time) {
    // The track stays paused while its level comes back and plays at full level from the end.
    if (AudioSource* s = need(audioSourceInGameMusic, "audioSourceInGameMusic", "fadeInMusic"))
        tween::volume(*s, MUSIC_VOLUME_KATSAYISI * musicVolume, time,
                      TweenOptions().realTime().then(whileAlive([this] { resumeMusic(); })));
}

// ---------------------------------------------------------------- one-shots

void SoundManager::oneShot(CompRef<AudioSource>& source, const char* field, const std::vector<std::string>& clips,
                           const char* listName, size_t firstN, const char* operation) {
    if (onEffectAsked) onEffectAsked(operation);
    AudioSource* s = need(source, field, operation);
    if (!s) return;
    const size_t n = std::min(firstN, clips.size());
    if (n == 0) {
        if (reported_.insert(listName).second)
            log::error("SoundManager: {} draws from '{}', which the scene leaves empty; it stays silent", operation,
                       listName);
        return;
    }
    s->playOneShot(clips[size_t(Random::range(0, int(n)))]);
}

void SoundManager::playCrashAudio(float speedDiff) {
    (void)speedDiff;  // every crash sounds alike, whatever the speeds
    oneShot(audioCrash, "audioCrash", crashSounds, "crashSounds", crashSounds.size(), "playCrashAudio");
}

void SoundManager::playRandomHit() {
    oneShot(audioHits, "audioHits", hitSounds, "hitSounds", hitSounds.size(), "playRandomHit");
}

void SoundManager::playSkidAudio() {
    oneShot(audioSkid, "audioSkid", skidSounds, "skidSounds", skidSounds.size(), "playSkidAudio");
}

void SoundManager::playLaunchSkidAudio() {
    // The first two skids are the burn-outs of a launch; the others are braking skids.
    oneShot(audioSkid, "audioSkid", skidSounds, "skidSounds", 2, "playLaunchSkidAudio");
}

void SoundManager::playBlowOff() {
    oneShot(audioBlowOff, "audioBlowOff", blowOffSounds, "blowOffSounds", blowOffSounds.size(), "playBlowOff");
}

void SoundManager::playBackFire() {
    oneShot(audioBackFire, "audioBackFire", backfireSounds, "backfireSounds", backfireSounds.size(), "playBackFire");
}

void SoundManager::playTrafficPass() {
    oneShot(audioTrafficPass, "audioTrafficPass", trafficPassSounds, "trafficPassSounds", trafficPassSounds.size(),
            "playTrafficPass");
}

void SoundManager::playRandomThunder() {
    oneShot(audioThunder, "audioThunder", thunderSounds, "thunderSounds", thunderSounds.size(), "playRandomThunder");
}

void SoundManager::playRandomHornType(int type) {
    switch (type) {
        case 1:
            oneShot(audioHorns, "audioHorns", carHornSounds, "carHornSounds", carHornSounds.size(),
                    "playRandomHornType");
            break;
        case 2:
            oneShot(audioHorns, "audioHorns", minibusHornSounds, "minibusHornSounds", minibusHornSounds.size(),
                    "playRandomHornType");
            break;
        case 3:
            oneShot(audioHorns, "audioHorns", truckHornSounds, "truckHornSounds", truckHornSounds.size(),
                    "playRandomHornType");
            break;
        default: break;  // cars without a horn
    }
}

void SoundManager::stopSkidAudio() {
    AudioSource* s = need(audioSkid, "audioSkid", "stopSkidAudio");
    if (s && s->isPlaying() && !fadingOut) startRoutine(fadeout(SKID_FADE_OUT, s));
}

// ---------------------------------------------------------------- interface sounds

void SoundManager::playGUICoin() {
    if (AudioSource* s = need(audioGUICoin, "audioGUICoin", "playGUICoin")) s->play();
}

void SoundManager::stopGUICoin() {
    if (AudioSource* s = need(audioGUICoin, "audioGUICoin", "stopGUICoin")) s->stop();
}

void SoundManager::playGUIFuuyt() {
    if (AudioSource* s = need(audioGUIFuuyt, "audioGUIFuuyt", "playGUIFuuyt")) s->play();
}

// ---------------------------------------------------------------- engine

void SoundManager::setCarEngineSound(const std::string& clip, bool) {
    if (AudioSource* s = need(audioCarEngine, "audioCarEngine", "setCarEngineSound")) s->setClip(clip);
}

void SoundManager::setCarEngineVolume(float vol, bool) {
    baseEngineVolume = vol;
    setVolume(audioCarEngine, engineRule());
}

void SoundManager::setCarEnginePitch(float pitch, bool) {
    if (AudioSource* s = audioCarEngine.get()) s->pitch = pitch;
}

void SoundManager::playCarEngine(bool) {
    if (AudioSource* s = need(audioCarEngine, "audioCarEngine", "playCarEngine")) s->play();
}

void SoundManager::resumeMotor(bool) {
    if (AudioSource* s = need(audioCarEngine, "audioCarEngine", "resumeMotor")) s->play();
}

void SoundManager::pauseMotor(bool) {
    if (AudioSource* s = need(audioCarEngine, "audioCarEngine", "pauseMotor")) s->pause();
}

void SoundManager::stopMotor(bool) {
    if (AudioSource* s = need(audioCarEngine, "audioCarEngine", "stopMotor")) {
        s->volume = 0.f;
        s->stop();
    }
}

void SoundManager::resetCarEngineSound(bool isAI) {
    if (AudioSource* s = need(audioCarEngine, "audioCarEngine", "resetCarEngineSound")) {
        s->volume = engineRule();
        resumeMotor(isAI);
    }
}

void SoundManager::fadeOutCarEngine(float time, bool isAI) {
    if (AudioSource* s = need(audioCarEngine, "audioCarEngine", "fadeOutCarEngine"))
        tween::volume(*s, 0.f, time, TweenOptions().then(whileAlive([this, isAI] { pauseMotor(isAI); })));
}

void SoundManager::fadeInCarEngine(float time, bool) {
    if (AudioSource* s = need(audioCarEngine, "audioCarEngine", "fadeInCarEngine")) {
        s->play();
        tween::volume(*s, engineRule(), time);
    }
}

// ---------------------------------------------------------------- horn

void SoundManager::setCarHornSound(const std::string& clip) {
    if (AudioSource* s = need(audioCarHorn, "audioCarHorn", "setCarHornSound")) s->setClip(clip);
}

void SoundManager::setCarHornPitch(float pitch) {
    if (AudioSource* s = audioCarHorn.get()) s->pitch = pitch;
}

void SoundManager::playCarHorn() {
    if (AudioSource* s = need(audioCarHorn, "audioCarHorn", "playCarHorn")) s->play();
}

void SoundManager::stopCarHorn() {
    if (AudioSource* s = need(audioCarHorn, "audioCarHorn", "stopCarHorn")) s->stop();
}

void SoundManager::resetCarHornSound() {
    if (AudioSource* s = need(audioCarHorn, "audioCarHorn", "resetCarHornSound"))
        s->volume = HORN_VOLUME_KATYASISI * soundVolume;
}

void SoundManager::fadeOutHorn(float time) {
    if (AudioSource* s = need(audioCarHorn, "audioCarHorn", "fadeOutHorn"))
        tween::volume(*s, 0.f, time, TweenOptions().then(whileAlive([this] { stopCarHorn(); })));
}

void SoundManager::fadeInCarHorn(float time) {
    if (AudioSource* s = need(audioCarHorn, "audioCarHorn", "fadeInCarHorn"))
        tween::volume(*s, HORN_VOLUME_KATYASISI * soundVolume, time);
}

// ---------------------------------------------------------------- sirens and rain

void SoundManager::setAudioAmbulanceSiren(AudioSource* source) {
    audioAmbulanceSiren.reset(source);
    setVolume(audioAmbulanceSiren, SIREN_VOLUME_KATSAYISI * soundVolume);
}

void SoundManager::resetOurAmbulanceSiren() {
    if (AudioSource* s = need(audioOurAmbulanceSiren, "audioOurAmbulanceSiren", "resetOurAmbulanceSiren"))
        s->volume = OUR_SIREN_VOLUME_KATSAYISI * soundVolume;
}

void SoundManager::stopOurAmbulanceSiren() {
    if (AudioSource* s = need(audioOurAmbulanceSiren, "audioOurAmbulanceSiren", "stopOurAmbulanceSiren")) s->stop();
}

void SoundManager::fadeInRain(float time) {
    if (AudioSource* s = audioRain.get()) {
        s->play();
        tween::volume(*s, soundVolume, time);
    }
}

void SoundManager::fadeOutRain(float time) {
    if (AudioSource* s = audioRain.get())
        tween::volume(*s, 0.f, time, TweenOptions().then(whileAlive([this] { stopRain(); })));
}

void SoundManager::stopRain() {
    if (AudioSource* s = audioRain.get()) s->stop();
}

void SoundManager::startRain() {
    if (audioRain) fadeInRain(RAIN_FADE_IN);
}

// ---------------------------------------------------------------- groups

void SoundManager::fadeOutAllSounds(float time) {
    fadeOutCarEngine(time, false);
    fadeOutHorn(time);
    fadeOutRain(time);
}

void SoundManager::fadeOutCarSounds(float time) {
    fadeOutCarEngine(time, false);
    fadeOutHorn(time);
}

void SoundManager::fadeInAllSounds(float time) {
    fadeInCarEngine(time, false);
    fadeInCarHorn(time);
    fadeInRain(time);
}

void SoundManager::fadeOutAll(float time) {
    fadeOutAllSounds(time);
    fadeOutMusic(time);
}

void SoundManager::fadeInAll(float time) {
    fadeInMusic(time);
    fadeInAllSounds(time);
}

void SoundManager::stopAllSounds() {
    stopMotor(false);
    stopOurAmbulanceSiren();
    stopRain();
}

// ---------------------------------------------------------------- scripted fades

Routine SoundManager::fadein(float fadeToVolume, float fadeTime, AudioSource* source) {
    CompRef<AudioSource> src(source);
    if (!src) co_return;
    fadingIn = true;
    src->volume = 0.f;
    src->play();
    while (src && src->volume < fadeToVolume) {
        src->volume += Time::deltaTime() / fadeTime;
        co_await NextFrame{};
    }
    fadingIn = false;
}

Routine SoundManager::fadeOutThen(float fadeTime, AudioSource* source, bool destroyAfter) {
    CompRef<AudioSource> src(source);
    if (!src) co_return;
    fadingOut = true;
    const float startVolume = src->volume;
    while (src && src->volume > 0.f) {
        src->volume -= Time::deltaTime() / fadeTime;
        co_await NextFrame{};
    }
    fadingOut = false;
    if (!src) co_return;  // gone with its object meanwhile
    src->stop();
    if (destroyAfter)
        world().destroy(&src->gameObject());
    else
        src->volume = startVolume;
}

Routine SoundManager::fadeout(float fadeTime, AudioSource* source) { return fadeOutThen(fadeTime, source, false); }

Routine SoundManager::fadeoutAndDestroy(float fadeTime, AudioSource* source) {
    return fadeOutThen(fadeTime, source, true);
}

DRAVIO_REGISTER_COMPONENT(SoundManager);

DRAVIO_STATIC_FIELDS(SoundManager) {
    v("soundVolume", SoundManager::soundVolume).unit("0..1").range(0, 1).about("sound effects volume (stored setting)");
    v("musicVolume", SoundManager::musicVolume).unit("0..1").range(0, 1).about("music volume (stored setting)");
}

}  // namespace dravio
