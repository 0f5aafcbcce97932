/*
 * Turns instrument and drum kit settings into mono sample buffers. A tonal note is either a
 * plucked string, which returns early, or goes through one per-sample loop where a timbre switch
 * mixes oscillators, FM voices or organ sines, then filter, drive, envelope and velocity follow.
 * Drums are drawn one after another into a vector indexed by Drum. Each call seeds its own random
 * generator and shares it between its sounds, so adding, removing or reordering random draws
 * changes the noise and phases of everything rendered after them.
 */
#include "game/audio/synth/instruments.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/synth/biquad.hpp"
#include "game/audio/synth/distortion.hpp"
#include "game/audio/synth/dsp_constants.hpp"
#include "game/audio/synth/fm_voice.hpp"
#include "game/audio/synth/oscillator.hpp"
#include "game/audio/synth/synth_rng.hpp"

namespace dravio::synth {

namespace {

constexpr int FILTER_UPDATE = 16;     // samples between filter cutoff updates
constexpr float TINE_SECONDS = 0.4f;  // s, the electric piano's bell-like strike has died by then

float semis(float s) { return std::exp2(s / 12.0f); }

// Karplus-Strong string: a noise burst circulating in a tuned, damped delay.
Mono pluck(const Instrument& s, float hz, size_t len, SynthRng& rng) {
    // The period must be finite, so hz must be above zero.
    Mono out(len, 0.0f);
    float period = float(SAMPLE_RATE) / hz;
    auto n = size_t(std::max(2.0f, std::floor(period)));
    // The delay line can hold only whole samples, so the remainder goes to the all-pass. A period
    // of 100.25 gives n = 100, frac = 0.25 and c = 0.6, which delays low frequencies by the
    // missing quarter sample.
    float frac = period - float(n);
    std::vector<float> line(n + 2, 0.0f);
    OnePole exciteTone(std::min(s.cutoffHz, 12000.0f));
    for (float& x : line) x = exciteTone.lowPass(rng.bipolar());
    // Loss per pass: brighter strings lose less.
    float bright = std::clamp(s.cutoffHz / 8000.0f, 0.05f, 0.95f);
    size_t pos = 0;
    float last = 0.0f;
    // Fractional tuning by a first-order all-pass.
    float c = (1.0f - frac) / (1.0f + frac);
    float apX = 0.0f, apY = 0.0f;
    for (size_t i = 0; i < len; ++i) {
        float x = line[pos];
        // Blends a two-point average, which dulls the string on each pass, with the untouched
        // sample. With cutoffHz at 4000, bright is 0.5, so the weights are 0.75 for x and 0.25 for
        // the previous sample.
        float avg = 0.5f * (x + last) * (1.0f - bright) + x * bright;
        last = x;
        float y = c * avg + apX - c * apY;
        apX = avg;
        apY = y;
        // The factor sits inside the loop, so it compounds once per period: high notes make more
        // passes per second and die away sooner.
        line[pos] = y * 0.996f;
        pos = (pos + 1) % n;
        out[i] = x;
    }
    return out;
}

}  // namespace

// Level, pan, reverb, delay and pump are not applied here; the result is the dry note, scaled only
// by envelope and velocity.
Mono renderNote(const Instrument& s, float hz, float held, float velocity, uint64_t seed) {
    SynthRng rng(seed);
    const float length = s.env.length(held);
    // At least one sample, even when the envelope's length rounds to nothing.
    const auto len = size_t(std::max(1, secondsToSamples(length)));
    Mono out(len, 0.0f);

    if (s.timbre == Timbre::Pluck) {
        out = pluck(s, hz, len, rng);
        for (size_t i = 0; i < len; ++i) out[i] *= s.env.at(float(i) / SAMPLE_RATE, held) * velocity;
        return out;
    }

    // Unison voices for the wide timbres.
    int voices = 1;
    switch (s.timbre) {
        case Timbre::SawPad: voices = 4; break;
        case Timbre::SawLead:
        case Timbre::ReeseBass:
        case Timbre::Guitar:
        case Timbre::Brass: voices = 2; break;
        default: break;
    }
    std::vector<Oscillator> osc;
    for (int v = 0; v < voices; ++v) {
        // Spreads the voices evenly around the note, so detune is the full width between the
        // outermost two. Four voices at 0.1 sit at about -0.05, -0.017, 0.017 and 0.05 semitones.
        // A lone voice is kept apart because voices - 1 would be a zero divisor.
        float spread = voices == 1 ? 0.0f : s.detune * (float(v) / float(voices - 1) - 0.5f);
        Wave w = Wave::Saw;
        if (s.timbre == Timbre::SquareLead || s.timbre == Timbre::ChipPulse) w = Wave::Square;
        if (s.timbre == Timbre::ChipTriangle || s.timbre == Timbre::Flute) w = Wave::Triangle;
        if (s.timbre == Timbre::SubBass) w = Wave::Sine;
        osc.emplace_back(w, hz * semis(spread), rng.uniform());
    }
    if (s.timbre == Timbre::ChipPulse) osc[0].setPulseWidth(0.25f);
    Oscillator sub(Wave::Square, hz * 0.5f, 0.0f);
    FmPatch patch;
    switch (s.timbre) {
        case Timbre::FmKeys: patch = {1.0f, 1.8f, 0.25f, 0.45f, 0.0f}; break;
        case Timbre::FmBell: patch = {3.5f, 3.0f, 0.4f, 0.6f, 0.0f}; break;
        case Timbre::FmBass: patch = {1.0f, 3.2f, 0.6f, 0.12f, 0.35f}; break;
        default: break;
    }
    // Key scaling: high notes get less modulation, as on a real FM patch, so their sidebands
    // stay below Nyquist instead of folding back.
    const float keyScale = std::clamp(700.0f / hz, 0.25f, 1.0f);
    // At 1400 Hz keyScale is 0.5; up to 700 Hz the patch is unchanged, and from 2800 Hz up it
    // stays at a quarter. This has to happen before fm is built from the patch.
    patch.indexStart *= keyScale;
    patch.indexEnd *= keyScale;
    FmVoice fm(patch, hz);
    FmVoice tine(FmPatch{14.0f, 0.9f, 0.0f, 0.03f, 0.0f}, hz);
    SweepFilter filter;
    Biquad cab1(FilterType::LowPass, 3800.0f, 0.9f);
    Biquad cab2(FilterType::Peak, 1600.0f, 1.0f, 5.0f);
    Biquad breathBand(FilterType::BandPass, std::min(hz * 2.0f, 9000.0f), 1.5f);
    double organPhase = rng.uniform();

    const float dt = 1.0f / SAMPLE_RATE;
    for (size_t i = 0; i < len; ++i) {
        float t = float(i) * dt;
        float env = s.env.at(t, held);
        // Vibrato fades in so short notes stay straight.
        float vib = s.vibrato > 0.0f ? s.vibrato * std::min(1.0f, t / 0.3f) * sineTurns(s.vibratoHz * t) : 0.0f;
        float bend = vib != 0.0f ? semis(vib) : 1.0f;

        // Sample 0 passes this test, so the filter is set before its first use. Vibrato reaches
        // the oscillators only at these steps, while the organ follows bend on each sample.
        if (i % FILTER_UPDATE == 0) {
            // The floor on filterDecay avoids dividing by zero when it is 0.
            float fEnv = std::exp(-t / std::max(s.filterDecay, 1e-3f));
            // Brass ignores filterDecay: it opens over 60 ms, then settles towards 0.6 of the full
            // depth.
            if (s.timbre == Timbre::Brass) fEnv = std::min(1.0f, t / 0.06f) * (0.6f + 0.4f * std::exp(-t / 0.3f));
            // Velocity scales the sweep, not the base. With cutoffHz 1000, envMod 2 and fEnv 1,
            // full velocity reaches 4000 Hz and velocity near zero 2000 Hz.
            float cutoff = s.cutoffHz * std::exp2(s.envMod * fEnv * (0.5f + 0.5f * velocity));
            filter.set(std::min(cutoff, 16000.0f), s.resonance);
            if (vib != 0.0f)
                for (size_t v = 0; v < osc.size(); ++v) {
                    // Must match the spread used when the oscillators were created, or the unison
                    // would jump in pitch as vibrato sets in.
                    float spread = osc.size() == 1 ? 0.0f : s.detune * (float(v) / float(osc.size() - 1) - 0.5f);
                    osc[v].setFrequency(hz * semis(spread) * bend);
                }
            if (s.timbre == Timbre::SquareLead) osc[0].setPulseWidth(0.5f + 0.18f * sineTurns(0.7f * t));
        }

        float x = 0.0f;
        switch (s.timbre) {
            case Timbre::SawPad:
            case Timbre::SawLead:
            case Timbre::ReeseBass:
            case Timbre::Brass:
            case Timbre::SquareLead:
            case Timbre::SynthBass: {
                for (auto& o : osc) x += o.next();
                // Detuned voices drift in and out of phase, so their power adds rather than their
                // peaks: four voices are divided by 2, not 4.
                x /= std::sqrt(float(osc.size()));
                if (s.timbre == Timbre::SynthBass || s.timbre == Timbre::SawLead) x += 0.45f * sub.next();
                if (s.timbre == Timbre::ReeseBass) x += 0.5f * sineTurns(0.5f * hz * t);
                x = filter.lowPass(x);
                break;
            }
            case Timbre::Guitar: {
                for (auto& o : osc) x += o.next();
                // Saturation comes before the cabinet filters so that they can round off the
                // harmonics it creates.
                x = fastSat(filter.lowPass(x) * s.drive * 3.0f);
                x = cab2.process(cab1.process(x));
                break;
            }
            case Timbre::FmKeys:
                x = fm.next();
                // By the cutoff time the factor is 0.25 * e^-8, about 0.00008, so dropping the
                // tine there is not heard as a step.
                if (t < TINE_SECONDS) x += 0.25f * tine.next() * std::exp(-t / 0.05f);
                break;
            case Timbre::FmBell:
            case Timbre::FmBass:
                x = fm.next();
                if (s.timbre == Timbre::FmBass) x = filter.lowPass(x);
                break;
            case Timbre::SubBass:
                x = osc[0].next();
                // For a unit sine, 0.2 * x * x averages 0.1, so the subtraction leaves just the
                // octave and no constant offset.
                x += 0.2f * x * x - 0.1f;  // a touch of second harmonic
                break;
            case Timbre::ChipPulse:
            case Timbre::ChipTriangle: x = osc[0].next(); break;
            case Timbre::Flute:
                x = osc[0].next() * 0.8f +
                    breathBand.process(rng.bipolar()) * 0.25f * (0.4f + 0.6f * std::exp(-t / 0.1f));
                x = filter.lowPass(x);
                break;
            case Timbre::Organ: {
                auto p = float(organPhase);
                x = sineTurns(p) + 0.7f * sineTurns(2 * p) + 0.45f * sineTurns(3 * p) + 0.3f * sineTurns(4 * p) +
                    0.12f * sineTurns(6 * p);
                x *= 0.5f * (1.0f + 0.15f * sineTurns(6.2f * t));
                organPhase += double(hz * bend) / SAMPLE_RATE;
                // Wrapping keeps the phase precise as a float. It causes no jump because the
                // partials are whole multiples, so each one skips whole turns.
                organPhase -= std::floor(organPhase);
                break;
            }
            case Timbre::Pluck: break;
        }
        // Dividing by the saturated drive maps an input of 1 back to 1, so more drive thickens the
        // sound without raising full scale. Guitar has already used its drive above.
        if (s.drive > 1.0f && s.timbre != Timbre::Guitar) x = fastSat(x * s.drive) / fastSat(s.drive);
        // Applied after the saturation, so soft notes and release tails keep their driven
        // character instead of cleaning up as they fade.
        out[i] = x * env * velocity;
    }
    return out;
}

std::vector<Mono> renderKit(const DrumKit& k, uint64_t seed) {
    SynthRng rng(seed);
    // A Drum value without a block below would keep an empty buffer.
    std::vector<Mono> kit(static_cast<size_t>(Drum::Count));
    auto make = [](float seconds) { return Mono(size_t(secondsToSamples(seconds)), 0.0f); };

    {  // Kick: a sine that drops from a punchy start to the body pitch, with a beater click.
        Mono m = make(k.kickDecay * 1.1f);
        Biquad clickBand(FilterType::BandPass, 3500.0f, 0.8f);
        double phase = 0.0;
        for (size_t i = 0; i < m.size(); ++i) {
            float t = float(i) / SAMPLE_RATE;
            // With the defaults the pitch starts at 150 Hz, is near 87 Hz after 25 ms and settles
            // at 50 Hz.
            float hz = k.kickHz * (1.0f + (k.kickPunch - 1.0f) * std::exp(-t / 0.025f));
            // The phase is summed step by step because the pitch moves; multiplying the current hz
            // by t would bend the sweep wrongly.
            phase += hz / SAMPLE_RATE;
            float body = std::sin(TWO_PI * float(phase)) * decayEnv(t, 0.001f, k.kickDecay);
            float click = clickBand.process(rng.bipolar()) * decayEnv(t, 0.0003f, 0.012f) * k.kickClick * 4.0f;
            m[i] = fastSat((body + click) * k.kickDrive) / fastSat(k.kickDrive);
        }
        kit[size_t(Drum::Kick)] = std::move(m);
    }
    {  // Snare: two shell modes and a band of wire noise.
        Mono m = make(k.snareDecay * 1.2f);
        Biquad wires(FilterType::BandPass, k.snareColourHz, 0.6f);
        Biquad hp(FilterType::HighPass, 900.0f, 0.7f);
        for (size_t i = 0; i < m.size(); ++i) {
            float t = float(i) / SAMPLE_RATE;
            float shell = (std::sin(TWO_PI * k.snareHz * t) + 0.6f * std::sin(TWO_PI * k.snareHz * 1.62f * t)) *
                          decayEnv(t, 0.001f, 0.09f) * k.snareTone;
            // The cast truncates towards zero, leaving steps of a quarter: 0.6 becomes 0.5, and
            // anything between -0.25 and 0.25 becomes silence.
            float n = k.chip ? float(int(rng.bipolar() * 4.0f)) / 4.0f : rng.bipolar();
            float wire = (wires.process(n) * 1.6f + hp.process(n) * 0.4f) * decayEnv(t, 0.001f, k.snareDecay);
            m[i] = fastSat((shell + wire) * 1.3f);
        }
        kit[size_t(Drum::Snare)] = std::move(m);
    }
    {  // Clap: a few hands a few milliseconds apart, then the room.
        Mono m = make(k.clapDecay + 0.06f);
        Biquad band(FilterType::BandPass, 1200.0f, 1.2f);
        const float hands[4] = {0.0f, 0.009f, 0.018f, 0.028f};
        for (size_t i = 0; i < m.size(); ++i) {
            float t = float(i) / SAMPLE_RATE;
            float e = 0.0f;
            // Times before a hand strikes are negative, so this relies on decayEnv being silent
            // there.
            for (int h = 0; h < 3; ++h) e += decayEnv(t - hands[h], 0.0005f, 0.012f);
            e += decayEnv(t - hands[3], 0.0005f, k.clapDecay);
            m[i] = band.process(rng.bipolar()) * e * 2.2f;
        }
        kit[size_t(Drum::Clap)] = std::move(m);
    }
    // Hats and cymbal: six detuned squares (a metallic cluster) plus noise, high-passed.
    auto metal = [&](float seconds, float t60, float colourHz, float noiseMix) {
        Mono m = make(seconds);
        const float ratios[6] = {2.0f, 3.0f, 4.16f, 5.43f, 6.79f, 8.21f};
        std::vector<Oscillator> sq;
        // Fundamentals run from 136 to about 558 Hz, far below the high-pass at usual colours, so
        // what remains is their dense upper harmonics.
        for (float r : ratios) sq.emplace_back(Wave::Square, 40.0f * r * 1.7f, rng.uniform());
        Biquad hp1(FilterType::HighPass, colourHz * 0.75f, 0.7f);
        // A second identical pass doubles the steepness of the cut.
        Biquad hp2(FilterType::HighPass, colourHz * 0.75f, 0.7f);
        Biquad peak(FilterType::Peak, colourHz, 1.0f, 6.0f);
        for (size_t i = 0; i < m.size(); ++i) {
            float t = float(i) / SAMPLE_RATE;
            float x = 0.0f;
            for (auto& o : sq) x += o.next();
            float n = k.chip ? float(int(rng.bipolar() * 3.0f)) / 3.0f : rng.bipolar();
            // Dividing by six keeps the summed squares at the scale of one before they are blended
            // with the noise.
            x = x * (1.0f - noiseMix) / 6.0f + n * noiseMix;
            m[i] = peak.process(hp2.process(hp1.process(x))) * decayEnv(t, 0.0005f, t60);
        }
        return m;
    };
    kit[size_t(Drum::HatClosed)] = metal(k.hatDecay * 1.3f + 0.01f, k.hatDecay, k.hatColourHz, 0.5f);
    kit[size_t(Drum::HatOpen)] = metal(k.openDecay * 1.1f, k.openDecay, k.hatColourHz, 0.5f);
    // The cymbal's length is fixed, and its colour follows the hats: 9000 Hz gives 6300 Hz.
    kit[size_t(Drum::Crash)] = metal(1.8f, 1.6f, k.hatColourHz * 0.7f, 0.7f);
    {  // Tom: a short falling sine.
        Mono m = make(0.45f);
        double phase = 0.0;
        for (size_t i = 0; i < m.size(); ++i) {
            float t = float(i) / SAMPLE_RATE;
            float hz = k.tomHz * (1.0f + 0.5f * std::exp(-t / 0.05f));
            phase += hz / SAMPLE_RATE;
            m[i] = std::sin(TWO_PI * float(phase)) * decayEnv(t, 0.001f, 0.38f);
        }
        kit[size_t(Drum::Tom)] = std::move(m);
    }
    {  // Shaker: a soft-edged puff of high noise.
        Mono m = make(0.08f);
        Biquad band(FilterType::BandPass, 6500.0f, 1.0f);
        for (size_t i = 0; i < m.size(); ++i) {
            float t = float(i) / SAMPLE_RATE;
            // The 12 ms value, against 1 ms or less for the other drums, gives the soft edge.
            m[i] = band.process(rng.bipolar()) * decayEnv(t, 0.012f, 0.05f) * 2.0f;
        }
        kit[size_t(Drum::Shaker)] = std::move(m);
    }
    {  // Rim: a woody click.
        Mono m = make(0.06f);
        Biquad band(FilterType::BandPass, 1900.0f, 3.0f);
        for (size_t i = 0; i < m.size(); ++i) {
            float t = float(i) / SAMPLE_RATE;
            m[i] = (band.process(rng.bipolar()) * 2.0f + std::sin(TWO_PI * 820.0f * t) * 0.6f) *
                   decayEnv(t, 0.0003f, 0.04f);
        }
        kit[size_t(Drum::Rim)] = std::move(m);
    }
    // The decays are cut off at the buffer's end, so a 5 ms fade-out prevents a click; no fade-in,
    // to keep the attacks sharp.
    for (Mono& m : kit) fadeEdges(m, 0.0f, 0.005f);
    return kit;
}

}  // namespace dravio::synth
