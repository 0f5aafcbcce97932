// dravio-tools, run as a developer runs it: export-sounds writes the bank's clips as WAV files
// that read back as the clips themselves; mistakes give an exit code and a message.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "../platform/temp_dir.hpp"
#include "engine/audio/wav_file.hpp"
#include "game/audio/synth/sound_bank.hpp"

namespace dravio::test {
namespace {

struct ToolRun {
    // -1 stands for a run with no exit code: popen failed, or the tool was ended by a signal. It
    // cannot be mistaken for the 0, 1 and 2 the tool itself returns.
    int exitCode;
    std::string output;  // standard output and error
};

// Pastes `args` unquoted into a shell command, so spaces separate arguments. The pipe carries only
// standard output, hence "2>&1" to catch the usage text and error messages as well.
ToolRun tools(const std::string& args) {
    const std::string cmd = std::string(DRAVIO_TOOLS_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, "cannot run " + cmd};
    std::string out;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) out += buf;
    // pclose waits for the child and returns a wait status, not the exit code, so it has to be
    // decoded before it is compared.
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(DravioTools, ExportSoundsWritesTheNamedClipsAsTheyAre) {
    dravio::testing::TempDir dir;
    const ToolRun r = tools("export-sounds " + dir.path().string() + " sounds/horn_1 music/1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const std::string clip : {"sounds/horn_1", "music/1"}) {
        PcmClip made;
        ASSERT_TRUE(SoundBank::synthesize(clip, made));
        std::string name = clip;
        // Repeats the exporter's file naming: "sounds/horn_1" is read back from
        // "sounds_horn_1.wav". This replaces one slash only, and a clip path without any would
        // index out of range.
        name[name.find('/')] = '_';
        PcmData read;
        std::string why;
        ASSERT_TRUE(wav::read(dir.path() / (name + ".wav"), read, why)) << clip << ": " << why;
        EXPECT_EQ(read.sampleRate, made.sampleRate) << clip;
        EXPECT_EQ(read.channels, made.channels) << clip;
        EXPECT_EQ(read.samples.size(), made.samples.size()) << clip;
        EXPECT_NE(r.output.find(clip), std::string::npos) << "a line of measurements per clip";
    }
}

TEST(DravioTools, AnUnknownClipFailsAndTheOthersAreStillWritten) {
    dravio::testing::TempDir dir;
    const ToolRun r = tools("export-sounds " + dir.path().string() + " sounds/no_such_clip sounds/horn_1");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("no clip 'sounds/no_such_clip'"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "sounds_horn_1.wav"));
}

TEST(DravioTools, AMissingOrUnknownCommandShowsTheUsage) {
    // The cases give the tool an argc of 1, 2 and 3. The last has the right count, so it is turned
    // down by its command name alone.
    for (const std::string args : {"", "export-sounds", "play-sounds x"}) {
        const ToolRun r = tools(args);
        EXPECT_EQ(r.exitCode, 2) << "'" << args << "'";
        EXPECT_NE(r.output.find("usage: dravio-tools"), std::string::npos) << r.output;
    }
}

}  // namespace
}  // namespace dravio::test
