/*
 * Starts, stops and fades the rain and siren loops, reading the shared sound volume at the moment
 * of the call. The player's siren is looked up through need(), which logs a missing source, while
 * the rain and the traffic's siren are passed over quietly when absent.
 */
#include "game/audio/ambient_sounds.hpp"

#include "engine/audio/volume_tween.hpp"
#include "game/audio/sound_manager.hpp"

namespace dravio {

namespace {
// Seconds of the rain's fade-in when it starts.
constexpr float RAIN_FADE_IN = 1.5f;
}  // namespace

void AmbientSounds::setAudioAmbulanceSiren(AudioSource* source) {
    // Bind first, then set the level: setSoundVolume() reaches only the siren bound when it runs,
    // so a new one needs its level here.
    audioAmbulanceSiren.reset(source);
    SoundManager::setVolume(audioAmbulanceSiren, SoundManager::SIREN_VOLUME_KATSAYISI * SoundManager::soundVolume);
}

void AmbientSounds::resetOurAmbulanceSiren() {
    if (AudioSource* s = sound_.need(audioOurAmbulanceSiren, "audioOurAmbulanceSiren", "resetOurAmbulanceSiren"))
        s->volume = SoundManager::OUR_SIREN_VOLUME_KATSAYISI * SoundManager::soundVolume;
}

void AmbientSounds::stopOurAmbulanceSiren() {
    if (AudioSource* s = sound_.need(audioOurAmbulanceSiren, "audioOurAmbulanceSiren", "stopOurAmbulanceSiren"))
        s->stop();
}

void AmbientSounds::fadeInRain(float time) {
    if (AudioSource* s = audioRain.get()) {
        s->play();
        tween::volume(*s, SoundManager::soundVolume, time);
    }
}

void AmbientSounds::fadeOutRain(float time) {
    // The stop waits for the end of the fade; whileAlive() drops it if the manager has gone by
    // then.
    if (AudioSource* s = audioRain.get())
        tween::volume(*s, 0.f, time, TweenOptions().then(sound_.whileAlive([this] { stopRain(); })));
}

void AmbientSounds::stopRain() {
    if (AudioSource* s = audioRain.get()) s->stop();
}

void AmbientSounds::startRain() {
    if (audioRain) fadeInRain(RAIN_FADE_IN);
}

}  // namespace dravio
