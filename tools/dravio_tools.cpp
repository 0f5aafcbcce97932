// dravio-tools: helpers for the people who make the game, not part of it.
//
//   dravio-tools export-sounds DIR   writes every clip of the synthesized sound bank to DIR as
//                                    a WAV file, for listening, and prints each clip's length,
//                                    peak, loudness and the time its synthesis took.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/wav_file.hpp"
#include "game/audio/synth/sound_bank.hpp"

namespace {

// Exit code 2 keeps a wrong command line apart from a failed export, which returns 1.
int usage() {
    std::fprintf(stderr, "usage: dravio-tools export-sounds DIR\n");
    return 2;
}

// Handles one clip at a time: synthesize, measure, convert, write, print. A clip that fails is
// reported and counted, and the loop goes on, so one bad clip does not cost the rest; any failure
// makes the result 1.
int exportSounds(const std::filesystem::path& dir) {
    using namespace dravio;
    std::error_code ec;
    // A folder that already exists is no error here, so an export can be repeated into the same
    // one.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot make the folder %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::printf("%-24s %8s %8s %8s %6s %9s\n", "clip", "seconds", "peak", "rms", "ch", "synth ms");
    int failures = 0;
    for (const std::string& path : SoundBank::allClipPaths()) {
        PcmClip clip;
        const auto t0 = std::chrono::steady_clock::now();
        if (!SoundBank::synthesize(path, clip)) {
            std::fprintf(stderr, "%s: the sound bank cannot make it\n", path.c_str());
            ++failures;
            continue;
        }
        // Taken before measuring and writing, so the time covers synthesis alone.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        PcmData pcm;
        pcm.sampleRate = clip.sampleRate;
        pcm.channels = clip.channels;
        pcm.samples.reserve(clip.samples.size());
        double peak = 0, sum = 0;
        for (float s : clip.samples) {
            // Peak and rms use the samples before clamping, so a clip that exceeds full scale
            // shows a peak above 1 even though its file is clipped.
            peak = std::max(peak, double(std::fabs(s)));
            sum += double(s) * s;
            // Without the clamp a sample of 1.5 would become 49151, which does not fit in 16 bits;
            // with it the result is 32767. Likewise 0.5 gives 16384 and -1 gives -32767.
            pcm.samples.push_back(int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)));
        }
        const double rms = clip.samples.empty() ? 0.0 : std::sqrt(sum / double(clip.samples.size()));
        std::string name = path;
        // A slash left in the name would point into a subfolder that is not created here.
        std::replace(name.begin(), name.end(), '/', '_');
        std::string err;
        if (!wav::writeAtomically(dir / (name + ".wav"), wav::encode(pcm), err)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), err.c_str());
            ++failures;
            continue;
        }
        std::printf("%-24s %8.2f %8.3f %8.3f %6d %9.1f\n", path.c_str(), clip.seconds(), peak, rms, clip.channels, ms);
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[1] is read only when it exists.
    if (argc == 3 && std::string(argv[1]) == "export-sounds") return exportSounds(argv[2]);
    return usage();
}
