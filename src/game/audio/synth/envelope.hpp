#pragma once
// Level envelopes.
namespace dravio::synth {

// Attack, decay, sustain, release; times in seconds, sustain as a level 0..1. The attack and
// release are never shorter than one millisecond, so no note starts or stops with a click.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.2f;

    // Level `t` seconds after note-on, for a note held `held` seconds (release runs after that).
    float at(float t, float held) const;
    // Seconds the note sounds in all, release included.
    float length(float held) const;
};

// Exponential decay to 1/1000 (-60 dB) in `t60` seconds, after a linear attack of `attack`.
float decayEnv(float t, float attack, float t60);

// Rises 0 -> 1 -> 0 over [0, length] with a peak at `peakAt` (0..1 of the length): pass-bys.
float bellEnv(float t, float length, float peakAt);

}  // namespace dravio::synth
