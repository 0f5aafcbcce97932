// dravio-tools: the developer's commands that sit beside the game.
//
//   dravio-tools export-sounds DIR [CLIP...]
//       writes every clip of the sound bank (or the named ones, "music/1", "sfx/horn" ...) into
//       DIR as a 16-bit WAV, and prints each clip's length, peak, RMS and synthesis time: for
//       listening to the synthesizer's work in an ordinary player.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/pcm_clip.hpp"
#include "game/audio/synth/sound_bank.hpp"

namespace dravio::tools {
namespace {

// Writes a 44-byte header, then the samples in the order held, so a stereo clip must already be
// interleaved. Numbers go out in the machine's byte order, which has to be little-endian to match
// WAV.
bool writeWav(const std::filesystem::path& file, const PcmClip& c) {
    std::ofstream f(file, std::ios::binary);
    if (!f) return false;
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto dataBytes = uint32_t(c.samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 1000 samples give 2000 data bytes, a size of
    // 2036 and a file of 2044.
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(uint16_t(c.channels));
    u32(uint32_t(c.sampleRate));
    u32(uint32_t(c.sampleRate * c.channels * 2));
    u16(uint16_t(c.channels * 2));
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (float s : c.samples) {
        // Clamping comes first because a louder sample would not fit 16 bits. 1.0 becomes 32767,
        // -1.0 becomes -32767 and 0.5 becomes 16384.
        auto v = int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        f.write(reinterpret_cast<const char*>(&v), 2);
    }
    return bool(f);
}

// An unknown clip or a failed write is counted and skipped, so the other clips are still exported;
// one such failure is enough to make the exit code 1.
int exportSounds(const std::filesystem::path& dir, std::vector<std::string> clips) {
    if (clips.empty()) clips = SoundBank::allClipPaths();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Tests the error code, not the return value, which is also false when the folder already
    // exists.
    if (ec) {
        std::fprintf(stderr, "dravio-tools: cannot make the folder '%s': %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    int failed = 0;
    std::printf("%-24s %8s %8s %8s %6s %9s\n", "clip", "seconds", "peak", "rms", "ch", "synth ms");
    for (const std::string& path : clips) {
        PcmClip clip;
        const auto t0 = std::chrono::steady_clock::now();
        if (!SoundBank::synthesize(path, clip)) {
            std::fprintf(stderr, "dravio-tools: the sound bank has no clip '%s'\n", path.c_str());
            ++failed;
            continue;
        }
        // Taken before the file is written, so the time covers synthesis alone.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::string name = path;
        // Flattens the path so that no subfolder is needed: "music/1" becomes "music_1.wav".
        std::replace(name.begin(), name.end(), '/', '_');
        const std::filesystem::path file = dir / (name + ".wav");
        if (!writeWav(file, clip)) {
            std::fprintf(stderr, "dravio-tools: cannot write '%s'\n", file.c_str());
            ++failed;
            continue;
        }
        float peak = 0.f;
        double sum = 0.0;
        for (float s : clip.samples) {
            // Measured on the samples before writeWav()'s clamping, so a peak above 1.0 tells that
            // the WAV was clipped. Samples 0.6 and -0.8 give a peak of 0.8 and an RMS of sqrt(1.0
            // / 2), about 0.707.
            peak = std::max(peak, std::fabs(s));
            sum += double(s) * s;
        }
        // An empty clip would otherwise divide zero by zero.
        const double rms = clip.samples.empty() ? 0.0 : std::sqrt(sum / double(clip.samples.size()));
        std::printf("%-24s %8.2f %8.3f %8.3f %6d %9.1f\n", path.c_str(), clip.seconds(), peak, rms, clip.channels, ms);
    }
    return failed == 0 ? 0 : 1;
}

// The stream picks the exit code: help that was asked for goes to stdout and returns 0, wrong
// usage goes to stderr and returns 2, distinct from the 1 of a failed export.
int usage(FILE* to) {
    std::fprintf(to,
                 "usage: dravio-tools COMMAND ...\n"
                 "  export-sounds DIR [CLIP...]  write the sound bank's clips into DIR as WAV files\n");
    return to == stdout ? 0 : 2;
}

}  // namespace
}  // namespace dravio::tools

int main(int argc, char** argv) {
    using namespace dravio::tools;
    if (argc < 2) return usage(stderr);
    const std::string cmd = argv[1];
    if (cmd == "-h" || cmd == "--help" || cmd == "help") return usage(stdout);
    if (cmd == "export-sounds") {
        if (argc < 3) return usage(stderr);
        // With only DIR given the range is empty, which exportSounds() takes as every clip; the
        // check above keeps argv + 3 from passing the end.
        return exportSounds(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    }
    std::fprintf(stderr, "dravio-tools: unknown command '%s'\n", cmd.c_str());
    return usage(stderr);
}
