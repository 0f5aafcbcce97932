/*
 * Drives the engine and horn loops of the player's car, with levels derived from the shared sound
 * volume. The pitch setters and setCarEngineVolume() pass over a missing source quietly, while the
 * other operations go through need(), which logs it. The isAI argument is at most handed on and
 * changes nothing.
 */
#include "game/audio/car_sounds.hpp"

#include "engine/audio/volume_tween.hpp"
#include "game/audio/sound_manager.hpp"

namespace dravio {

// With a base volume of 0.8 and a sound volume of 0.5, the result is 0.4 times the engine
// constant.
float CarSounds::engineRule() const {
    return SoundManager::ENGINE_VOLUME_KATYASISI * baseEngineVolume * SoundManager::soundVolume;
}

// ---------------------------------------------------------------- engine

void CarSounds::setCarEngineSound(const std::string& clip, bool) {
    if (AudioSource* s = sound_.need(audioCarEngine, "audioCarEngine", "setCarEngineSound")) s->setClip(clip);
}

void CarSounds::setCarEngineVolume(float vol, bool) {
    // Kept even when there is no source, because engineRule() reads it again at later volume
    // changes, resets and fade-ins.
    baseEngineVolume = vol;
    SoundManager::setVolume(audioCarEngine, engineRule());
}

void CarSounds::setCarEnginePitch(float pitch, bool) {
    if (AudioSource* s = audioCarEngine.get()) s->pitch = pitch;
}

void CarSounds::playCarEngine(bool) {
    if (AudioSource* s = sound_.need(audioCarEngine, "audioCarEngine", "playCarEngine")) s->play();
}

void CarSounds::resumeMotor(bool) {
    if (AudioSource* s = sound_.need(audioCarEngine, "audioCarEngine", "resumeMotor")) s->play();
}

void CarSounds::pauseMotor(bool) {
    if (AudioSource* s = sound_.need(audioCarEngine, "audioCarEngine", "pauseMotor")) s->pause();
}

void CarSounds::stopMotor(bool) {
    if (AudioSource* s = sound_.need(audioCarEngine, "audioCarEngine", "stopMotor")) {
        // The level stays at zero after the stop, so resumeMotor() alone would play silence;
        // resetCarEngineSound() restores the level before it plays.
        s->volume = 0.f;
        s->stop();
    }
}

void CarSounds::resetCarEngineSound(bool isAI) {
    if (AudioSource* s = sound_.need(audioCarEngine, "audioCarEngine", "resetCarEngineSound")) {
        s->volume = engineRule();
        resumeMotor(isAI);
    }
}

void CarSounds::fadeOutCarEngine(float time, bool isAI) {
    // Ends paused at level zero. The pause sits in the tween's callback so that the engine is
    // heard until the fade is over.
    if (AudioSource* s = sound_.need(audioCarEngine, "audioCarEngine", "fadeOutCarEngine"))
        tween::volume(*s, 0.f, time, TweenOptions().then(sound_.whileAlive([this, isAI] { pauseMotor(isAI); })));
}

void CarSounds::fadeInCarEngine(float time, bool) {
    if (AudioSource* s = sound_.need(audioCarEngine, "audioCarEngine", "fadeInCarEngine")) {
        // fadeOutCarEngine() leaves the loop paused, so it has to play again before a rising level
        // can be heard.
        s->play();
        tween::volume(*s, engineRule(), time);
    }
}

// ---------------------------------------------------------------- horn

void CarSounds::setCarHornSound(const std::string& clip) {
    if (AudioSource* s = sound_.need(audioCarHorn, "audioCarHorn", "setCarHornSound")) s->setClip(clip);
}

void CarSounds::setCarHornPitch(float pitch) {
    if (AudioSource* s = audioCarHorn.get()) s->pitch = pitch;
}

void CarSounds::playCarHorn() {
    if (AudioSource* s = sound_.need(audioCarHorn, "audioCarHorn", "playCarHorn")) s->play();
}

void CarSounds::stopCarHorn() {
    if (AudioSource* s = sound_.need(audioCarHorn, "audioCarHorn", "stopCarHorn")) s->stop();
}

void CarSounds::resetCarHornSound() {
    if (AudioSource* s = sound_.need(audioCarHorn, "audioCarHorn", "resetCarHornSound"))
        s->volume = SoundManager::HORN_VOLUME_KATYASISI * SoundManager::soundVolume;
}

void CarSounds::fadeOutHorn(float time) {
    if (AudioSource* s = sound_.need(audioCarHorn, "audioCarHorn", "fadeOutHorn"))
        tween::volume(*s, 0.f, time, TweenOptions().then(sound_.whileAlive([this] { stopCarHorn(); })));
}

void CarSounds::fadeInCarHorn(float time) {
    // Raises the level and nothing more: a horn stopped by fadeOutHorn() needs playCarHorn() to
    // sound again.
    if (AudioSource* s = sound_.need(audioCarHorn, "audioCarHorn", "fadeInCarHorn"))
        tween::volume(*s, SoundManager::HORN_VOLUME_KATYASISI * SoundManager::soundVolume, time);
}

}  // namespace dravio
