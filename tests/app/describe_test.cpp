// `dravio --describe`: the modder's reference of every declared field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/temp_dir.hpp"
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"

namespace dravio::test {
namespace {

using ::testing::HasSubstr;

// Launches the built binary through a shell with `--describe` and checks the text it prints. Each
// test gets a Described holding exit code, standard output and standard error, then looks for
// exact fragments, spacing included, so a change to the printed layout breaks them. One test also
// builds the component in this process and uses its own field list as the measure of completeness.
struct Described {
    int code = -1;
    std::string out, err;
};

// The shell sends standard error to a file while the pipe carries standard output, so the two
// never mix. A code of -1 means the pipe could not be opened or the program did not exit normally.
Described describe(const std::string& args) {
    const testing::TempDir tmp;
    const auto& dir = tmp.path();
    const auto errPath = dir / "err.txt";
    const std::string cmd = std::string(DRAVIO_BINARY) + " --describe " + args + " 2>" + errPath.string();
    Described r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[65536];
    // Reads to the end before pclose: a long listing could otherwise fill the pipe and leave the
    // program blocked or cut off.
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after pclose has waited for the command, so the error text is complete.
    std::ifstream in(errPath);
    std::ostringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    return r;
}

TEST(Describe, OneComponentListsEveryFieldWithTypeUnitRangeDefaultAndMeaning) {
    const Described r = describe("CarMover");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("CarMover (component)\n"));
    EXPECT_THAT(r.out, HasSubstr("  curSpeed (float)  unit: speed units  range: 0..1000  default: 0\n"));
    EXPECT_THAT(r.out, HasSubstr("  carWidth (float)  unit: world units  range: 0.5..20  default: 6.2\n"));
    EXPECT_THAT(r.out, HasSubstr("  initPos (vec3)  unit: world units  default: [0, 0, 0]\n"));
    EXPECT_THAT(r.out, HasSubstr("  curGear (int)  range: 1..7  default: 1\n"));
    EXPECT_THAT(r.out, HasSubstr("  curLaneNo (int, read-only)"));
    // Every declared field is there.
    auto c = ComponentRegistry::instance().create("CarMover");
    ASSERT_TRUE(c);
    FieldNameLister names;
    c->fields(names);
    // Guards the loop below, which would pass without checking anything if the lister came back
    // empty.
    EXPECT_GT(names.names.size(), 80u);
    // The line break, indent and " (" pin the whole name, so a field cannot pass by matching the
    // tail of a longer one.
    for (const auto& n : names.names) EXPECT_THAT(r.out, HasSubstr("\n  " + n + " (")) << n;
}

TEST(Describe, StaticFieldsAreDescribedUnderTheirClass) {
    const Described r = describe("GameStateManager");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("GameStateManager (component)\n"));
    EXPECT_THAT(r.out, HasSubstr("GameStateManager (static fields, as GameStateManager.field)\n"));
    EXPECT_THAT(r.out, HasSubstr("  GameStateManager.carSpeed (float)  unit: rating  range: 0..500  default: 95\n"));
    const Described t = describe("Time");
    EXPECT_THAT(t.out, HasSubstr("  Time.timeScale (float)  unit: 0..100  range: 0..100  default: 1\n"));
}

TEST(Describe, EveryComponentAndEveryFieldOfTheGameSaysWhatItMeans) {
    const Described r = describe("");
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* name : {"CarMover", "TrafficMover", "RandomCarSpawner", "SoundManager", "YolManager2", "Camera",
                             "ParticleSystem", "Label", "BoxCollider"})
        EXPECT_THAT(r.out, HasSubstr(std::string("\n") + name + " (component)\n")) << name;
    EXPECT_THAT(r.out, HasSubstr("SoundManager (static fields"));
    std::istringstream in(r.out);
    std::string line, field;
    while (std::getline(in, line)) {
        // Two spaces start a field line and six start its description, so `field` keeps the latest
        // field and a failure can say which one lacks a text.
        if (line.rfind("  ", 0) == 0 && line.rfind("      ", 0) != 0) field = line;
        EXPECT_NE(line, "      (no description)") << field;
    }
}

TEST(Describe, AnUnknownNameIsAnErrorWithExitCodeTwo) {
    const Described r = describe("CarMoover");
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_THAT(r.err, HasSubstr("no component or class named 'CarMoover'"));
}

}  // namespace
}  // namespace dravio::test
