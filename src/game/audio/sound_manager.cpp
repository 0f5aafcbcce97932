/*
 * Sets up a scene's sound, applies the volume settings, and gives the music, car, ambience and
 * effects parts the tools they share. On creation it loads the stored volumes, sets the levels of
 * the sources, preloads the effects and then starts either the menu music or a run's track. Both
 * volumes are static, so the parts read them directly whenever they work out a level. Group fades
 * forward to the parts, which use tweens, whereas the scripted fades are coroutines that move one
 * source's volume frame by frame.
 */
#include "game/audio/sound_manager.hpp"

#include <cmath>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "game/core/scene_services.hpp"
#include "game/save/save_game_manager.hpp"

namespace dravio {

namespace {

// What a first launch stores for both volumes, 0..1.
constexpr float FIRST_LAUNCH_VOLUME = 0.75f;
// A volume read back from the store, as the game can use it: a stored value that is not a
// number in 0..1 (nan, inf, 1e30, -1) gives the first-launch level, with one warning.
float storedVolume(float v, const char* key) {
    // Both ends are valid, so a stored 0 stays silent. Values outside are replaced, not clamped:
    // 1.01 gives 0.75, not 1.
    if (std::isfinite(v) && v >= 0.f && v <= 1.f) return v;
    log::warn("SoundManager: the stored {} ({}) is not a volume in 0..1; using {}", key, v, FIRST_LAUNCH_VOLUME);
    return FIRST_LAUNCH_VOLUME;
}

}  // namespace

bool SoundManager::isMenuScene(const std::string& scene) {
    // Exact scene names. onCreate() treats any other scene as a run and starts an in-run track
    // there, so a new menu scene has to be added here.
    return scene == "menu" || scene == "carselect_new" || scene == "gamemode";
}

// Publishes the parts' members under the manager's own name. The source and list names match the
// strings that the parts pass to need() and oneShot(), so a logged name can be found in the scene
// data; rename them together.
void SoundManager::fields(FieldVisitor& v) {
    v("audioSourceMainMenuMusic", music.audioSourceMainMenuMusic).unit("sound source").about("the menu track, looping");
    v("audioSourceInGameMusic", music.audioSourceInGameMusic).unit("sound source").about("the in-run music track");
    v("audioCarEngine", car.audioCarEngine).unit("sound source").about("the player car's engine loop");
    v("audioCarHorn", car.audioCarHorn).unit("sound source").about("the player car's horn loop");
    v("audioAmbulanceSiren", ambient.audioAmbulanceSiren)
        .unit("sound source")
        .about("an emergency vehicle's siren, handed over by the traffic");
    v("audioOurAmbulanceSiren", ambient.audioOurAmbulanceSiren)
        .unit("sound source")
        .about("a siren loop on the player's car");
    v("audioCrash", effects.audioCrash).unit("sound source").about("crash sounds");
    v("audioHorns", effects.audioHorns).unit("sound source").about("traffic horns");
    v("audioHits", effects.audioHits).unit("sound source").about("light hits");
    v("audioSkid", effects.audioSkid).unit("sound source").about("tyre skid");
    v("audioTrafficPass", effects.audioTrafficPass).unit("sound source").about("near-miss whooshes");
    v("audioBackFire", effects.audioBackFire).unit("sound source").about("exhaust backfire");
    v("audioBlowOff", effects.audioBlowOff).unit("sound source").about("turbo blow-off");
    v("audioThunder", effects.audioThunder).unit("sound source").about("thunder claps");
    v("audioRain", ambient.audioRain).unit("sound source").about("rain loop, only in scenes with weather");
    v("audioGUICoin", effects.audioGUICoin).unit("sound source").about("interface coin");
    v("audioGUIFuuyt", effects.audioGUIFuuyt).unit("sound source").about("interface whoosh");
    v("crashSounds", effects.crashSounds).unit("sound clips").about("crash clips, one picked at random");
    v("hitSounds", effects.hitSounds).unit("sound clips").about("light-hit clips, one picked at random");
    v("skidSounds", effects.skidSounds).unit("sound clips").about("skid clips");
    v("blowOffSounds", effects.blowOffSounds).unit("sound clips").about("blow-off clips");
    v("backfireSounds", effects.backfireSounds).unit("sound clips").about("backfire clips");
    v("trafficPassSounds", effects.trafficPassSounds).unit("sound clips").about("near-miss whoosh clips");
    v("carHornSounds", effects.carHornSounds).unit("sound clips").about("horns of hit cars (horn type 1)");
    v("minibusHornSounds", effects.minibusHornSounds).unit("sound clips").about("horns of hit minibuses (horn type 2)");
    v("truckHornSounds", effects.truckHornSounds).unit("sound clips").about("horns of hit trucks (horn type 3)");
    v("thunderSounds", effects.thunderSounds).unit("sound clips").about("thunder clips");
    v("baseEngineVolume", car.baseEngineVolume).unit("0..1").range(0, 1).about("the car's engine volume as last set");
    v("fadingOut", fadingOut).about("a scripted fade-out runs");
    v("fadingIn", fadingIn).about("a scripted fade-in runs");
}

// Binds operations to names that can be called without arguments. Methods that need a real value,
// such as a fade time, a clip or a horn type, are not bound.
void SoundManager::actions(ActionBinder& a) {
    a("startMenuMusic", [this] { music.startMenuMusic(); });
    a("startInGameMusic", [this] { music.startInGameMusic(); });
    a("fadeOutMenuMusic", [this] { music.fadeOutMenuMusic(); });
    a("fadeInMenuMusic", [this] { music.fadeInMenuMusic(); });
    a("pauseMusic", [this] { music.pauseMusic(); });
    a("stopMusic", [this] { music.stopMusic(); });
    a("resumeMusic", [this] { music.resumeMusic(); });
    // The speed is a filler: playCrashAudio() ignores it.
    a("playCrashAudio", [this] { effects.playCrashAudio(0.f); });
    a("playRandomHit", [this] { effects.playRandomHit(); });
    a("playSkidAudio", [this] { effects.playSkidAudio(); });
    a("playLaunchSkidAudio", [this] { effects.playLaunchSkidAudio(); });
    a("playBlowOff", [this] { effects.playBlowOff(); });
    a("playBackFire", [this] { effects.playBackFire(); });
    a("playTrafficPass", [this] { effects.playTrafficPass(); });
    a("playRandomThunder", [this] { effects.playRandomThunder(); });
    a("stopSkidAudio", [this] { effects.stopSkidAudio(); });
    a("playGUICoin", [this] { effects.playGUICoin(); });
    a("stopGUICoin", [this] { effects.stopGUICoin(); });
    a("playGUIFuuyt", [this] { effects.playGUIFuuyt(); });
    a("playCarEngine", [this] { car.playCarEngine(false); });
    a("resumeMotor", [this] { car.resumeMotor(false); });
    a("pauseMotor", [this] { car.pauseMotor(false); });
    a("stopMotor", [this] { car.stopMotor(false); });
    a("resetCarEngineSound", [this] { car.resetCarEngineSound(false); });
    a("playCarHorn", [this] { car.playCarHorn(); });
    a("stopCarHorn", [this] { car.stopCarHorn(); });
    a("resetCarHornSound", [this] { car.resetCarHornSound(); });
    a("resetOurAmbulanceSiren", [this] { ambient.resetOurAmbulanceSiren(); });
    a("stopOurAmbulanceSiren", [this] { ambient.stopOurAmbulanceSiren(); });
    a("stopRain", [this] { ambient.stopRain(); });
    a("startRain", [this] { ambient.startRain(); });
    a("stopAllSounds", [this] { stopAllSounds(); });
}

// ---------------------------------------------------------------- set-up

void SoundManager::onCreate() {
    serviceAppeared();
    // Runs before the volumes are read below, so a first launch reads back the defaults just
    // written. The flag keeps later launches from overwriting the player's own settings.
    if (!SaveGameManager::getPlayedOnce()) {
        SaveGameManager::saveMusicVolume(FIRST_LAUNCH_VOLUME);
        SaveGameManager::saveSoundVolume(FIRST_LAUNCH_VOLUME);
        SaveGameManager::savePlayedOnce(true);
    }
    // Both volumes are loaded before either is applied, because setSoundVolume() also uses
    // musicVolume for the blow-off level.
    musicVolume = storedVolume(SaveGameManager::getMusicVolume(), "music volume");
    soundVolume = storedVolume(SaveGameManager::getSoundVolume(), "sound volume");
    setSoundVolume(soundVolume);
    setMusicVolume(musicVolume);

    effects.preload();

    // Comes after the volumes are in place, since both branches work out the music's level from
    // musicVolume.
    if (isMenuScene(world().sceneName())) {
        music.setupMenuMusic();
        music.warmInGameTracks();
    } else {
        music.startInGameMusic();
    }
}

// ---------------------------------------------------------------- reporting

AudioSource* SoundManager::need(CompRef<AudioSource>& source, const char* field, const char* operation) {
    // Looks the source up anew on each call, so callers should use the pointer at once and not
    // keep it. A null result means the problem has been handled here and the caller just skips its
    // work.
    if (AudioSource* s = source.get()) return s;
    // Keyed by the field, so several operations on the same missing source give one message, which
    // names the operation that met it first.
    if (reportOnce(field))
        log::error("SoundManager: {} needs the source '{}', which the scene does not set; it stays silent", operation,
                   field);
    return nullptr;
}

std::function<void()> SoundManager::whileAlive(std::function<void()> f) {
    // Only a weak reference goes into the callback, so a pending tween does not prolong the life
    // it watches. The test is made when the callback fires, not when it is built: the parts pass
    // lambdas that capture their own this, which must not be used once the manager has gone.
    std::weak_ptr<int> life = this->life();
    return [life, f = std::move(f)] {
        if (!life.expired()) f();
    };
}

void SoundManager::setVolume(CompRef<AudioSource>& s, float v) {
    // A missing source is skipped without a report, unlike in need(), so setSoundVolume() can run
    // through the whole set in scenes that have just some of the sources.
    if (AudioSource* src = s.get()) src->volume = v;
}

// ---------------------------------------------------------------- volumes

void SoundManager::setSoundVolume(float volume) {
    // Must be stored before the levels are set, because engineRule() reads the static value and
    // not the argument. Nothing is written to the save here.
    soundVolume = volume;
    const float sv = soundVolume;
    setVolume(car.audioCarEngine, car.engineRule());
    setVolume(car.audioCarHorn, HORN_VOLUME_KATYASISI * sv);
    setVolume(ambient.audioAmbulanceSiren, SIREN_VOLUME_KATSAYISI * sv);
    setVolume(ambient.audioOurAmbulanceSiren, OUR_SIREN_VOLUME_KATSAYISI * sv);
    setVolume(effects.audioCrash, sv);
    setVolume(effects.audioHorns, 0.9f * sv);
    setVolume(effects.audioHits, 0.7f * sv);
    setVolume(effects.audioSkid, 0.9f * sv);
    setVolume(effects.audioTrafficPass, sv);
    setVolume(effects.audioBackFire, 0.5f * sv);
    // The blow-off also follows the music volume, so that it stands out less when the music is
    // low: the factor runs from 0.12 with no music to 0.28 at full. With sound at 0.5 and music at
    // 0.75 it is 0.24, giving a level of 0.12.
    setVolume(effects.audioBlowOff, sv * (0.12f + 0.16f * musicVolume));
    setVolume(effects.audioThunder, THUNDER_VOLUME_KATSAYISI * sv);
    setVolume(ambient.audioRain, sv);
    setVolume(effects.audioGUICoin, sv);
    setVolume(effects.audioGUIFuuyt, 0.2f * sv);
}

void SoundManager::setMusicVolume(float volume) {
    musicVolume = volume;
    setVolume(music.audioSourceMainMenuMusic, MENU_MUSIC_VOLUME_KATSAYISI * musicVolume);
    setVolume(music.audioSourceInGameMusic, MUSIC_VOLUME_KATSAYISI * musicVolume);
}

// ---------------------------------------------------------------- groups

void SoundManager::fadeOutAllSounds(float time) {
    // The three end differently: the engine is paused, while the horn and the rain are stopped.
    // Both sirens and the one-shot effects keep their levels.
    car.fadeOutCarEngine(time, false);
    car.fadeOutHorn(time);
    ambient.fadeOutRain(time);
}

void SoundManager::fadeOutCarSounds(float time) {
    car.fadeOutCarEngine(time, false);
    car.fadeOutHorn(time);
}

void SoundManager::fadeInAllSounds(float time) {
    // The engine and the rain play again at once from here, but the horn gets back only its level.
    car.fadeInCarEngine(time, false);
    car.fadeInCarHorn(time);
    ambient.fadeInRain(time);
}

void SoundManager::fadeOutAll(float time) {
    fadeOutAllSounds(time);
    // The music's tween asks for realTime() and the sounds' tweens do not, so the two need not
    // finish together. The track ends paused.
    music.fadeOutMusic(time);
}

void SoundManager::fadeInAll(float time) {
    // The music is heard again only when its fade is over, as fadeInMusic() resumes the track in
    // the tween's callback; the engine and the rain start right away.
    music.fadeInMusic(time);
    fadeInAllSounds(time);
}

void SoundManager::stopAllSounds() {
    // Stops the engine, the player's siren and the rain at once, without a fade. The engine's
    // level is also left at zero, so resetCarEngineSound() is the way to bring it back.
    car.stopMotor(false);
    ambient.stopOurAmbulanceSiren();
    ambient.stopRain();
}

// ---------------------------------------------------------------- scripted fades

Routine SoundManager::fadein(float fadeToVolume, float fadeTime, AudioSource* source) {
    // The coroutine lives across frames, in which the source may be destroyed, so it holds a
    // reference that can be tested instead of the raw pointer.
    CompRef<AudioSource> src(source);
    if (!src) co_return;
    fadingIn = true;
    // Silenced before play() so that the track does not start with a burst at its old level.
    src->volume = 0.f;
    src->play();
    // The source is tested again after each wait. A target of 0 skips the loop and leaves the
    // track playing silently.
    while (src && src->volume < fadeToVolume) {
        // fadeTime is the time for a full rise from 0 to 1, so a lower target is reached sooner:
        // 0.6 with a fadeTime of 1.5 takes about 0.9 seconds.
        src->volume += Time::deltaTime() / fadeTime;
        co_await NextFrame{};
    }
    fadingIn = false;
}

// Shared body of fadeout() and fadeoutAndDestroy(), which differ only in what happens to the
// source after the stop.
Routine SoundManager::fadeOutThen(float fadeTime, AudioSource* source, bool destroyAfter) {
    CompRef<AudioSource> src(source);
    if (!src) co_return;
    fadingOut = true;
    // Remembered because the fade runs the source's own volume down to zero; without it, the next
    // sound on that source would be silent.
    const float startVolume = src->volume;
    while (src && src->volume > 0.f) {
        // The slope is fixed, as in fadein(): a skid at level 0.9 with a fadeTime of 1.5 is silent
        // after about 1.35 seconds.
        src->volume -= Time::deltaTime() / fadeTime;
        co_await NextFrame{};
    }
    // Cleared before the check for a lost source; otherwise a source destroyed in mid-fade would
    // leave the flag set and stopSkidAudio() would start no more fades.
    fadingOut = false;
    if (!src) co_return;  // gone with its object meanwhile
    // The stop comes before the level is restored, so the sound does not jump back to full for a
    // moment.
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

// The two volumes belong to the class and not to one manager, so they are published here, apart
// from fields().
DRAVIO_STATIC_FIELDS(SoundManager) {
    v("soundVolume", SoundManager::soundVolume).unit("0..1").range(0, 1).about("sound effects volume (stored setting)");
    v("musicVolume", SoundManager::musicVolume).unit("0..1").range(0, 1).about("music volume (stored setting)");
}

}  // namespace dravio
