#pragma once
// Keys, scales and chords for the music: notes are counted in scale steps from the key's root, so
// a melody or a bass line can be moved to another chord or another key without leaving the key.
#include <vector>

namespace dravio::synth {

enum class Mode { Major, Minor, Dorian, Mixolydian, Phrygian, HarmonicMinor, Lydian };

struct Key {
    int rootMidi;  // MIDI note of degree 0 in the middle octave used for chords
    Mode mode;

    // MIDI note of scale step `step` (0 = root, 7 = root an octave up, negative below).
    int note(int step) const;
    // Scale step whose note is nearest `midi` (ties go down).
    int nearestStep(int midi) const;
};

// Whether scale step `step` is a tone of the chord built on `chordDegree` (root, third, fifth and
// with `seventh` also the seventh).
bool isChordTone(int step, int chordDegree, bool seventh);

// The chord on `degree` voiced near `centreMidi`, each tone moved by at most an octave so the
// voicing moves as little as possible from `previous` (empty for the first chord).
std::vector<int> voiceChord(const Key& key, int degree, bool seventh, int centreMidi, const std::vector<int>& previous);

}  // namespace dravio::synth
