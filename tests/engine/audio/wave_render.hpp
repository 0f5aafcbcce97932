#pragma once
// Listening without ears: a test re-runs one of its own disabled cases in a child process whose
// OpenAL Soft writes everything it mixes to a WAV file (the "wave" output, set up through an
// alsoft.conf), then measures that file. A child is needed because OpenAL Soft reads its
// configuration once per process.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/pcm_clip.hpp"

extern char** environ;

namespace dravio::test {

// Set in the child: where its mix goes.
inline const char* waveChildOutput() { return std::getenv("DRAVIO_WAVE_CHILD_OUT"); }

// Runs the disabled test `testName` ("Suite.DISABLED_Case") of this binary with OpenAL Soft's
// wave writer aimed at `wavFile`. Returns the child's exit code (-1 when it could not start).
inline int renderInChild(const std::string& testName, const std::filesystem::path& wavFile) {
    const std::filesystem::path conf = wavFile.parent_path() / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\nsample-type=float32\n"
                        << "[wave]\nfile=" << wavFile.string() << "\n";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        if (kv.rfind("ALSOFT_", 0) == 0 || kv.rfind("DRAVIO_WAVE_CHILD_OUT=", 0) == 0) continue;
        env.push_back(kv);
    }
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back("ALSOFT_CONF=" + conf.string());
    env.push_back("DRAVIO_WAVE_CHILD_OUT=" + wavFile.string());
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=" + testName;
    std::string disabled = "--gtest_also_run_disabled_tests";
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Level {
    double peak = 0;  // largest magnitude, 0..1 (1 is full scale)
    double rms = 0;
    double dbfs() const { return rms > 0 ? 20 * std::log10(rms) : -200; }
};

// Level of the samples between `from` and `to` seconds (all channels).
inline Level measure(const PcmClip& c, double from = 0, double to = 1e9) {
    Level l;
    const size_t a = std::min(c.samples.size(), size_t(std::max(0.0, from) * c.sampleRate) * size_t(c.channels));
    const size_t b = std::min(c.samples.size(), size_t(std::max(0.0, to) * c.sampleRate) * size_t(c.channels));
    double sum = 0;
    for (size_t i = a; i < b; ++i) {
        l.peak = std::max(l.peak, double(std::fabs(c.samples[i])));
        sum += double(c.samples[i]) * c.samples[i];
    }
    if (b > a) l.rms = std::sqrt(sum / double(b - a));
    return l;
}

// Upward zero crossings per second of the first channel between `from` and `to` seconds: the
// frequency of a plain tone.
inline double crossingsPerSecond(const PcmClip& c, double from, double to) {
    const size_t a = size_t(from * c.sampleRate),
                 b = std::min(c.samples.size() / size_t(c.channels), size_t(to * c.sampleRate));
    int n = 0;
    for (size_t i = a + 1; i < b; ++i)
        if (c.samples[(i - 1) * c.channels] < 0 && c.samples[i * c.channels] >= 0) ++n;
    return n / (double(b - a) / c.sampleRate);
}

}  // namespace dravio::test
