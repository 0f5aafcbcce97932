// Two runs of the real program with the same seed, script and frame step print the same
// standard output, byte for byte: every order that decides a game event (contacts, spawns,
// updates) follows creation order, never memory addresses or hash order.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/temp_dir.hpp"

namespace dravio::test {
namespace {

// The autopilot drives a whole run; every second one line lists the position of every traffic
// car, the player's car and the run's state.
std::string script() {
    std::ostringstream s;
    for (int t = 1; t <= 120; ++t)
        s << R"({"at": )" << t
          << R"(, "inspect": ["@TrafficMover[].position", "@TrafficMover[]/TrafficMover.curSpeed", "#body.position", )"
          << R"("#body/CarMover.curSpeed", "GameStateManager.gameState", "GameStateManager.carState", )"
          << R"("RandomCarSpawner/RandomCarSpawner.activeTrafficCount"]})" << "\n";
    return s.str();
}

std::string runOnce(const std::filesystem::path& dir, const std::string& scene, int run) {
    const auto scriptPath = dir / "script.jsonl";
    std::ofstream(scriptPath) << script();
    const auto data = dir / ("data" + std::to_string(run));
    std::ostringstream cmd;
    cmd << DRAVIO_BINARY << " --headless --seed 7 --frame-dt 0.0166667 --autopilot --scene " << scene
        << " --until 121 --data-dir " << data.string() << " --script " << scriptPath.string() << " 2>"
        << (dir / ("log" + std::to_string(run) + ".txt")).string();
    FILE* p = popen(cmd.str().c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "cannot run " << cmd.str();
        return {};
    }
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << cmd.str();
    return out;
}

class SameSeedSameGame : public ::testing::TestWithParam<const char*> {};

TEST_P(SameSeedSameGame, TwoAutopilotRunsPrintTheSameLinesByteForByte) {
    const testing::TempDir tmp;
    const auto& dir = tmp.path();
    const std::string a = runOnce(dir, GetParam(), 1);
    const std::string b = runOnce(dir, GetParam(), 2);

    // The runs are worth comparing: a line a second, traffic on the road, the car moving.
    std::istringstream in(a);
    std::string line, first, last;
    int lines = 0;
    while (std::getline(in, line)) {
        if (first.empty()) first = line;
        last = line;
        ++lines;
    }
    EXPECT_EQ(lines, 120);
    EXPECT_NE(last.find("\"@TrafficMover[].position\":[{"), std::string::npos) << last.substr(0, 300);
    EXPECT_NE(first.find("\"scene\":\"" + std::string(GetParam()) + "\""), std::string::npos) << first.substr(0, 300);
    EXPECT_EQ(last.find("null"), std::string::npos) << "a path did not resolve: " << last.substr(0, 300);

    if (a != b) {
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        const size_t from = a.rfind('\n', i) == std::string::npos ? 0 : a.rfind('\n', i) + 1;
        ADD_FAILURE() << "the runs part at byte " << i << ":\n  " << a.substr(from, 400) << "\n  " << b.substr(from, 400);
    }
}

INSTANTIATE_TEST_SUITE_P(Locations, SameSeedSameGame, ::testing::Values("lvl_son2_truck", "lvl_son4"));

}  // namespace
}  // namespace dravio::test
