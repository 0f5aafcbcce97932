#pragma once
// A piece of music as data: key, tempo, instruments and sections written as step patterns, from
// which the renderer plays a seamless stereo loop.
//
// Patterns are strings of sixteenth-note steps, 16 to the bar, repeated over the section's bars
// (a 32-step pattern spans two bars). Characters:
//   drums and chord stabs:  'X' accent, 'x' hit, 'o' soft, '-' hold the last chord, '.' rest
//   bass:   '1' root, '3' third, '5' fifth, '7' seventh, 'o' root an octave up, 'l' fifth below,
//           'a' a step below the next chord's root (approach), '-' hold, '.' rest
//   arp:    '0'..'7' chord tones counted upwards from the lowest (4 = root an octave up), '-' hold
#include <string>
#include <vector>

#include "game/audio/synth/instruments.hpp"
#include "game/audio/synth/music_theory.hpp"

namespace dravio::synth {

struct Section {
    int bars = 8;
    std::vector<int> chords;  // chord roots as scale degrees, `chordsPerBar` to a bar, cycled
    int chordsPerBar = 1;
    std::string kick, snare, clap, hat, openHat, perc;  // perc: shaker, or rim with percRim
    std::string fill;                                   // snare pattern for the section's last bar (empty: none)
    std::string bass, pad, keys, arp;
    bool melody = false;
    int melodyShift = 0;         // scale steps added to the melody's range for this section
    float melodyDensity = 0.5f;  // 0 sparse .. 1 busy
    bool crash = true;           // cymbal where the section's beat starts
    int dropBars = 0;            // bars at the start with no kick, snare or clap (intro, breakdown)
};

struct Song {
    std::string name;  // seeds the song's generators
    float bpm = 120.0f;
    Key key{57, Mode::Minor};
    bool sevenths = false;  // chords with sevenths (jazzier)
    float swing = 0.0f;     // 0 straight .. 0.33 hard shuffle (delay of off sixteenths)
    int bassCentre = 40;    // MIDI, around where the bass sits
    int padCentre = 60;     // MIDI, chord voicing centre
    int arpCentre = 67;
    int melodyLow = 67, melodyHigh = 84;  // MIDI range of the tune
    float melodyLegato = 0.9f;            // fraction of the gap to the next note that a note is held
    float syncopation = 0.3f;             // how often the tune lands off the beat
    bool percRim = false;                 // perc lane plays the rim instead of the shaker
    bool powerChords = false;             // the pad lane plays root, fifth and octave (guitar riffs)
    Instrument bass, pad, keys, arp, lead;
    DrumKit kit;
    float drums = 1.0f;  // drum bus level
    float reverbRoom = 0.6f, reverbDamp = 0.5f, reverbLevel = 0.35f;
    float delayBeats = 0.75f, delayFeedback = 0.35f;
    float pumpDepth = 0.0f;         // how far the pumping layers duck under the kick, 0..1
    float masterDrive = 1.2f;       // bus saturation
    std::vector<Section> sections;  // played in order, then the loop starts again
};

// Renders the whole song as a loop: the end runs seamlessly into the beginning.
Stereo renderSong(const Song& song);

// Length of one pass of the song in seconds.
double songSeconds(const Song& song);

}  // namespace dravio::synth
