/*
 * Plays the effects of a run by drawing a random clip from a list and sending it to that effect's
 * source. The run effects hand their source, list and names to oneShot(), which does the checks,
 * the logging and the draw. The interface sounds work on their source directly, with no clip list
 * and no call to onEffectAsked. Cutting a skid short is left to a scripted fade that the manager
 * runs.
 */
#include "game/audio/sound_effects.hpp"

#include <algorithm>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/audio/sound_manager.hpp"

namespace dravio {

namespace {
// Seconds of the skid's fade when it is cut short.
constexpr float SKID_FADE_OUT = 1.5f;
}  // namespace

void SoundEffects::preload() {
    for (const auto* list : {&crashSounds, &hitSounds, &skidSounds, &blowOffSounds, &backfireSounds, &trafficPassSounds,
                             &carHornSounds, &minibusHornSounds, &truckHornSounds, &thunderSounds})
        clipLibrary().preload(*list);
}

void SoundEffects::oneShot(CompRef<AudioSource>& source, const char* field, const std::vector<std::string>& clips,
                           const char* listName, size_t firstN, const char* operation) {
    // Told before any check, so a listener hears of effects that then stay silent.
    if (onEffectAsked) onEffectAsked(operation);
    AudioSource* s = sound_.need(source, field, operation);
    if (!s) return;
    // Caps the draw at the clips that exist: a launch skid asks for 2, but a list of one clip
    // gives n = 1 and an empty list gives 0.
    const size_t n = std::min(firstN, clips.size());
    if (n == 0) {
        // Keyed by the list, not the operation, so playSkidAudio() and playLaunchSkidAudio() share
        // one report about an empty skidSounds.
        if (sound_.reportOnce(listName))
            log::error("SoundManager: {} draws from '{}', which the scene leaves empty; it stays silent", operation,
                       listName);
        return;
    }
    // The upper bound is exclusive: n = 3 draws index 0, 1 or 2.
    s->playOneShot(clips[size_t(Random::range(0, int(n)))]);
}

void SoundEffects::playCrashAudio(float speedDiff) {
    (void)speedDiff;  // every crash sounds alike, whatever the speeds
    oneShot(audioCrash, "audioCrash", crashSounds, "crashSounds", crashSounds.size(), "playCrashAudio");
}

void SoundEffects::playRandomHit() {
    oneShot(audioHits, "audioHits", hitSounds, "hitSounds", hitSounds.size(), "playRandomHit");
}

void SoundEffects::playSkidAudio() {
    oneShot(audioSkid, "audioSkid", skidSounds, "skidSounds", skidSounds.size(), "playSkidAudio");
}

void SoundEffects::playLaunchSkidAudio() {
    // The first two skids are the burn-outs of a launch; the others are braking skids.
    oneShot(audioSkid, "audioSkid", skidSounds, "skidSounds", 2, "playLaunchSkidAudio");
}

void SoundEffects::playBlowOff() {
    oneShot(audioBlowOff, "audioBlowOff", blowOffSounds, "blowOffSounds", blowOffSounds.size(), "playBlowOff");
}

void SoundEffects::playBackFire() {
    oneShot(audioBackFire, "audioBackFire", backfireSounds, "backfireSounds", backfireSounds.size(), "playBackFire");
}

void SoundEffects::playTrafficPass() {
    oneShot(audioTrafficPass, "audioTrafficPass", trafficPassSounds, "trafficPassSounds", trafficPassSounds.size(),
            "playTrafficPass");
}

void SoundEffects::playRandomThunder() {
    oneShot(audioThunder, "audioThunder", thunderSounds, "thunderSounds", thunderSounds.size(), "playRandomThunder");
}

void SoundEffects::playRandomHornType(int type) {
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
        // oneShot() is not entered here, so onEffectAsked hears nothing of these types.
        default: break;  // cars without a horn
    }
}

void SoundEffects::stopSkidAudio() {
    AudioSource* s = sound_.need(audioSkid, "audioSkid", "stopSkidAudio");
    // A second fade must not start during the first: it would take the half-faded level as the one
    // to restore when it ends. The fadingOut flag belongs to the manager, so a scripted fade-out
    // of another source also holds this one back.
    if (s && s->isPlaying() && !sound_.fadingOut) sound_.startRoutine(sound_.fadeout(SKID_FADE_OUT, s));
}

void SoundEffects::playGUICoin() {
    if (AudioSource* s = sound_.need(audioGUICoin, "audioGUICoin", "playGUICoin")) s->play();
}

void SoundEffects::stopGUICoin() {
    if (AudioSource* s = sound_.need(audioGUICoin, "audioGUICoin", "stopGUICoin")) s->stop();
}

void SoundEffects::playGUIFuuyt() {
    if (AudioSource* s = sound_.need(audioGUIFuuyt, "audioGUIFuuyt", "playGUIFuuyt")) s->play();
}

}  // namespace dravio
