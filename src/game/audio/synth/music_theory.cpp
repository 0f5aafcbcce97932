/*
 * Turns scale steps into MIDI notes and back, and picks chord voicings. Key::note adds whole
 * octaves and a semitone offset from a seven-entry table to the root; nearestStep searches its
 * results for the closest step, and voiceChord stacks every second step and compares the
 * candidates by their notes. Steps may be negative, so octave and degree go through floorDiv and
 * mod.
 */
#include "game/audio/synth/music_theory.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace dravio::synth {

namespace {
const int* steps(Mode m) {
    static const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};
    static const int DORIAN[7] = {0, 2, 3, 5, 7, 9, 10};
    static const int MIXOLYDIAN[7] = {0, 2, 4, 5, 7, 9, 10};
    static const int PHRYGIAN[7] = {0, 1, 3, 5, 7, 8, 10};
    static const int HARMONIC_MINOR[7] = {0, 2, 3, 5, 7, 8, 11};
    static const int LYDIAN[7] = {0, 2, 4, 6, 7, 9, 11};
    switch (m) {
        case Mode::Major: return MAJOR;
        case Mode::Minor: return MINOR;
        case Mode::Dorian: return DORIAN;
        case Mode::Mixolydian: return MIXOLYDIAN;
        case Mode::Phrygian: return PHRYGIAN;
        case Mode::HarmonicMinor: return HARMONIC_MINOR;
        case Mode::Lydian: return LYDIAN;
    }
    return MAJOR;
}

// Rounds down where plain division goes toward zero: step -1 gives octave -1 and, through mod,
// degree 6, so in D major (root 62) note(-1) is 62 - 12 + 11 = 61.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int mod(int a, int b) { return ((a % b) + b) % b; }
}  // namespace

int Key::note(int step) const { return rootMidi + 12 * floorDiv(step, 7) + steps(mode)[mod(step, 7)]; }

int Key::nearestStep(int midi) const {
    // Only a starting point, since the division truncates and scale steps are uneven; the loop
    // checks three steps either side, and its strict comparison is what settles ties downward.
    int guess = (midi - rootMidi) * 7 / 12;
    int best = guess, bestDist = INT_MAX;
    for (int s = guess - 3; s <= guess + 3; ++s) {
        int d = std::abs(note(s) - midi);
        if (d < bestDist) {
            bestDist = d;
            best = s;
        }
    }
    return best;
}

bool isChordTone(int step, int chordDegree, bool seventh) {
    int rel = mod(step - chordDegree, 7);
    return rel == 0 || rel == 2 || rel == 4 || (seventh && rel == 6);
}

std::vector<int> voiceChord(const Key& key, int degree, bool seventh, int centreMidi,
                            const std::vector<int>& previous) {
    const int count = seventh ? 4 : 3;
    std::vector<int> best;
    int bestCost = INT_MAX;
    // Every inversion, placed in the octaves around the centre; keep the one nearest the last
    // chord (or the centre for the first one).
    for (int inversion = 0; inversion < count; ++inversion) {
        for (int shift = -2; shift <= 2; ++shift) {
            std::vector<int> v;
            for (int i = 0; i < count; ++i) {
                int tone = (inversion + i) % count;
                // Tones that wrap round go up seven steps: a triad in inversion 1 is degree + 2, +
                // 4, + 7.
                int s = degree + 2 * tone + (inversion + i >= count ? 7 : 0) + 7 * shift;
                v.push_back(key.note(s));
            }
            int lowest = v.front();
            if (lowest < centreMidi - 9 || lowest > centreMidi + 3) continue;
            int cost = 0;
            // Notes are compared by position, so a triad after a seventh chord is judged by the
            // centre instead.
            if (previous.size() == v.size()) {
                for (size_t i = 0; i < v.size(); ++i) cost += std::abs(v[i] - previous[i]);
            } else {
                int mid = (v.front() + v.back()) / 2;
                cost = std::abs(mid - centreMidi) * 2;
            }
            if (cost < bestCost) {
                bestCost = cost;
                best = v;
            }
        }
    }
    // Reached when no octave shift brings the lowest note into range; the chord then stays in root
    // position.
    if (best.empty()) {
        for (int i = 0; i < count; ++i) best.push_back(key.note(degree + 2 * i));
    }
    return best;
}

}  // namespace dravio::synth
