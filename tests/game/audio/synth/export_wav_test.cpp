// Listening aid: with DRAVIO_SYNTH_WAV_DIR set, writes every clip of the bank there as a WAV and
// prints its peak, RMS and duration. Skipped otherwise.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "clip_measure.hpp"
#include "game/audio/synth/sound_bank.hpp"

namespace dravio::test {

TEST(SoundBankExport, WritesEveryClipAsWav) {
    const char* dir = std::getenv("DRAVIO_SYNTH_WAV_DIR");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set DRAVIO_SYNTH_WAV_DIR to write the clips";
    std::filesystem::create_directories(dir);
    std::printf("%-24s %8s %8s %8s %6s %9s\n", "clip", "seconds", "peak", "rms", "ch", "synth ms");
    for (const std::string& path : SoundBank::allClipPaths()) {
        PcmClip clip;
        auto t0 = std::chrono::steady_clock::now();
        ASSERT_TRUE(SoundBank::synthesize(path, clip));
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::string name = path;
        for (char& ch : name) if (ch == '/') ch = '_';
        ASSERT_TRUE(writeWav(std::filesystem::path(dir) / (name + ".wav"), clip));
        std::printf("%-24s %8.2f %8.3f %8.3f %6d %9.1f\n", path.c_str(), clip.seconds(), peakOf(clip.samples),
                    rmsOf(clip.samples), clip.channels, ms);
    }
}

}  // namespace dravio::test
