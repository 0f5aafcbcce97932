// The game's music: the menu track and seven in-run tracks, each with its own tempo, key,
// instruments and feel, all composed here as data and played by the song renderer.
#include <algorithm>

#include "game/audio/synth/recipes.hpp"
#include "game/audio/synth/song.hpp"

namespace dravio::synth {

namespace {

// Drum and bass figures used by several songs (16 steps, one bar).
const char* const FOUR_FLOOR = "x...x...x...x...";
// Marks steps 4 and 12 counted from 0, the second and fourth beats of the bar.
const char* const BACKBEAT = "....x.......x...";
const char* const EIGHTHS = "x.x.x.x.x.x.x.x.";
// Fills all 16 steps, with x on the even ones and o on the odd ones, so a part using it keeps two
// kinds of hit apart.
const char* const SIXTEENTHS = "xoxoxoxoxoxoxoxo";
// Marks steps 2, 6, 10 and 14, each halfway between two FOUR_FLOOR hits, so the two figures never
// share a step.
const char* const OFFBEAT_OPEN = "..x...x...x...x.";

// Sets only these four fields; the others keep the defaults of Instrument. Because the result
// replaces the whole instrument, a song has to call this before it adjusts cutoff, reverb and the
// like, or those settings would be lost.
Instrument voice(Timbre t, float level, float pan, Adsr env) {
    Instrument s;
    s.timbre = t;
    s.level = level;
    s.pan = pan;
    s.env = env;
    return s;
}

// Menu: an easy, warm electric-piano groove to browse the garage to.
Song menuSong() {
    Song s;
    s.name = "menu: harbour lights";
    s.bpm = 100.0f;
    // The first number is the MIDI root. Steps 0 to 6 from 62 give D, E, F sharp, G, A, B and C
    // sharp, and step 7 is 74, the next D.
    s.key = {62, Mode::Major};  // D major
    s.sevenths = true;
    s.swing = 0.12f;
    s.bassCentre = 40;
    s.padCentre = 60;
    s.melodyLow = 69, s.melodyHigh = 86;
    s.melodyLegato = 0.85f;
    s.syncopation = 0.45f;
    s.percRim = true;

    s.bass = voice(Timbre::FmBass, 0.55f, 0.0f, {0.004f, 0.25f, 0.6f, 0.08f});
    s.bass.cutoffHz = 900.0f;
    s.bass.reverb = 0.03f;
    s.pad = voice(Timbre::SawPad, 0.16f, 0.0f, {0.6f, 0.5f, 0.8f, 0.9f});
    s.pad.cutoffHz = 1400.0f;
    s.pad.detune = 0.18f;
    s.pad.reverb = 0.5f;
    s.keys = voice(Timbre::FmKeys, 0.32f, 0.1f, {0.003f, 1.2f, 0.35f, 0.3f});
    s.keys.reverb = 0.35f;
    s.keys.delay = 0.15f;
    s.lead = voice(Timbre::FmBell, 0.24f, -0.15f, {0.004f, 0.6f, 0.4f, 0.5f});
    s.lead.reverb = 0.45f;
    s.lead.delay = 0.35f;

    s.kit.kickHz = 52.0f;
    s.kit.kickDecay = 0.35f;
    s.kit.snareDecay = 0.16f;
    s.kit.hatDecay = 0.035f;
    s.drums = 0.75f;
    s.reverbRoom = 0.7f;
    s.reverbLevel = 0.45f;
    // Three quarters of a beat is three of the 16 steps in a bar. At 100 bpm a beat lasts 0.6 s,
    // so this comes to 0.45 s, and it would follow a change of tempo.
    s.delayBeats = 0.75f;
    s.delayFeedback = 0.4f;

    Section a;
    a.bars = 8;
    // Degrees count from 0, so each number is one below its Roman numeral: 5 is vi. In D major the
    // roots are D, B, G and A.
    a.chords = {0, 5, 3, 4};  // I vi IV V
    a.kick = "x.....x...x.....";
    a.snare = BACKBEAT;
    a.hat = "x.xox.xox.xox.xo";
    a.perc = "......x.......x.";
    // The digits at steps 0 and 6 fall together with the first two kicks; the third kick, at step
    // 10, has no bass digit of its own.
    a.bass = "1.....1.5...3.5.";
    a.pad = "x---------------";
    a.keys = "..x-..x-..x-.x--";
    a.melody = true;
    a.melodyDensity = 0.35f;
    // Keeps the two BACKBEAT hits at steps 4 and 12 and adds two o marks on the last two steps,
    // leading into the next bar.
    a.fill = "....x.......x.oo";
    // The copy is taken once the first section is complete, so b starts with its drums, pad and
    // fill and lists only what differs. A setting added to a below this line would not reach b.
    Section b = a;
    // With sevenths on, these stack up as E minor 7, A7, D major 7 and B minor 7, all from notes
    // of the key.
    b.chords = {1, 4, 0, 5};  // ii V I vi
    b.keys = "x--..x--..x-.x--";
    b.bass = "1...o.1...5.l...";
    b.melodyShift = 2;
    b.melodyDensity = 0.5f;
    s.sections = {a, b};
    return s;
}

// 1: night-time synth drive, four on the floor, pumping pads and a singing saw lead.
Song nightDrive() {
    Song s;
    s.name = "run 1: neon overpass";
    // At 128 bpm a bar of four beats lasts 1.875 s, so eight bars take 15 s and the three sections
    // together 45 s.
    s.bpm = 128.0f;
    s.key = {57, Mode::Minor};  // A minor
    s.bassCentre = 38;
    s.padCentre = 60;
    s.arpCentre = 69;
    s.melodyLow = 69, s.melodyHigh = 88;
    s.syncopation = 0.3f;

    s.bass = voice(Timbre::SynthBass, 0.5f, 0.0f, {0.003f, 0.12f, 0.5f, 0.05f});
    s.bass.cutoffHz = 280.0f;
    s.bass.envMod = 2.5f;
    s.bass.filterDecay = 0.09f;
    s.bass.resonance = 0.45f;
    // Bass and pad both carry the pump flag while arpeggio and lead do not; pumpDepth further down
    // is set once for the song, not per instrument.
    s.bass.pump = true;
    s.bass.reverb = 0.0f;
    s.pad = voice(Timbre::SawPad, 0.2f, 0.0f, {0.25f, 0.4f, 0.8f, 0.5f});
    s.pad.cutoffHz = 2200.0f;
    s.pad.detune = 0.25f;
    s.pad.pump = true;
    s.pad.reverb = 0.4f;
    s.arp = voice(Timbre::Pluck, 0.5f, 0.25f, {0.002f, 0.3f, 0.5f, 0.1f});
    s.arp.cutoffHz = 5000.0f;
    s.arp.delay = 0.35f;
    s.arp.reverb = 0.2f;
    s.lead = voice(Timbre::SawLead, 0.28f, -0.1f, {0.01f, 0.3f, 0.7f, 0.25f});
    s.lead.cutoffHz = 1800.0f;
    s.lead.envMod = 1.5f;
    s.lead.filterDecay = 0.25f;
    s.lead.detune = 0.12f;
    s.lead.vibrato = 0.18f;
    s.lead.vibratoHz = 5.5f;
    s.lead.delay = 0.3f;
    s.lead.reverb = 0.3f;

    s.kit.kickHz = 48.0f;
    s.kit.kickDecay = 0.42f;
    s.kit.kickDrive = 2.0f;
    s.kit.clapDecay = 0.22f;
    s.pumpDepth = 0.6f;
    s.delayBeats = 0.75f;
    s.reverbLevel = 0.35f;

    Section a;
    a.bars = 8;
    // Roots A, F, C and G. The triads on 5, 2 and 6 are major although the key is minor, because
    // they are built from the same seven notes.
    a.chords = {0, 5, 2, 6};  // i VI III VII
    a.kick = FOUR_FLOOR;
    a.clap = BACKBEAT;
    a.hat = SIXTEENTHS;
    a.openHat = OFFBEAT_OPEN;
    // The 1 marks share their steps with the kick and the o marks share theirs with the open hat,
    // so a change to FOUR_FLOOR or OFFBEAT_OPEN also changes how the bass locks in.
    a.bass = "1.o.1.o.1.o.1.o.";
    a.pad = "x---------------";
    // A four-step cell played four times. The 16 characters fill the bar exactly, so the cell
    // starts again on each beat.
    a.arp = "0124012401240124";
    a.fill = "....x.......xxxx";
    a.dropBars = 4;  // pads and arpeggio first, then the beat
    Section b = a;
    // Clears the value copied from a; without this line b would hold back its opening bars as
    // well.
    b.dropBars = 0;
    b.arp = "";
    b.melody = true;
    b.melodyDensity = 0.5f;
    // Copied from a, not b, so dropBars is 4 again here and the melody has to be switched on anew.
    Section c = a;
    // The v chord is minor: degree 4 gives 64, 67 and 71, that is E, G and B, as the Minor table
    // puts step 6 at 10 semitones. HarmonicMinor has 11 there and would make it E major.
    c.chords = {3, 4, 0, 0};  // iv v i i
    // The cell of section a read backwards, 4210 for 0124, so the figure falls where it used to
    // rise.
    c.arp = "4210421042104210";
    c.melody = true;
    c.melodyShift = 2;
    c.melodyDensity = 0.6f;
    s.sections = {a, b, c};
    return s;
}

// 2: a hard-rocking highway anthem: distorted power chords, driving bass, big drums.
Song redline() {
    Song s;
    s.name = "run 2: redline riff";
    // At 150 bpm a beat lasts 0.4 s and each of the 16 steps 0.1 s, which helps when judging the
    // short envelope times below.
    s.bpm = 150.0f;
    s.key = {52, Mode::Minor};  // E minor
    s.bassCentre = 40;
    s.padCentre = 55;
    s.melodyLow = 64, s.melodyHigh = 83;
    s.melodyLegato = 0.95f;
    s.syncopation = 0.35f;
    s.powerChords = true;

    s.bass = voice(Timbre::FmBass, 0.5f, 0.0f, {0.003f, 0.15f, 0.7f, 0.04f});
    s.bass.cutoffHz = 1200.0f;
    s.bass.drive = 1.5f;
    s.bass.reverb = 0.0f;
    // The pad slot holds the rhythm guitar here. Its first envelope value is 0.004, against 0.25
    // for the pad of the first run track, so the broken-up riff in the pad pattern can speak at
    // once.
    s.pad = voice(Timbre::Guitar, 0.26f, 0.0f, {0.004f, 0.3f, 0.8f, 0.06f});
    s.pad.cutoffHz = 3500.0f;
    s.pad.detune = 0.08f;
    s.pad.drive = 2.2f;
    s.pad.reverb = 0.12f;
    s.lead = voice(Timbre::Guitar, 0.2f, 0.2f, {0.005f, 0.4f, 0.8f, 0.15f});
    s.lead.cutoffHz = 4500.0f;
    s.lead.drive = 2.8f;
    s.lead.vibrato = 0.25f;
    s.lead.vibratoHz = 6.0f;
    s.lead.detune = 0.05f;
    s.lead.delay = 0.2f;
    s.lead.reverb = 0.25f;

    s.kit.kickHz = 58.0f;
    s.kit.kickPunch = 2.5f;
    s.kit.kickDecay = 0.3f;
    s.kit.kickClick = 0.6f;
    s.kit.snareHz = 200.0f;
    s.kit.snareTone = 0.6f;
    s.kit.snareDecay = 0.25f;
    s.kit.hatColourHz = 7500.0f;
    s.kit.tomHz = 95.0f;
    s.reverbRoom = 0.45f;
    s.reverbLevel = 0.3f;
    s.delayBeats = 0.5f;
    s.delayFeedback = 0.25f;
    s.masterDrive = 1.5f;

    Section a;
    a.bars = 8;
    a.chords = {0, 5, 6, 0};  // i VI VII i
    a.kick = "x.....x.x.......";
    a.snare = BACKBEAT;
    a.hat = EIGHTHS;
    a.bass = "1.1.1.1.1.1.1.1.";
    // Six strokes at steps 0, 4, 7, 8, 12 and 14. Those at 0 and 8 coincide with the kick, while
    // the one at 7 pushes into the third beat.
    a.pad = "x--.x-.xx--.x-x.";
    a.fill = "....x...x.x.xxxx";
    a.dropBars = 2;  // the riff alone, then the band crashes in
    Section b = a;
    b.dropBars = 0;
    b.melody = true;
    b.melodyDensity = 0.55f;
    // Starts again from a, so it also takes over dropBars = 2, which b had cleared.
    Section c = a;
    // Roots A, C, D and D: the phrase ends on two VII chords in place of the return to E that
    // closes section a.
    c.chords = {3, 5, 6, 6};  // iv VI VII VII
    c.kick = "x.x...x.x.x...x.";
    c.openHat = "x...x...x...x...";
    c.hat = "";
    // Two long chords, at steps 0 and 8, replace the riff, which leaves this section more open
    // under the busier kick.
    c.pad = "x-------x-------";
    c.melody = true;
    c.melodyShift = 3;
    c.melodyDensity = 0.45f;
    s.sections = {a, b, c};
    return s;
}

// 3: laid-back funk in a low-rider swing: syncopated bass, keys stabs, rim clicks.
Song slowCruise() {
    Song s;
    s.name = "run 3: low-rider funk";
    s.bpm = 96.0f;
    // Dorian has its sixth step at 9 semitones where Minor has 8. That gives the chord on degree 3
    // the notes B flat, D, F and A flat, a dominant seventh; in Minor the D would be D flat and
    // the chord a minor seventh.
    s.key = {53, Mode::Dorian};  // F dorian
    s.sevenths = true;
    // Only this song and the menu set swing, and this one sets it higher, 0.22 against 0.12.
    s.swing = 0.22f;
    s.bassCentre = 41;
    s.padCentre = 62;
    s.melodyLow = 65, s.melodyHigh = 82;
    s.melodyLegato = 0.7f;
    s.syncopation = 0.7f;
    s.percRim = true;

    s.bass = voice(Timbre::FmBass, 0.6f, 0.0f, {0.002f, 0.12f, 0.45f, 0.05f});
    s.bass.cutoffHz = 1500.0f;
    s.bass.reverb = 0.0f;
    s.keys = voice(Timbre::FmKeys, 0.3f, -0.2f, {0.002f, 0.4f, 0.3f, 0.12f});
    s.keys.reverb = 0.25f;
    s.pad = voice(Timbre::Organ, 0.1f, 0.2f, {0.05f, 0.3f, 0.8f, 0.3f});
    s.pad.reverb = 0.3f;
    s.lead = voice(Timbre::SquareLead, 0.2f, 0.1f, {0.01f, 0.2f, 0.6f, 0.15f});
    s.lead.cutoffHz = 2200.0f;
    s.lead.envMod = 1.0f;
    s.lead.vibrato = 0.12f;
    s.lead.delay = 0.2f;
    s.lead.reverb = 0.25f;

    s.kit.kickHz = 55.0f;
    s.kit.kickDecay = 0.3f;
    s.kit.snareHz = 210.0f;
    s.kit.snareDecay = 0.18f;
    s.kit.hatDecay = 0.03f;
    s.reverbRoom = 0.5f;
    s.reverbLevel = 0.3f;
    s.delayBeats = 0.5f;

    Section a;
    a.bars = 8;
    a.chords = {0, 0, 3, 3};  // i7 i7 IV7 IV7
    // Hits at 0, 3, 6, 10 and 13, so the gaps run 3, 3, 4, 3 and back round in 3. Only the first
    // lands on a beat.
    a.kick = "x..x..x...x..x..";
    // BACKBEAT with an o mark added at steps 7 and 15, just ahead of the third beat and of the
    // next bar.
    a.snare = "....x..o....x..o";
    a.hat = SIXTEENTHS;
    a.perc = "..x....x..x.....";
    a.bass = "1..1..o.-.5.7.o.";
    a.keys = ".x..x-..x.x..x..";
    a.pad = "x---------------";
    a.melody = true;
    a.melodyDensity = 0.45f;
    a.fill = "....x..o.oo.x.oo";
    Section b = a;
    // In F dorian these are G minor 7, C minor 7, F minor 7 and E flat major 7.
    b.chords = {1, 4, 0, 6};  // ii7 v7 i7 VII
    b.bass = "1.....1.o..5.3..";
    b.melodyShift = 2;
    b.melodyDensity = 0.55f;
    s.sections = {a, b};
    return s;
}

// 4: fast breakbeat with a growling bass and glassy bells floating above it.
Song velocity() {
    Song s;
    s.name = "run 4: tunnel velocity";
    // At 172 bpm a step lasts about 0.087 s and a bar about 1.4 s, so eight bars pass in roughly
    // 11 s.
    s.bpm = 172.0f;
    s.key = {55, Mode::Minor};  // G minor
    s.bassCentre = 36;
    s.padCentre = 62;
    s.arpCentre = 74;
    s.melodyLow = 74, s.melodyHigh = 91;
    s.melodyLegato = 1.0f;
    s.syncopation = 0.5f;

    s.bass = voice(Timbre::ReeseBass, 0.3f, 0.0f, {0.01f, 0.3f, 0.85f, 0.1f});
    s.bass.cutoffHz = 650.0f;
    s.bass.detune = 0.22f;
    s.bass.drive = 1.6f;
    s.bass.reverb = 0.0f;
    s.bass.pump = true;
    s.pad = voice(Timbre::SawPad, 0.16f, 0.0f, {0.8f, 0.5f, 0.8f, 1.0f});
    s.pad.cutoffHz = 1800.0f;
    s.pad.detune = 0.3f;
    s.pad.reverb = 0.6f;
    s.arp = voice(Timbre::FmBell, 0.16f, 0.3f, {0.002f, 0.25f, 0.3f, 0.2f});
    s.arp.delay = 0.4f;
    s.arp.reverb = 0.4f;
    s.lead = voice(Timbre::FmBell, 0.24f, -0.2f, {0.003f, 0.8f, 0.3f, 0.6f});
    s.lead.delay = 0.35f;
    s.lead.reverb = 0.5f;

    s.kit.kickHz = 50.0f;
    s.kit.kickDecay = 0.35f;
    s.kit.kickClick = 0.5f;
    s.kit.snareHz = 230.0f;
    s.kit.snareDecay = 0.2f;
    s.kit.snareColourHz = 4500.0f;
    s.kit.hatDecay = 0.03f;
    s.pumpDepth = 0.35f;
    s.reverbRoom = 0.8f;
    s.reverbLevel = 0.4f;
    s.delayBeats = 0.75f;
    s.delayFeedback = 0.45f;

    Section a;
    a.bars = 8;
    a.chords = {0, 5, 3, 4};  // i VI iv v
    // Kick and snare are written over 32 steps, two bars: the second bar adds a kick on its step 2
    // and a closing o on the snare. Edit the two strings together and keep both at 32 characters,
    // or the break loses its alignment.
    a.kick = "x.........x.....x.x.......x.....";
    a.snare = "....x.......x.......x.......x..o";
    a.hat = "x.xxx.x.x.xxx.x.";
    a.perc = "..x...x...x...x.";
    a.bass = "1-------5---3---";
    a.pad = "x---------------";
    // Uses every second step, which at this tempo is a note about every 0.17 s. The second half
    // climbs to 6 where the first turns back to 2.
    a.arp = "0.2.4.2.0.2.4.6.";
    a.fill = "....x..x.x..x.xx";
    Section b = a;
    b.melody = true;
    b.melodyDensity = 0.3f;
    // Copied from b, not a, so the melody is already on; the copy has to stay below the line that
    // enables it.
    Section c = b;
    // Roots E flat, F, G and G, so the section climbs to the tonic and stays there for two chords.
    c.chords = {5, 6, 0, 0};  // VI VII i i
    c.arp = "";
    c.dropBars = 4;  // breakdown: bells over the pad, then the break returns
    c.melodyShift = 2;
    c.melodyDensity = 0.45f;
    s.sections = {a, b, c};
    return s;
}

// 5: sunny disco-house: off-beat bass, brass stabs, open hats and a bright square lead.
Song discoLights() {
    Song s;
    s.name = "run 5: mirrorball boulevard";
    s.bpm = 122.0f;
    // Root 58 gives B flat, C, D, E flat, F, G and A. With sevenths on, section a then runs B flat
    // major 7, G minor 7, C minor 7, F7.
    s.key = {58, Mode::Major};  // B flat major
    s.sevenths = true;
    s.bassCentre = 41;
    s.padCentre = 63;
    s.melodyLow = 70, s.melodyHigh = 89;
    s.melodyLegato = 0.75f;
    s.syncopation = 0.55f;

    s.bass = voice(Timbre::SynthBass, 0.5f, 0.0f, {0.003f, 0.1f, 0.6f, 0.05f});
    s.bass.cutoffHz = 450.0f;
    s.bass.envMod = 2.0f;
    s.bass.filterDecay = 0.12f;
    s.bass.resonance = 0.3f;
    s.bass.pump = true;
    s.keys = voice(Timbre::Brass, 0.4f, 0.0f, {0.01f, 0.15f, 0.5f, 0.1f});
    s.keys.cutoffHz = 900.0f;
    s.keys.envMod = 2.0f;
    s.keys.detune = 0.12f;
    s.keys.reverb = 0.3f;
    s.pad = voice(Timbre::Organ, 0.1f, 0.0f, {0.1f, 0.3f, 0.8f, 0.3f});
    s.pad.pump = true;
    s.pad.reverb = 0.3f;
    s.lead = voice(Timbre::SquareLead, 0.22f, 0.15f, {0.005f, 0.2f, 0.7f, 0.12f});
    s.lead.cutoffHz = 3500.0f;
    s.lead.envMod = 1.0f;
    s.lead.vibrato = 0.1f;
    s.lead.delay = 0.25f;
    s.lead.reverb = 0.3f;

    s.kit.kickHz = 50.0f;
    s.kit.kickDecay = 0.38f;
    s.kit.clapDecay = 0.25f;
    s.kit.openDecay = 0.3f;
    s.pumpDepth = 0.45f;
    s.delayBeats = 0.75f;
    s.reverbLevel = 0.3f;

    Section a;
    a.bars = 8;
    a.chords = {0, 5, 1, 4};  // I vi ii V
    a.kick = FOUR_FLOOR;
    a.clap = BACKBEAT;
    a.hat = "x.x.x.x.x.x.x.x.";
    a.openHat = OFFBEAT_OPEN;
    a.perc = SIXTEENTHS;
    // Its four marks sit on the same steps as OFFBEAT_OPEN, so the bass answers the kick and never
    // doubles it.
    a.bass = "..1...1...o...1.";
    a.pad = "x---------------";
    // The half-bar cell ..x..x.. played twice, which puts the stabs at steps 2, 5, 10 and 13, none
    // of them on a beat.
    a.keys = "..x..x....x..x..";
    a.melody = true;
    a.melodyDensity = 0.5f;
    a.fill = "....x.......x.xx";
    Section b = a;
    b.chords = {3, 4, 2, 5};  // IV V iii vi
    // Here the 1 marks move to steps 0 and 8, on top of the kick, which sets this section apart
    // from the off-beat bass of a.
    b.bass = "1.o..1o.1.o..1o.";
    b.keys = "x..x..x...x..x..";
    b.melodyShift = 2;
    b.melodyDensity = 0.6f;
    s.sections = {a, b};
    return s;
}

// 6: an 8-bit arcade romp: bare pulse lead, triangle bass, crunchy noise drums, fast arps.
Song pixelHighway() {
    Song s;
    s.name = "run 6: pixel highway";
    s.bpm = 140.0f;
    s.key = {60, Mode::Major};  // C major
    s.bassCentre = 43;
    s.padCentre = 60;
    s.arpCentre = 67;
    s.melodyLow = 72, s.melodyHigh = 91;
    s.melodyLegato = 0.8f;
    s.syncopation = 0.25f;

    s.bass = voice(Timbre::ChipTriangle, 0.45f, 0.0f, {0.002f, 0.05f, 0.9f, 0.02f});
    s.bass.reverb = 0.0f;
    // With no pad or keys part written in any section, the chords are spelled out by this arpeggio
    // above the bass. The low level keeps it behind the lead, which uses the same timbre at 0.18.
    s.arp = voice(Timbre::ChipPulse, 0.1f, 0.3f, {0.002f, 0.06f, 0.6f, 0.02f});
    s.arp.reverb = 0.1f;
    s.arp.delay = 0.2f;
    s.lead = voice(Timbre::ChipPulse, 0.18f, -0.1f, {0.003f, 0.1f, 0.8f, 0.05f});
    s.lead.vibrato = 0.25f;
    s.lead.vibratoHz = 6.5f;
    s.lead.reverb = 0.15f;
    s.lead.delay = 0.15f;

    // The only song that sets this flag; the other kits leave it at its default.
    s.kit.chip = true;
    s.kit.kickHz = 60.0f;
    s.kit.kickPunch = 4.0f;
    s.kit.kickDecay = 0.2f;
    s.kit.kickClick = 0.0f;
    s.kit.snareTone = 0.3f;
    s.kit.snareDecay = 0.14f;
    s.kit.hatDecay = 0.025f;
    s.reverbRoom = 0.3f;
    s.reverbLevel = 0.2f;
    s.delayBeats = 0.5f;
    s.delayFeedback = 0.3f;

    Section a;
    a.bars = 8;
    // Roots C, G, A and F.
    a.chords = {0, 4, 5, 3};  // I V vi IV
    a.kick = "x.......x.x.....";
    a.snare = BACKBEAT;
    a.hat = EIGHTHS;
    a.bass = "1.1.5.5.o.o.5.5.";
    a.arp = "0246024602460246";
    a.melody = true;
    a.melodyDensity = 0.6f;
    a.fill = "....x...x.x.xxxx";
    Section b = a;
    b.chords = {3, 4, 2, 5};  // IV V iii vi
    // 0246 turned round, so the arpeggio falls through the same four numbers.
    b.arp = "6420642064206420";
    b.melodyShift = 2;
    b.melodyDensity = 0.7f;
    // Taken from a, so the rising arpeggio and the 0.6 melody density come back after b.
    Section c = a;
    c.chords = {5, 3, 0, 4};  // vi IV I V
    c.kick = FOUR_FLOOR;
    c.hat = SIXTEENTHS;
    c.melodyShift = -1;
    s.sections = {a, b, c};
    return s;
}

// 7: dark half-time electro: a deep sub, slow swelling pads and a lonely bell tune in a
// phrygian key.
Song midnightRun() {
    Song s;
    s.name = "run 7: midnight tollway";
    s.bpm = 108.0f;
    // Phrygian puts step 1 a single semitone above the root, 62 over 61. The triad there is D, F
    // sharp and A, the flat second chord that gives the track its dark colour.
    s.key = {61, Mode::Phrygian};  // C sharp phrygian
    s.bassCentre = 37;
    s.padCentre = 61;
    s.arpCentre = 73;
    s.melodyLow = 68, s.melodyHigh = 85;
    s.melodyLegato = 1.0f;
    s.syncopation = 0.35f;

    s.bass = voice(Timbre::SubBass, 0.32f, 0.0f, {0.01f, 0.3f, 0.9f, 0.15f});
    s.bass.drive = 1.8f;
    s.bass.reverb = 0.0f;
    s.pad = voice(Timbre::SawPad, 0.2f, 0.0f, {1.2f, 0.5f, 0.85f, 1.5f});
    s.pad.cutoffHz = 900.0f;
    s.pad.detune = 0.2f;
    s.pad.reverb = 0.7f;
    s.arp = voice(Timbre::Pluck, 0.35f, -0.3f, {0.002f, 0.4f, 0.4f, 0.3f});
    s.arp.cutoffHz = 3000.0f;
    s.arp.delay = 0.5f;
    s.arp.reverb = 0.4f;
    s.lead = voice(Timbre::Flute, 0.4f, 0.15f, {0.04f, 0.3f, 0.8f, 0.4f});
    s.lead.cutoffHz = 5000.0f;
    s.lead.vibrato = 0.2f;
    s.lead.vibratoHz = 4.5f;
    s.lead.delay = 0.4f;
    s.lead.reverb = 0.55f;

    s.kit.kickHz = 45.0f;
    s.kit.kickDecay = 0.6f;
    s.kit.kickDrive = 2.2f;
    s.kit.snareHz = 170.0f;
    s.kit.snareDecay = 0.35f;
    s.kit.snareColourHz = 2500.0f;
    s.kit.hatDecay = 0.04f;
    s.kit.openDecay = 0.5f;
    s.reverbRoom = 0.9f;
    s.reverbDamp = 0.6f;
    s.reverbLevel = 0.5f;
    // One and a half beats at 108 bpm is about 0.83 s.
    s.delayBeats = 1.5f;
    s.delayFeedback = 0.5f;

    Section a;
    a.bars = 8;
    // Degree 6 has its root at 71 and takes 74 and 78 above it, B, D and F sharp, so this chord is
    // minor.
    a.chords = {0, 1, 0, 6};  // i bII i bVII
    a.kick = "x.......x.x.....";
    // A single hit on step 8, the third beat, where BACKBEAT would have two; this is what makes
    // the bar feel half as fast.
    a.snare = "........x.......";
    a.hat = "x.xox.xox.xox.xo";
    a.openHat = "..............x.";
    a.bass = "1-------1---a---";
    a.pad = "x---------------";
    a.arp = "0...2...4...2...";
    a.fill = "........x...x.xo";
    a.dropBars = 4;
    Section b = a;
    b.dropBars = 0;
    b.melody = true;
    b.melodyDensity = 0.35f;
    // Eight notes to the bar where section a has four, so the figure thickens as the melody
    // enters.
    b.arp = "0.2.4.2.0.2.4.6.";
    s.sections = {a, b};
    return s;
}

}  // namespace

// Builds the chosen song's data and renders it on each call, with nothing kept between calls, so a
// caller that needs the track again should hold on to the result.
Stereo musicTrack(int track) {
    // A negative index is clamped to 0 and plays the menu song; one past the end is clamped to
    // MUSIC_TRACKS. The last run track is reached through default, so a further track needs its
    // own case as well as a larger MUSIC_TRACKS.
    switch (std::clamp(track, 0, MUSIC_TRACKS)) {
        case 0: return renderSong(menuSong());
        case 1: return renderSong(nightDrive());
        case 2: return renderSong(redline());
        case 3: return renderSong(slowCruise());
        case 4: return renderSong(velocity());
        case 5: return renderSong(discoLights());
        case 6: return renderSong(pixelHighway());
        default: return renderSong(midnightRun());
    }
}

}  // namespace dravio::synth
