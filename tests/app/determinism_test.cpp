// Two runs of the real program with the same seed, script and frame step print the same
// standard output, byte for byte: every order that decides a game event (contacts, spawns,
// updates) follows creation order, never memory addresses or hash order; so with the whole
// traffic pool on the road, as the headless benchmark drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/temp_dir.hpp"

namespace dravio::test {
namespace {

// The autopilot drives a whole run; every second one line lists the position of every traffic
// car, the player's car and the run's state. `fullPool`: every second the spawner may put its
// whole pool on the road.
std::string script(bool fullPool) {
    std::ostringstream s;
    for (int t = 1; t <= 120; ++t) {
        if (fullPool)
            s << R"({"at": )" << t
              << R"(, "set": {"path": "RandomCarSpawner/RandomCarSpawner.maxActiveTrafficNo", "value": 1000}})"
              << "\n";
        s << R"({"at": )" << t
          << R"(, "inspect": ["@TrafficMover[].position", "@TrafficMover[]/TrafficMover.curSpeed", "#body.position", )"
          << R"("#body/CarMover.curSpeed", "GameStateManager.gameState", "GameStateManager.carState", )"
          << R"("RandomCarSpawner/RandomCarSpawner.activeTrafficCount"]})"
          << "\n";
    }
    return s.str();
}

std::string runOnce(const std::filesystem::path& dir, const std::string& scene, bool fullPool, int run) {
    const auto scriptPath = dir / "script.jsonl";
    std::ofstream(scriptPath) << script(fullPool);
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

struct Case {
    const char* scene;
    bool fullPool;
};

class SameSeedSameGame : public ::testing::TestWithParam<Case> {};

TEST_P(SameSeedSameGame, TwoAutopilotRunsPrintTheSameLinesByteForByte) {
    const testing::TempDir tmp;
    const auto& dir = tmp.path();
    const std::string scene = GetParam().scene;
    const std::string a = runOnce(dir, scene, GetParam().fullPool, 1);
    const std::string b = runOnce(dir, scene, GetParam().fullPool, 2);

    // The runs are worth comparing: a line a second, traffic on the road, the car moving.
    std::istringstream in(a);
    std::string line, first, last;
    int lines = 0, mostCars = 0;
    const std::string count = "\"RandomCarSpawner/RandomCarSpawner.activeTrafficCount\":";
    while (std::getline(in, line)) {
        if (first.empty()) first = line;
        last = line;
        ++lines;
        if (const size_t at = line.find(count); at != std::string::npos && lines <= 30)
            mostCars = std::max(mostCars, std::atoi(line.c_str() + at + count.size()));
    }
    // In its first 30 s the road holds the capped traffic (8 cars, a few more later), or with
    // the whole pool allowed, twice as many.
    if (GetParam().fullPool)
        EXPECT_GE(mostCars, 14);
    else
        EXPECT_LE(mostCars, 10);
    EXPECT_EQ(lines, 120);
    EXPECT_NE(last.find("\"@TrafficMover[].position\":[{"), std::string::npos) << last.substr(0, 300);
    EXPECT_NE(first.find("\"scene\":\"" + scene + "\""), std::string::npos) << first.substr(0, 300);
    EXPECT_EQ(last.find("null"), std::string::npos) << "a path did not resolve: " << last.substr(0, 300);

    if (a != b) {
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        const size_t from = a.rfind('\n', i) == std::string::npos ? 0 : a.rfind('\n', i) + 1;
        ADD_FAILURE() << "the runs part at byte " << i << ":\n  " << a.substr(from, 400) << "\n  "
                      << b.substr(from, 400);
    }
}

INSTANTIATE_TEST_SUITE_P(Locations, SameSeedSameGame,
                         ::testing::Values(Case{"lvl_son2_truck", false}, Case{"lvl_son4", false},
                                           Case{"lvl_son2_truck", true}, Case{"lvl_son4", true}),
                         [](const auto& i) {
                             return std::string(i.param.scene) + (i.param.fullPool ? "_FullPool" : "_CappedTraffic");
                         });

}  // namespace
}  // namespace dravio::test
