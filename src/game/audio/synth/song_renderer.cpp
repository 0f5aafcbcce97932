// Plays a Song into a stereo loop: drums, bass, chords, arpeggio and a tune composed from the
// song's seed. Everything is rendered a few seconds past the loop's end and that overhang (notes
// still ringing, echoes, reverb) is folded back onto the start, so the loop sounds exactly as if
// it had been playing round and round already.
#include <algorithm>
#include <cmath>

#include "game/audio/synth/delay_line.hpp"
#include "game/audio/synth/distortion.hpp"
#include "game/audio/synth/dsp_constants.hpp"
#include "game/audio/synth/reverb.hpp"
#include "game/audio/synth/song.hpp"
#include "game/audio/synth/synth_rng.hpp"

namespace dravio::synth {

namespace {

// A step is a sixteenth note, so a bar is four beats; songSeconds counts on the same four beats.
constexpr int STEPS_PER_BAR = 16;
constexpr double TAIL_SECONDS = 4.0;     // s rendered past the loop for ringing and reverb
constexpr float PUMP_RECOVERY = 0.22f;   // s, how long a ducked layer takes to come back
constexpr float LEAD_LATENESS = 0.006f;  // s, most a tune note lands behind the beat

// One bar as it is played. The pointer refers into the Song's own section list, so that list must
// stay unchanged while a renderer is at work.
struct BarRef {
    const Section* section;
    int barInSection;
};

// '-' and '.' both come out as 0, which callers take as "nothing starts here"; the length of a
// held note comes from heldSteps instead.
float stepVelocity(char c) {
    switch (c) {
        case 'X': return 1.0f;
        case 'x': return 0.8f;
        case 'o': return 0.45f;
        default: return 0.0f;
    }
}

// `step` may run past 15 into later bars, which heldSteps relies on. Bar 1, step 4 is index 20: a
// 32-step pattern reads its second bar, a 16-step one wraps round to index 4. An empty pattern is
// all rests, which also keeps the modulo away from zero.
char patternAt(const std::string& p, int barInSection, int step) {
    if (p.empty()) return '.';
    return p[size_t(barInSection * STEPS_PER_BAR + step) % p.size()];
}

// Steps a note started at `step` of the bar is held: itself plus the '-' after it (may run on
// into the next bars of the same section).
int heldSteps(const std::string& p, int barInSection, int step, int barsLeft) {
    int n = 1;
    // `barsLeft` counts the current bar, so step 12 with 2 bars left may hold for at most 20
    // steps. Patterns wrap round, so this limit is what keeps a hold from leaking into the next
    // section.
    int limit = barsLeft * STEPS_PER_BAR - step;
    while (n < limit && patternAt(p, barInSection, step + n) == '-') ++n;
    return n;
}

// Renders one song once. The parts add their notes to four shared buses (dry, pumped, reverb send,
// delay send) and mixdown turns those into the loop. A second render() on the same object would
// add the notes on top of the first.
class SongRenderer {
public:
    explicit SongRenderer(const Song& s) : song_(s), rng_(seedFromName(s.name)) {
        // Seconds per sixteenth: 120 bpm gives 60 / 120 / 4 = 0.125.
        stepSeconds_ = 60.0 / double(s.bpm) / 4.0;
        for (const Section& sec : s.sections)
            for (int b = 0; b < sec.bars; ++b) bars_.push_back({&sec, b});
        // The loop length is rounded to frames once, from the whole duration, so rounding errors
        // don't add up bar by bar.
        loopFrames_ = size_t(secondsToSamples(double(bars_.size()) * STEPS_PER_BAR * stepSeconds_));
        size_t frames = loopFrames_ + size_t(secondsToSamples(TAIL_SECONDS));
        dry_ = Stereo(frames);
        pumped_ = Stereo(frames);
        reverbSend_.assign(frames, 0.0f);
        delaySend_.assign(frames, 0.0f);
    }

    // The order matters: the parts draw their seeds from the shared rng_, so moving, adding or
    // dropping a draw changes the sound of the parts after it. Drums must also come before
    // mixdown, which needs the kick positions they record.
    Stereo render() {
        drums();
        bass();
        chords(song_.pad, &Section::pad, song_.padCentre);
        chords(song_.keys, &Section::keys, song_.padCentre + 5);
        arpeggio();
        melody();
        return mixdown();
    }

private:
    // Maps a step counted from the song's start to a frame, working from zero each time so that
    // errors don't build up. Odd steps are pushed late by the swing: at 120 bpm a swing of 0.33
    // delays them by about 41 ms.
    long frameOf(long step) const {
        double t = double(step) * stepSeconds_;
        if (step % 2 != 0) t += song_.swing * stepSeconds_;
        return secondsToSamples(t);
    }
    float seconds(int steps) const { return float(double(steps) * stepSeconds_); }

    // Scale degree of the chord sounding at a step. The bar wraps at the song's end, so looking
    // ahead from the last bar finds the first chord again. With 2 chords per bar, bar 1, step 8
    // gives index 2 + 1 = 3, cycled through the section's list. No chords means degree 0.
    int chordAt(long globalStep) const {
        long bar = (globalStep / STEPS_PER_BAR) % long(bars_.size());
        int step = int(globalStep % STEPS_PER_BAR);
        const Section& sec = *bars_[size_t(bar)].section;
        if (sec.chords.empty()) return 0;
        int index = bars_[size_t(bar)].barInSection * sec.chordsPerBar + step * sec.chordsPerBar / STEPS_PER_BAR;
        return sec.chords[size_t(index) % sec.chords.size()];
    }

    // The sends are mono, ignore the pan and are taken before any ducking, so the echoes and
    // reverb of a pumping layer don't dip with the kick. Both scale with the instrument's level,
    // so turning it down keeps its wet/dry balance.
    void place(const Mono& sound, long frame, float gain, const Instrument& ins) {
        Stereo& bus = ins.pump ? pumped_ : dry_;
        mixInto(bus, sound, frame, gain * ins.level, ins.pan);
        if (ins.reverb > 0.0f) mixInto(reverbSend_, sound, frame, gain * ins.level * ins.reverb);
        if (ins.delay > 0.0f) mixInto(delaySend_, sound, frame, gain * ins.level * ins.delay);
    }

    void drums() {
        // Each drum is rendered once and the same clip is mixed in at every hit; only the velocity
        // differs between hits.
        std::vector<Mono> kit = renderKit(song_.kit, rng_.nextU32());
        SynthRng human(rng_.nextU32());
        struct Lane {
            std::string Section::*pattern;
            Drum drum;
            float level, pan, reverb;
        };
        const Drum percDrum = song_.percRim ? Drum::Rim : Drum::Shaker;
        // Columns after the drum are level, pan and reverb send. A new lane needs a Section
        // pattern and a Drum, and is left out of dropped bars only if it also joins the `beat`
        // test below.
        const Lane lanes[] = {
            {&Section::kick, Drum::Kick, 1.0f, 0.0f, 0.02f},       {&Section::snare, Drum::Snare, 0.7f, 0.05f, 0.25f},
            {&Section::clap, Drum::Clap, 0.55f, -0.05f, 0.3f},     {&Section::hat, Drum::HatClosed, 0.3f, 0.3f, 0.05f},
            {&Section::openHat, Drum::HatOpen, 0.28f, 0.3f, 0.1f}, {&Section::perc, percDrum, 0.3f, -0.35f, 0.15f},
        };
        for (size_t b = 0; b < bars_.size(); ++b) {
            const Section& sec = *bars_[b].section;
            int bis = bars_[b].barInSection;
            bool lastBar = bis == sec.bars - 1;
            for (int s = 0; s < STEPS_PER_BAR; ++s) {
                long g = long(b) * STEPS_PER_BAR + s;
                const bool dropped = bis < sec.dropBars;
                for (const Lane& lane : lanes) {
                    bool beat = lane.drum == Drum::Kick || lane.drum == Drum::Snare || lane.drum == Drum::Clap;
                    if (dropped && beat) continue;
                    // In a section's last bar the fill replaces the snare pattern rather than
                    // adding to it. Both branches are existing strings, so `pat` binds to one of
                    // them without a copy, and the address test below can tell which was chosen.
                    const std::string& pat =
                        lane.drum == Drum::Snare && lastBar && !sec.fill.empty() ? sec.fill : sec.*lane.pattern;
                    // A fill is read from its own first step, as if in bar 0. Read with the real
                    // bar number, a 32-step fill in the last bar of eight would start from its
                    // second half.
                    float v = stepVelocity(patternAt(pat, lastBar && &pat == &sec.fill ? 0 : bis, s));
                    if (v <= 0.0f) continue;
                    v *= 1.0f + 0.08f * human.bipolar();
                    Instrument ins;
                    ins.level = lane.level * song_.drums;
                    ins.pan = lane.pan;
                    ins.reverb = lane.reverb;
                    ins.pump = false;
                    place(kit[size_t(lane.drum)], frameOf(g), v, ins);
                    // Remembered for duckCurve, at the same swung frame the kick is placed on, so
                    // that the dip lines up with the hit.
                    if (lane.drum == Drum::Kick) kickFrames_.push_back(frameOf(g));
                }
                // The cymbal falls on the first bar after the dropped ones: dropBars = 2 puts it
                // at the start of bar 2, counted from 0. The bar is clamped to the section's last,
                // and a section without a kick pattern gets no cymbal.
                if (s == 0 && bis == std::min(sec.dropBars, sec.bars - 1) && sec.crash && !sec.kick.empty()) {
                    Instrument ins;
                    ins.level = 0.22f * song_.drums;
                    ins.pan = -0.2f;
                    ins.reverb = 0.2f;
                    place(kit[size_t(Drum::Crash)], frameOf(g), 1.0f, ins);
                }
            }
        }
    }

    // MIDI note for a pattern character. Offsets of 2, 4 and 6 are scale steps, not semitones, so
    // thirds, fifths and sevenths take their size from the key.
    int bassNote(char c, long g) const {
        int degree = chordAt(g);
        const Key& k = song_.key;
        int midi;
        switch (c) {
            case '3': midi = k.note(degree + 2); break;
            case '5': midi = k.note(degree + 4); break;
            case '7': midi = k.note(degree + 6); break;
            case 'l': midi = k.note(degree + 4) - 12; break;
            case 'a': {
                // First step of the following bar: from step 30 this is (1 + 1) * 16 = 32. The
                // approach note then sits one semitone below that bar's root.
                long nextBar = (g / STEPS_PER_BAR + 1) * STEPS_PER_BAR;
                midi = k.note(chordAt(nextBar)) - 1;
                break;
            }
            default: midi = k.note(degree); break;
        }
        // Keep the root in the bass octave; the others follow it.
        int root = k.note(degree);
        // Whole octaves that bring the root into bassCentre - 6 .. bassCentre + 5. With a centre
        // of 40 that is 34 .. 45, so a root of 57 gets a shift of -12 and plays as 45.
        int shift = 0;
        while (root + shift < song_.bassCentre - 6) shift += 12;
        while (root + shift >= song_.bassCentre + 6) shift -= 12;
        // The root's shift is applied to whichever note was picked, so its distance from the root
        // survives. For that root of 57 with a fifth of 64, '5' plays 52 and 'l' plays 40, below
        // the root.
        midi += shift;
        if (c == 'o') midi += 12;
        return midi;
    }

    void bass() {
        for (size_t b = 0; b < bars_.size(); ++b) {
            const Section& sec = *bars_[b].section;
            int bis = bars_[b].barInSection;
            for (int s = 0; s < STEPS_PER_BAR; ++s) {
                char c = patternAt(sec.bass, bis, s);
                // A '-' was already counted in the length of the note before it, so it must not
                // start a note of its own.
                if (c == '.' || c == '-') continue;
                long g = long(b) * STEPS_PER_BAR + s;
                int held = heldSteps(sec.bass, bis, s, sec.bars - bis);
                // Notes on a quarter beat are a little stronger; the random part keeps repeated
                // notes from sounding alike.
                float vel = (s % 4 == 0 ? 0.95f : 0.8f) + 0.05f * rng_.bipolar();
                Mono note =
                    renderNote(song_.bass, midiToHz(float(bassNote(c, g))), seconds(held) * 0.92f, vel, rng_.nextU32());
                place(note, frameOf(g), 1.0f, song_.bass);
            }
        }
    }

    // Plays one chord lane, pad or keys. `previous` carries the last voicing on to the next
    // voiceChord call, across bars and sections, and starts empty for each lane.
    void chords(const Instrument& ins, std::string Section::*lane, int centre) {
        std::vector<int> previous;
        for (size_t b = 0; b < bars_.size(); ++b) {
            const Section& sec = *bars_[b].section;
            int bis = bars_[b].barInSection;
            for (int s = 0; s < STEPS_PER_BAR; ++s) {
                float v = stepVelocity(patternAt(sec.*lane, bis, s));
                if (v <= 0.0f) continue;
                long g = long(b) * STEPS_PER_BAR + s;
                int held = heldSteps(sec.*lane, bis, s, sec.bars - bis);
                std::vector<int> voicing;
                // Only the pad lane turns into power chords; the keys keep full voicings even in a
                // song that sets the flag.
                if (song_.powerChords && lane == &Section::pad) {
                    int root = song_.key.note(chordAt(g));
                    while (root < centre - 12) root += 12;
                    while (root >= centre) root -= 12;
                    // The root has been moved into the octave just below the centre. With a centre
                    // of 60, a root of 57 gives 57, 64 and 69.
                    voicing = {root, root + 7, root + 12};
                } else {
                    voicing = voiceChord(song_.key, chordAt(g), song_.sevenths, centre, previous);
                }
                previous = voicing;
                for (size_t i = 0; i < voicing.size(); ++i) {
                    // The lowest note is struck harder than the rest (0.85 against 0.7) so the
                    // chord keeps a firm bottom.
                    Mono note = renderNote(ins, midiToHz(float(voicing[i])), seconds(held) * 0.97f,
                                           v * (i == 0 ? 0.85f : 0.7f), rng_.nextU32());
                    // A copy, because the pan differs per note. Three notes around a centred
                    // instrument land at -0.175, 0 and +0.175, lowest note leftmost.
                    Instrument spread = ins;
                    // Spread the chord a little across the stereo field.
                    spread.pan =
                        std::clamp(ins.pan + 0.35f * (float(i) / float(voicing.size() - 1) - 0.5f), -1.0f, 1.0f);
                    place(note, frameOf(g), 0.6f, spread);
                }
            }
        }
    }

    void arpeggio() {
        std::vector<int> previous;
        for (size_t b = 0; b < bars_.size(); ++b) {
            const Section& sec = *bars_[b].section;
            int bis = bars_[b].barInSection;
            for (int s = 0; s < STEPS_PER_BAR; ++s) {
                char c = patternAt(sec.arp, bis, s);
                if (c < '0' || c > '9') continue;
                long g = long(b) * STEPS_PER_BAR + s;
                // The chord is voiced afresh for each arpeggio note, so a chord change in the
                // middle of a bar is followed at once.
                std::vector<int> voicing = voiceChord(song_.key, chordAt(g), song_.sevenths, song_.arpCentre, previous);
                previous = voicing;
                int d = c - '0';
                // Digits beyond the chord's size climb by octaves. Digit 5 is voicing[1] + 12 when
                // the chord has four notes, and voicing[2] + 12 when it has three.
                int midi = voicing[size_t(d) % voicing.size()] + 12 * (d / int(voicing.size()));
                int held = heldSteps(sec.arp, bis, s, sec.bars - bis);
                float vel = (s % 4 == 0 ? 0.9f : 0.7f) + 0.08f * rng_.bipolar();
                Mono note = renderNote(song_.arp, midiToHz(float(midi)), seconds(held) * 0.8f, vel, rng_.nextU32());
                place(note, frameOf(g), 1.0f, song_.arp);
            }
        }
    }

    // ---- the tune ----

    struct TuneNote {
        // Already includes the section's start, so it can go straight to frameOf.
        long step;   // global step
        int length;  // steps until the next note (or the phrase's end)
        // Counted in steps of the scale, not semitones; Key::note turns it into MIDI when the tune
        // is rendered. Composing this way keeps the tune in the key.
        int scaleStep;
        float velocity;
    };

    // Picks the steps on which notes start, in rising order. The weight of a step falls with its
    // place in the bar: downbeat, half bar, quarter, eighth, then sixteenth. Syncopation raises
    // only the last two.
    std::vector<int> rhythm(SynthRng& r, float density, int steps) const {
        std::vector<int> onsets;
        for (int s = 0; s < steps; ++s) {
            float w;
            if (s % 16 == 0)
                w = 1.0f;
            else if (s % 8 == 0)
                w = 0.8f;
            else if (s % 4 == 0)
                w = 0.6f;
            else if (s % 2 == 0)
                w = 0.3f + 0.4f * song_.syncopation;
            else
                w = 0.06f + 0.15f * song_.syncopation;
            // With density 0.5 a quarter beat has a chance of 0.6 * 0.8 = 0.48. The cap leaves
            // some room for a rest even at high density; only step 0 is certain to sound.
            float p = std::clamp(w * (0.3f + density), 0.0f, 0.95f);
            if (s == 0 || r.chance(p)) onsets.push_back(s);
        }
        // Fewer than three notes make no usable motif, so a fixed one-bar rhythm takes over.
        if (onsets.size() < 3) onsets = {0, 6, 8, 12};
        return onsets;
    }

    void melody() {
        const Key& k = song_.key;
        long sectionStart = 0;
        // The tune takes a single seed from rng_ and then runs on its own generator, however many
        // notes it composes.
        SynthRng r(rng_.nextU32());
        for (const Section& sec : song_.sections) {
            if (sec.melody) composeSection(sec, sectionStart, r, k);
            sectionStart += long(sec.bars) * STEPS_PER_BAR;
        }
    }

    // Composes four-bar phrases of 64 steps and then renders them. Each note is chosen greedily:
    // every scale step in the range is scored and the best one is kept, with no going back over
    // earlier notes.
    void composeSection(const Section& sec, long start, SynthRng& r, const Key& k) {
        const int lo = k.nearestStep(song_.melodyLow) + sec.melodyShift;
        const int hi = k.nearestStep(song_.melodyHigh) + sec.melodyShift;
        const int centre = (lo + hi) / 2;
        // Two-bar motifs: the section's phrases are built from A, with B for contrast.
        std::vector<int> motifA = rhythm(r, sec.melodyDensity, 32);
        std::vector<int> motifB = rhythm(r, sec.melodyDensity * 0.8f, 32);
        std::vector<int> reference;  // motif A's steps as first sung, for later echoes of its shape

        std::vector<TuneNote> tune;
        // `beforePrev` starts far above the range, so the see-saw rule can't match until there are
        // real notes behind it.
        int prev = centre, prevInterval = 0, beforePrev = centre + 100;
        const int phrases = std::max(1, sec.bars / 4);
        for (int p = 0; p < phrases; ++p) {
            bool answer = p % 2 == 1;
            // With four or more phrases the third one uses motif B, giving A A B A for a 16-bar
            // section.
            const std::vector<int>& motif = (p == 2 && phrases >= 4) ? motifB : motifA;
            // The phrase: the motif, then its first bar again, then a cadence onto a long note.
            std::vector<int> onsets;
            for (int s : motif) onsets.push_back(s);
            for (int s : motif)
                if (s < 16) onsets.push_back(32 + s);
            // The start of the motif's second bar fills steps 48 .. 55 of the phrase, leaving step
            // 56 on for the closing note.
            for (int s : motif)
                if (s >= 16 && s < 24) onsets.push_back(32 + s);
            if (onsets.back() < 56)
                onsets.push_back(56);
            else
                onsets.back() = 56;
            std::sort(onsets.begin(), onsets.end());
            onsets.erase(std::unique(onsets.begin(), onsets.end()), onsets.end());
            const long phraseStart = start + long(p) * 64;
            for (size_t i = 0; i < onsets.size(); ++i) {
                bool last = i + 1 == onsets.size();
                long g = phraseStart + onsets[i];
                int chord = chordAt(g);
                float pos = float(onsets[i]) / 64.0f;
                // The pitch the tune is pulled towards: an arch that peaks in mid-phrase, a little
                // higher in odd-numbered bars of speech than in replies. With a range of 10 steps
                // the peak lies 2.8 above the centre, or 0.8 for an answer.
                float target =
                    float(centre) + float(hi - lo) * (0.28f * std::sin(PI * pos) - 0.1f) + (answer ? -1.0f : 1.0f);
                // Answering phrases follow the contour of the first phrase, matched note by note
                // through the index `i`. Notes past the end of the motif or of the stored
                // reference are free.
                bool echo = reference.size() > i && (p % 2 == 1 || p == 3) && i < motif.size();
                int best = prev;
                float bestScore = -1e9f;
                for (int c = lo; c <= hi; ++c) {
                    int interval = c - prev;
                    float score = 0.0f;
                    bool strong = onsets[i] % 4 == 0;
                    bool tone = isChordTone(c, chord, song_.sevenths);
                    if (strong)
                        score += tone ? 3.0f : -2.5f;
                    else
                        score += tone ? 1.0f : 0.0f;
                    // Small moves win: one step earns 2.0 and a repeat costs 1.2, while a jump of
                    // seven steps costs 1.5 * 3 = 4.5. The section's very first note has nothing
                    // before it and skips these rules.
                    int a = std::abs(interval);
                    if (i > 0 || p > 0) {
                        if (a == 0)
                            score -= 1.2f;
                        else if (a == 1)
                            score += 2.0f;
                        else if (a == 2)
                            score += 1.4f;
                        else if (a <= 4)
                            score += 0.4f;
                        else
                            score -= 1.5f * float(a - 4);
                        // After a leap, turn back by step.
                        if (std::abs(prevInterval) > 2 && a > 1 && (interval > 0) == (prevInterval > 0)) score -= 1.5f;
                        // Don't see-saw between two notes.
                        if (c == beforePrev && a > 0) score -= 1.0f;
                    }
                    // Each scale step away from the target costs 0.35, enough to steer the line
                    // without overruling the chord.
                    score -= 0.35f * std::fabs(float(c) - target);
                    if (echo && i > 0) {
                        // Compares moves rather than pitches, so the shape can return at another
                        // height: 1.5 for the same direction, 1.0 more for the same interval.
                        int refInterval = reference[i] - reference[i - 1];
                        if ((interval > 0) == (refInterval > 0) && (interval != 0) == (refInterval != 0)) score += 1.5f;
                        if (interval == refInterval) score += 1.0f;
                    }
                    if (last) {
                        // Position within the seven-note scale, 0 being the keynote in any octave.
                        // The second modulo is for negative steps: -3 gives 4. An answer is drawn
                        // to close on the keynote; other phrases prefer a different chord tone,
                        // which sounds unfinished.
                        int rel = ((c % 7) + 7) % 7;
                        if (answer)
                            score += rel == 0 ? 5.0f : -3.0f;
                        else
                            score += (tone && rel != 0) ? 3.0f : -1.0f;
                    }
                    // Enough chance to decide between close candidates. It is drawn for each
                    // candidate, so changing the range also changes the random numbers that later
                    // notes get.
                    score += r.uniform() * 1.2f;
                    if (score > bestScore) {
                        bestScore = score;
                        best = c;
                    }
                }
                // Must be taken before `prev` is overwritten two lines down.
                prevInterval = best - prev;
                beforePrev = prev;
                prev = best;
                if (p == 0 && i < motif.size()) reference.push_back(best);
                // The closing note starts at step 56 and gets 64 - 56 - 2 = 6 steps, leaving a
                // short breath before the next phrase.
                int length = last ? 64 - onsets[i] - 2 : onsets[i + 1] - onsets[i];
                float vel = (onsets[i] % 4 == 0 ? 0.92f : 0.78f) + 0.06f * r.bipolar();
                tune.push_back({g, length, best, vel});
            }
        }
        for (const TuneNote& n : tune) {
            // Long gaps are not filled: a note is held for ten steps at most. The legato factor
            // shortens only uncapped notes, since a capped one already has silence after it.
            int held = std::min(n.length, 10);
            float heldSeconds = seconds(held) * (held == n.length ? song_.melodyLegato : 1.0f);
            Mono note =
                renderNote(song_.lead, midiToHz(float(k.note(n.scaleStep))), heldSeconds, n.velocity, r.nextU32());
            // A player is never exactly on the grid: a few milliseconds late, never early (an early
            // note on the loop's first step would lose its start).
            long late = long(r.uniform() * float(secondsToSamples(LEAD_LATENESS)));
            place(note, frameOf(n.step) + late, 1.0f, song_.lead);
        }
    }

    // ---- the mix ----

    std::vector<float> duckCurve() const {
        // Gain per loop frame for the pumping layers: 1 is untouched, and each kick drops it to 1
        // - pumpDepth.
        std::vector<float> duck(loopFrames_, 1.0f);
        if (song_.pumpDepth <= 0.0f || kickFrames_.empty()) return duck;
        std::vector<long> kicks = kickFrames_;
        std::sort(kicks.begin(), kicks.end());
        const auto recovery = float(secondsToSamples(PUMP_RECOVERY));
        size_t next = 0;
        // Moved back by one loop, so it is negative: with a loop of 1000 frames and a last kick at
        // 900 it is -100. The curve thus starts as far into its recovery as the end of the loop
        // left it, and has no step at the seam.
        long lastKick = kicks.back() - long(loopFrames_);  // the previous pass's last kick
        for (size_t i = 0; i < loopFrames_; ++i) {
            while (next < kicks.size() && kicks[next] <= long(i)) lastKick = kicks[next++];
            float u = std::min(1.0f, float(long(i) - lastKick) / recovery);
            // Smoothstep, flat at both ends, so the recovery starts and ends gently. Halfway
            // through it is 0.5, and a depth of 0.6 then gives a gain of 0.7.
            float back = u * u * (3.0f - 2.0f * u);
            duck[i] = 1.0f - song_.pumpDepth * (1.0f - back);
        }
        return duck;
    }

    Stereo mixdown() {
        const size_t frames = dry_.frames();
        std::vector<float> duck = duckCurve();
        Reverb room(song_.reverbRoom, song_.reverbDamp, 1.0f);
        float beat = float(60.0 / song_.bpm);
        // The right echo is half as long again as the left, so repeats bounce between the sides.
        // At 120 bpm and 0.75 beats they are 0.375 s and 0.5625 s.
        Echo echoL(beat * song_.delayBeats, song_.delayFeedback, 3500.0f);
        Echo echoR(beat * song_.delayBeats * 1.5f, song_.delayFeedback, 3000.0f);
        Stereo out(frames);
        for (size_t i = 0; i < frames; ++i) {
            // The curve covers one loop and repeats over the tail, so each tail frame is ducked
            // like the frame it will be folded onto.
            float d = duck[i % loopFrames_];
            float l = dry_.l[i] + pumped_.l[i] * d;
            float r = dry_.r[i] + pumped_.r[i] * d;
            float rl, rr;
            room.process(reverbSend_[i], rl, rr);
            l += rl * song_.reverbLevel;
            r += rr * song_.reverbLevel;
            l += echoL.process(delaySend_[i]) * 0.5f;
            r += echoR.process(delaySend_[i]) * 0.5f;
            out.l[i] = l;
            out.r[i] = r;
        }
        // Folding comes before levelling and saturation: the overlap can raise the peak, and a
        // saturation curve applied to the two parts separately would not equal the curve applied
        // to their sum.
        foldTail(out, loopFrames_);
        // Level, then a gentle bus saturation (the same curve for every sample, so the loop's
        // seam stays untouched), then the final ceiling.
        normalizePeak(out, 1.0f);
        const float drive = song_.masterDrive;
        // Scales the curve so that an input of 1 still comes out as 1 whatever the drive; more
        // drive then lifts the quieter parts towards the peak.
        const float norm = 1.0f / fastSat(drive);
        for (size_t i = 0; i < out.frames(); ++i) {
            out.l[i] = fastSat(out.l[i] * drive) * norm;
            out.r[i] = fastSat(out.r[i] * drive) * norm;
        }
        normalizePeak(out, PEAK_CEILING);
        return out;
    }

    // A reference, not a copy: the song must outlive the renderer, as it does within renderSong.
    const Song& song_;
    SynthRng rng_;
    double stepSeconds_ = 0.125;
    std::vector<BarRef> bars_;
    size_t loopFrames_ = 0;
    Stereo dry_, pumped_;
    Mono reverbSend_, delaySend_;
    // Start frames of the kicks, written by drums() and read by duckCurve().
    std::vector<long> kickFrames_;
};

}  // namespace

// No sections or a tempo of zero or less gives an empty clip, before the constructor can divide by
// the tempo.
Stereo renderSong(const Song& song) {
    if (song.sections.empty() || song.bpm <= 0.0f) return Stereo(0);
    return SongRenderer(song).render();
}

// Four beats per bar: 32 bars at 120 bpm last 64 seconds. It gives the exact musical length
// without the tail or the rounding to frames, and 0 when the tempo isn't positive.
double songSeconds(const Song& song) {
    int bars = 0;
    for (const Section& s : song.sections) bars += s.bars;
    return song.bpm > 0.0f ? double(bars) * 4.0 * 60.0 / double(song.bpm) : 0.0;
}

}  // namespace dravio::synth
