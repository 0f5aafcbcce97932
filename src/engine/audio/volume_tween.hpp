#pragma once
// Volume fades of an audio source on top of the tween library: music fading under a pause,
// the engine dying away after a crash. One fade per source: a new one takes over from the
// running one, whose completion then never runs (a fade-in started over a fade-out must not
// have the old fade's pause land after it).
#include "engine/audio/audio_source.hpp"
#include "engine/tween/tween_system.hpp"

namespace dravio::tween {

// Carries the source's volume from where it stands to `to` over `time` seconds (the library's
// default curve unless `o` says otherwise). The fade dies with the source's object.
TweenId volume(AudioSource& source, float to, float time, TweenOptions o = {});

// Stops the source's running fade, if any, without its completion.
void stopVolume(AudioSource& source);

}  // namespace dravio::tween
