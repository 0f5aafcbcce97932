#pragma once
// The music's instruments: tonal voices that render one note, and a drum kit whose sounds are
// rendered once per song and then placed on the beat.
#include <cstdint>

#include "game/audio/synth/envelope.hpp"
#include "game/audio/synth/mixing.hpp"

namespace dravio::synth {

enum class Timbre {
    SawPad,        // detuned saws, slow and wide
    SquareLead,    // pulse with slow width motion and vibrato
    SawLead,       // two saws and a sub, filter envelope
    FmKeys,        // electric piano
    FmBell,        // glassy bell
    Pluck,         // plucked string (Karplus-Strong)
    SynthBass,     // saw and sub through a resonant filter
    SubBass,       // near-sine sub with a little grit
    FmBass,        // punchy FM bass
    ReeseBass,     // two detuned saws growling against each other
    ChipPulse,     // bare narrow pulse, 8-bit style
    ChipTriangle,  // bare triangle, 8-bit style bass
    Guitar,        // overdriven saws through a speaker-like filter
    Flute,         // breathy triangle
    Brass,         // saw stab with an opening filter
    Organ,         // drawbar sines with a rotating-speaker wobble
};

struct Instrument {
    Timbre timbre = Timbre::SawPad;
    Adsr env{0.01f, 0.2f, 0.7f, 0.2f};
    float cutoffHz = 4000.0f;  // filter base, Hz
    float envMod = 0.0f;       // filter envelope depth, octaves above the base
    float filterDecay = 0.2f;  // s, filter envelope fall
    float resonance = 0.2f;    // 0..0.95
    float detune = 0.1f;       // semitones between unison voices
    float vibrato = 0.0f;      // semitones
    float vibratoHz = 5.0f;
    float drive = 1.0f;   // saturation, 1 = clean
    float level = 0.5f;   // mix level
    float pan = 0.0f;     // -1 .. 1
    float reverb = 0.2f;  // reverb send
    float delay = 0.0f;   // echo send
    bool pump = false;    // ducks under the kick
};

// One note: `hz`, held `held` seconds, velocity 0..1. Length is the envelope's (held + release).
Mono renderNote(const Instrument& ins, float hz, float held, float velocity, uint64_t seed);

struct DrumKit {
    float kickHz = 50.0f;     // body pitch, Hz
    float kickPunch = 3.0f;   // start pitch as a multiple of the body pitch
    float kickDecay = 0.45f;  // s, -60 dB
    float kickClick = 0.3f;   // beater click level
    float kickDrive = 1.5f;
    float snareHz = 185.0f;         // shell pitch, Hz
    float snareTone = 0.45f;        // shell level against the wires
    float snareDecay = 0.22f;       // s
    float snareColourHz = 3500.0f;  // wire band centre, Hz
    float hatColourHz = 9000.0f;    // Hz
    float hatDecay = 0.05f;         // s, closed
    float openDecay = 0.4f;         // s, open
    float clapDecay = 0.2f;         // s
    float tomHz = 110.0f;
    bool chip = false;  // crunchy 8-bit noise drums
};

enum class Drum { Kick, Snare, Clap, HatClosed, HatOpen, Tom, Crash, Shaker, Rim, Count };

// The kit's sounds at full velocity, indexed by Drum.
std::vector<Mono> renderKit(const DrumKit& kit, uint64_t seed);

}  // namespace dravio::synth
