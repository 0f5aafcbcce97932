// The run scene driven through the automation contract: the real program, headless and
// scripted, with the keys and touches a player would use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../../app/program_run.hpp"
#include "../../platform/temp_dir.hpp"

namespace dravio::test {
namespace {

using Json = nlohmann::json;

// Runs the game with a script; returns its inspect lines.
std::vector<Json> runGame(const std::string& script, double frameDt, double until,
                          const std::string& scene = "lvl_son2_truck") {
    // Every run gets a folder of its own, so files written by one run cannot influence the next.
    dravio::testing::TempDir tmp;
    std::ostringstream args;
    // The fixed seed makes runs repeatable. The stream writes six significant digits, so 1/60
    // reaches the program as 0.0166667.
    args << "--seed 1 --frame-dt " << frameDt << " --scene " << scene << " --until " << until;
    return runProgram(tmp.path(), script, args.str());
}

// Uses at(), which throws for an absent key, so a misspelt path fails the test and does not yield
// a null. The path must be spelt just as in the inspect entry.
const Json& value(const Json& line, const std::string& path) { return line.at("values").at(path); }

// Keeps the traffic parked: the next release is never due.
const char* kNoTraffic =
    R"({"frame": 1, "set": {"path": "RandomCarSpawner/RandomCarSpawner.nextSpawnTime", "value": 1e9}})"
    "\n";
// The run scene's HUD counts the run in; these drive from the first frame on.
const char* kSkipCountIn = R"({"frame": 1, "set": {"path": "GameStateManager.gameState", "value": "RUNNING"}})"
                           "\n";

// The car is chosen by an index from 0, so 2 is the third. The choice and carSpeed are set before
// the scene is loaded, so that the load already finds them.
TEST(RunScene, ThirdCarHeldOnTheGasOnAnEmptyRoadReachesItsTopSpeedInSeventhGear) {
    std::ostringstream s;
    s << R"({"frame": 0, "set": {"path": "Globals.selectedCar", "value": 2}})"
         "\n"
      << R"({"frame": 0, "set": {"path": "GameStateManager.carSpeed", "value": 115}})"
         "\n"
      << R"({"frame": 0, "load": "lvl_son2_truck"})"
         "\n"
      << kNoTraffic
      << R"({"frame": 1, "key": "up", "down": true})"
         "\n"
      << R"({"frame": 2, "set": {"path": "GameStateManager.gameState", "value": "RUNNING"}})"
         "\n";
    // One sample every 15 frames, half a second at 30 frames a second. Frames 2 to 1337 give 90
    // lines, above the 80 required below.
    for (int f = 2; f < 45 * 30; f += 15)
        s << R"({"frame": )" << f
          << R"(, "inspect": ["#body/CarMover.curSpeed", "#body/CarMover.curGear", "GameStateManager.gameState"]})"
          << "\n";
    const auto lines = runGame(s.str(), 1.0 / 30.0, 45.0);
    ASSERT_GT(lines.size(), 80u);
    // The first sample shares frame 2 with the change to RUNNING. It stands later in the script,
    // so it already sees the new state.
    EXPECT_EQ(value(lines.front(), "GameStateManager.gameState"), "RUNNING");
    double highest = 0;
    for (const Json& l : lines) {
        const double v = value(l, "#body/CarMover.curSpeed").get<double>();
        highest = std::max(highest, v);
        // Checked on every sample and not just the last, so a drop out of seventh gear at high
        // speed is caught too.
        if (v > 175.0) {
            EXPECT_EQ(value(l, "#body/CarMover.curGear"), 7) << l.dump();
        }
    }
    // The limit must hold throughout the run, so the highest sample is kept; the margin is for
    // rounding only. The next check makes sure the car really got there.
    EXPECT_LE(highest, 204.5 + 1e-4);
    EXPECT_NEAR(value(lines.back(), "#body/CarMover.curSpeed").get<double>(), 204.5, 0.06);
    EXPECT_EQ(value(lines.back(), "#body/CarMover.curGear"), 7);
}

// Starts 1 above the base speed of 25, so one long frame of braking would go below it if the speed
// were not held there.
TEST(RunScene, BrakeAt26WithATenthOfASecondFrameStopsAtBaseSpeed) {
    const std::string script = R"({"frame": 3, "set": {"path": "#body/CarMover.curSpeed", "value": 26}}
{"frame": 3, "touch": {"id": 0, "x": 200, "y": 80, "phase": "began"}}
{"frame": 4, "inspect": ["#body/CarMover.curSpeed", "#body/CarMover.vertical", "#body/CarMover.brakePressed"]}
{"frame": 6, "inspect": ["#body/CarMover.curSpeed", "#body/CarMover.vertical", "GameStateManager.timesBrakePressed"]}
)";
    const auto lines = runGame(kSkipCountIn + script, 0.1, 1.0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(value(lines[0], "#body/CarMover.curSpeed").get<double>(), 25.0);
    // In the first sample the brake is still at work. Two frames later the speed has nothing left
    // to lose and the drive input is back at 0, though the finger is still down.
    EXPECT_EQ(value(lines[0], "#body/CarMover.vertical"), -1.0);
    EXPECT_EQ(value(lines[0], "#body/CarMover.brakePressed"), true);
    EXPECT_DOUBLE_EQ(value(lines[1], "#body/CarMover.curSpeed").get<double>(), 25.0);
    EXPECT_EQ(value(lines[1], "#body/CarMover.vertical"), 0.0);
    // The brake touch goes on being counted after the car has reached base speed.
    EXPECT_EQ(value(lines[1], "GameStateManager.timesBrakePressed"), 15) << "five physics steps a frame, three frames";
}

TEST(RunScene, SteeringIntoTheEdgeClampsAndHitsOnce) {
    // The arrow key tilts the phone; the muscle car is the widest of the five.
    const std::string script = R"({"frame": 0, "set": {"path": "Globals.selectedCar", "value": 2}}
{"frame": 0, "load": "lvl_son2_truck"}
{"frame": 1, "set": {"path": "RandomCarSpawner/RandomCarSpawner.nextSpawnTime", "value": 1e9}}
{"frame": 2, "key": "right", "down": true}
{"at": 3.0, "inspect": ["#body.position", "#body/CarMover.boundaryHits", "#body/CarMover.carWidth", "#body/CarMover.horizontal"]}
{"at": 3.0, "key": "right", "down": false}
{"at": 3.0, "key": "left", "down": true}
{"at": 7.0, "inspect": ["#body.position", "#body/CarMover.boundaryHits"]}
)";
    const auto lines = runGame(script, 1.0 / 60.0, 7.2);
    ASSERT_EQ(lines.size(), 2u);
    // The car's x stops where 50 less its width is reached, so the expected limit is taken from
    // the width the game reports and holds for whichever car is loaded.
    const double m = 50.0 - value(lines[0], "#body/CarMover.carWidth").get<double>();
    EXPECT_NEAR(value(lines[0], "#body.position")[0].get<double>(), m, 1e-4);
    // The key is held against the edge until 3 s, yet the count is 1: leaning on the edge is one
    // hit, not one per frame.
    EXPECT_EQ(value(lines[0], "#body/CarMover.boundaryHits"), 1);
    EXPECT_EQ(value(lines[0], "#body/CarMover.horizontal"), 1.0) << "0.2 g of tilt is past full lock";
    // The second half steers the other way for four seconds, so the car must leave the right edge,
    // cross the road and stop at the mirrored limit, adding one more hit.
    EXPECT_NEAR(value(lines[1], "#body.position")[0].get<double>(), -m, 1e-4);
    EXPECT_EQ(value(lines[1], "#body/CarMover.boundaryHits"), 2);
}

TEST(RunScene, DesertTwinDrivesTheSame) {
    const std::string script = R"({"frame": 1, "key": "up", "down": true}
{"at": 4.0, "inspect": ["#body/CarMover.curSpeed", "#body/CarMover.curGear", "GameStateManager.gameState", "Main Camera.position", "#body.position"]}
)";
    // The scene named here replaces the default one; the script itself loads nothing.
    const auto lines = runGame(kSkipCountIn + script, 1.0 / 60.0, 4.1, "lvl_son4");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("scene"), "lvl_son4");
    // Four seconds on the gas from the first frame must be enough to pass 80.
    EXPECT_GT(value(lines[0], "#body/CarMover.curSpeed").get<double>(), 80.0);
    // The eye rides with the car, just behind and left of its origin.
    const Json& cam = value(lines[0], "Main Camera.position");
    const Json& car = value(lines[0], "#body.position");
    // Positions are arrays of x, y and z, with z along the road. The camera must be behind the
    // car's origin by less than 5 units, and to its left on x.
    EXPECT_LT(cam[2].get<double>(), car[2].get<double>());
    EXPECT_GT(cam[2].get<double>(), car[2].get<double>() - 5.0);
    EXPECT_LT(cam[0].get<double>(), car[0].get<double>());
}

TEST(RunScene, HardBrakingAtSpeedLaysMarksThatRunBackFromTheTyres) {
    // Down is the brake touch in the tilt scheme; above 80 both marks appear and grow.
    const std::string script =
        R"({"frame": 1, "set": {"path": "RandomCarSpawner/RandomCarSpawner.nextSpawnTime", "value": 1e9}}
{"frame": 1, "key": "up", "down": true}
{"at": 6.0, "key": "up", "down": false}
{"at": 6.0, "key": "down", "down": true}
{"at": 6.3, "inspect": ["#body/CarMover.curSpeed", "skid_left.activeInHierarchy", "skid_left.localScale", "skid_right.activeInHierarchy", "skid_left.position", "skid_left_mark.position"]}
)";
    // The sample comes 0.3 s after the brake goes down, early enough for the car still to be above
    // 80, which the first check confirms before the marks are looked at.
    const auto lines = runGame(kSkipCountIn + script, 1.0 / 60.0, 6.4);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GT(value(lines[0], "#body/CarMover.curSpeed").get<double>(), 80.0);
    EXPECT_EQ(value(lines[0], "skid_left.activeInHierarchy"), true);
    EXPECT_EQ(value(lines[0], "skid_right.activeInHierarchy"), true);
    // The mark grows by its scale along x, so a value above 10 shows it has been stretched and not
    // merely switched on.
    EXPECT_GT(value(lines[0], "skid_left.localScale")[0].get<double>(), 10.0) << "the mark grew";
    // The mark's mesh lies behind the point where it starts, along the road.
    EXPECT_LT(value(lines[0], "skid_left_mark.position")[2].get<double>(),
              value(lines[0], "skid_left.position")[2].get<double>());
}

// Values a careless script writes into a running game: each out-of-range or non-finite one is
// refused and the field keeps what it had, so the car drives on with finite positions.
struct ScriptedValue {
    // Where the script writes the value, and also the key under which it is read back.
    const char* path;
    const char* value;  // JSON text
    // Whether the field is to take the value; if not, it must read the same before and after.
    bool accepted;
    const char* result;  // JSON text read back a frame later; null: whatever the game made of it
};

TEST(RunScene, ScriptedValuesOutOfRangeAreRefusedAndTheRunGoesOn) {
    // The order matters, since an accepted value stays in force for the cases after it; timeScale
    // goes back to 1 so the later ones run at normal speed. 1e39 is too big for a float, while
    // 1e38 fits and must be refused by range. 2147483648 is one past the largest 32-bit int.
    // 0.699999988079071 is the float nearest 0.7, read as a double.
    const ScriptedValue cases[] = {
        {"#body/CarMover.curSpeed", "1e39", false, nullptr},
        {"#body/CarMover.curSpeed", "-5", false, nullptr},
        {"#body/CarMover.curSpeed", "80", true, nullptr},
        {"GameStateManager.carSpeed", "1e38", false, "95.0"},
        {"GameStateManager.carSpeed", "150", true, "150.0"},
        {"Time.timeScale", "1e30", false, "1.0"},
        {"Time.timeScale", "2", true, "2.0"},
        {"Time.timeScale", "1", true, "1.0"},
        {"#body/CarMover.curGear", "8", false, nullptr},
        {"#body/CarMover.curGear", "2147483648", false, nullptr},
        {"RandomCarSpawner/RandomCarSpawner.spawnInterval", "0", false, "0.699999988079071"},
        {"SoundManager.musicVolume", "1e30", false, nullptr},
    };
    std::ostringstream s;
    // The cases begin about 3.3 s into the run and follow two frames apart, so twelve of them take
    // frames 200 to 222.
    int frame = 200;
    for (const auto& c : cases) {
        // The three entries share a frame number and run in script order: read, write, read. A
        // refused write to a changing field such as curSpeed must therefore read back exactly what
        // was there just before.
        s << R"({"frame": )" << frame << R"(, "inspect": [")" << c.path
          << R"("]})"
             "\n"
          << R"({"frame": )" << frame << R"(, "set": {"path": ")" << c.path << R"(", "value": )" << c.value << "}}\n"
          << R"({"frame": )" << frame << R"(, "inspect": [")" << c.path
          << R"(", "#body.position"]})"
             "\n";
        frame += 2;
    }
    // One last sample two seconds after the final case, to see the car still driving.
    s << R"({"frame": )" << frame + 120
      << R"(, "inspect": ["#body.position", "#body/CarMover.curSpeed"]})"
         "\n";
    // The run goes on ten frames past the last sample, so the sample is sure to be taken.
    const auto lines = runGame(s.str(), 1.0 / 60.0, (frame + 130) / 60.0);
    ASSERT_EQ(lines.size(), std::size(cases) * 2 + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const Json before = value(lines[2 * i], c.path), after = value(lines[2 * i + 1], c.path);
        if (c.accepted) {
            // Exact comparison works because the accepted values, such as 80 and 150, are whole
            // numbers that a float holds without rounding.
            EXPECT_EQ(after.get<double>(), Json::parse(c.value).get<double>()) << c.path << " = " << c.value;
        } else {
            EXPECT_EQ(after, before) << c.path << " = " << c.value << " was taken";
        }
        if (c.result) {
            EXPECT_EQ(after, Json::parse(c.result)) << c.path;
        }
        // Checked after each write, so the first value that spoils the position is named in the
        // failure.
        for (const auto& x : value(lines[2 * i + 1], "#body.position"))
            EXPECT_TRUE(std::isfinite(x.get<double>())) << c.path;
    }
    const Json& last = lines.back();
    for (const auto& x : value(last, "#body.position")) EXPECT_TRUE(std::isfinite(x.get<double>()));
    EXPECT_GT(value(last, "#body/CarMover.curSpeed").get<double>(), 0.0);
}

}  // namespace
}  // namespace dravio::test
