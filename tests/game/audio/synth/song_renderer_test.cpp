// The song renderer: a tiny song whose shape is known, so timing and loop closing can be checked
// against where the notes must be.
#include <gtest/gtest.h>

#include <cmath>

#include "clip_measure.hpp"
#include "game/audio/synth/dsp_constants.hpp"
#include "game/audio/synth/song.hpp"

namespace dravio::synth {

namespace {
Song kickOnly() {
    Song s;
    s.name = "test: kick";
    s.bpm = 120.0f;
    s.reverbLevel = 0.0f;
    Section a;
    a.bars = 2;
    a.chords = {0};
    a.kick = "x...x...x...x...";
    a.crash = false;
    s.sections = {a};
    return s;
}

float energyNear(const Mono& m, double seconds) {
    long c = secondsToSamples(seconds);
    double e = 0.0;
    for (long i = c; i < c + 441 && i < long(m.size()); ++i) e += double(m[size_t(i)]) * m[size_t(i)];
    return float(e);
}
}  // namespace

TEST(SongRenderer, LoopIsExactlyTheBarsAndKicksLandOnTheBeat) {
    Song s = kickOnly();
    EXPECT_DOUBLE_EQ(songSeconds(s), 4.0);  // two bars of 4/4 at 120 bpm
    Stereo out = renderSong(s);
    ASSERT_EQ(out.frames(), size_t(4 * SAMPLE_RATE));
    for (int beat = 0; beat < 8; ++beat) {
        float on = energyNear(out.l, beat * 0.5);
        float off = energyNear(out.l, beat * 0.5 + 0.3);
        EXPECT_GT(on, 20.0f * off) << "beat " << beat;
    }
}

TEST(SongRenderer, DroppedBarsLeaveTheBeatOut) {
    Song s = kickOnly();
    s.sections[0].dropBars = 1;
    Stereo out = renderSong(s);
    for (int beat = 0; beat < 8; ++beat) {
        float on = energyNear(out.l, beat * 0.5);
        if (beat < 4)
            EXPECT_LT(on, 1e-6f) << "beat " << beat;
        else
            EXPECT_GT(on, 1.0f) << "beat " << beat;
    }
}

TEST(SongRenderer, NoteRingingPastTheEndIsHeardAtTheStart) {
    Song s = kickOnly();
    s.sections[0].kick = "";
    s.sections[0].pad = std::string(31, '.') + "x";  // a chord on the very last step
    s.pad.env = {0.01f, 0.1f, 0.8f, 0.8f};
    s.pad.reverb = 0.0f;
    Stereo out = renderSong(s);
    // The chord starts 1/8 s before the end and rings on, so the loop's first moment has it.
    EXPECT_GT(dravio::test::rmsOf(std::vector<float>(out.l.begin(), out.l.begin() + 4410)), 0.05f);
    EXPECT_LT(dravio::test::rmsOf(std::vector<float>(out.l.begin() + 88200, out.l.begin() + 92610)), 0.01f);
    dravio::test::Seam seam = dravio::test::loopSeam(out.l);
    EXPECT_LE(seam.jump, 1.1f * seam.largestStep + 1e-4f);
}

TEST(SongRenderer, SameSongSameSamplesAndNoSongNoSound) {
    Song s = kickOnly();
    s.sections[0].melody = true;
    Stereo a = renderSong(s), b = renderSong(s);
    EXPECT_EQ(a.l, b.l);
    EXPECT_EQ(a.r, b.r);
    Song empty;
    EXPECT_EQ(renderSong(empty).frames(), 0u);
}

}  // namespace dravio::synth
