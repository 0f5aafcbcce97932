#pragma once
// AmbientSounds: the loops that come and go with the traffic and the weather: an emergency
// vehicle's siren, handed over by the traffic, a siren on the player's car, and the rain of the
// scenes with weather. The rain and the traffic's siren may be missing. Part of the SoundManager.
#include "engine/audio/audio_source.hpp"
#include "engine/core/object_ref.hpp"

namespace dravio {

class SoundManager;

class AmbientSounds {
public:
    explicit AmbientSounds(SoundManager& sound) : sound_(sound) {}

    CompRef<AudioSource> audioAmbulanceSiren;     // an emergency vehicle's siren, handed over by the traffic
    CompRef<AudioSource> audioOurAmbulanceSiren;  // a siren loop on the player's car
    CompRef<AudioSource> audioRain;               // rain loop, only in scenes with weather

    void setAudioAmbulanceSiren(AudioSource* source);
    void resetOurAmbulanceSiren();
    void stopOurAmbulanceSiren();
    void fadeInRain(float time);
    void fadeOutRain(float time);
    void stopRain();
    void startRain();

private:
    SoundManager& sound_;
};

}  // namespace dravio
