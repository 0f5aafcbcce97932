// The automation contract: script timing, the commands, and the inspector's paths.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include "../platform/log_capture.hpp"
#include "engine/automation/paths.hpp"
#include "engine/automation/script_runner.hpp"
#include "engine/input/input.hpp"
#include "engine_fixture.hpp"

namespace dravio::test {
namespace {

using ::testing::HasSubstr;

// Records what the game sees of the left key during each frame.
class KeyWatcher : public Component {
    DRAVIO_COMPONENT(KeyWatcher)
public:
    std::vector<std::string> seen;
    void onUpdate() override {
        seen.push_back(std::string(Input::getKeyDown("left") ? "down" : "") + (Input::getKey("left") ? "held" : "") +
                       (Input::getKeyUp("left") ? "up" : ""));
    }
};

// Gives each test an engine with input and a script runner that prints into `out`, and scene
// "alpha" already loaded.
class Automation : public EngineTest {
protected:
    void SetUp() override {
        EngineOptions o = options();
        // The engine gets the address of `out`, a member that is destroyed before the base class's
        // `engine`. Resetting the engine in TearDown, while `out` still exists, keeps that pointer
        // from dangling.
        o.automation = &out;
        o.input = true;
        boot(std::move(o));
        runner = engine->system<ScriptRunner>();
        ASSERT_TRUE(w().loadSceneNow("alpha"));
    }
    // Input is process-wide: leave no scripted tilt or held key to the next test.
    void TearDown() override {
        Input::reset();
        // One test leaves the time scale at 0.5 and another reads 1.0 from it, so it goes back to
        // 1 whatever order they run in.
        Time::setTimeScale(1.f);
        EngineTest::TearDown();
    }
    std::vector<Json> lines() {
        std::vector<Json> v;
        std::istringstream in(out.str());
        std::string l;
        while (std::getline(in, l)) v.push_back(Json::parse(l));
        return v;
    }
    std::ostringstream out;
    ScriptRunner* runner = nullptr;
};

TEST_F(Automation, CommandsRunAtTheStartOfTheirFrame) {
    runner->load(R"({"frame": 3, "inspect": ["Road/ProbeComponent.count"]}
{"at": 0.5, "inspect": ["Time.frameCount"]}
{"frame": 4, "set": {"path": "Road/ProbeComponent.count", "value": 7}}
{"frame": 4, "inspect": ["Road/ProbeComponent.count"]})");
    engine->runFrames(40);
    auto l = lines();
    // Four commands give three lines because `set` prints nothing. The lines come in the order the
    // commands ran: the `at` command is second in the script but last here.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0]["frame"], 3);
    EXPECT_EQ(l[0]["scene"], "alpha");
    EXPECT_EQ(l[0]["values"]["Road/ProbeComponent.count"], 3);
    EXPECT_EQ(l[1]["frame"], 4);
    // Both frame 4 commands run in script order, so the inspect already sees the 7 written just
    // before it. At frame 3 the field still held 3.
    EXPECT_EQ(l[1]["values"]["Road/ProbeComponent.count"], 7);
    // 0.5 s of real time is reached at the start of frame 29 (frame n starts at (n + 1) / 60).
    EXPECT_EQ(l[2]["frame"], 29);
    EXPECT_NEAR(l[2]["t"].get<double>(), 0.5, 1e-6);
}

TEST_F(Automation, PathsReadEveryKindOfTarget) {
    // The part before the slash picks an object by its name, by `#` or by `@` with a component
    // class. Without a slash, the field belongs to the object itself or to a class such as Time.
    // References read back as object names. Lane's positions differ by its parent Road at (0, 0,
    // 10): local (4, 0, 0) becomes world (4, 0, 10).
    const std::vector<std::pair<std::string, Json>> cases = {
        {"Road/ProbeComponent.speed", 2.5},
        {"#road/ProbeComponent.count", 3},
        {"@ProbeLink/ProbeLink.probe", "Road"},
        {"Linker/ProbeComponent.targets", Json::array({"Road", "Lane"})},
        {"Marker.active", false},
        {"Lane.activeInHierarchy", true},
        {"Lane.position", Json::array({4.0, 0.0, 10.0})},
        {"Lane.localPosition", Json::array({4.0, 0.0, 0.0})},
        {"#body.localScale", Json::array({1.0, 1.0, 1.0})},
        {"Time.timeScale", 1.0},
        {"Keeper/ProbeComponent.label", "kept"},
    };
    for (auto& [path, want] : cases) {
        std::string err;
        auto got = automation::readPath(path, err);
        ASSERT_TRUE(got.has_value()) << path << ": " << err;
        EXPECT_EQ(*got, want) << path;
    }
}

TEST_F(Automation, ListPathsReadEveryMatchingObjectInCreationOrder) {
    // Made in this order by the scene file (the template's root before its child "wheel"), then
    // one made while the scene runs.
    w().create("Late")->addComponent<ProbeComponent>()->speed = 4.f;
    std::string err;
    auto speeds = automation::readPath("@ProbeComponent[]/ProbeComponent.speed", err);
    ASSERT_TRUE(speeds) << err;
    std::vector<std::string> names;
    for (auto& e : *speeds) names.push_back(e["name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"Keeper", "Road", "Linker", "PlayerCar", "wheel", "Late"}));
    EXPECT_EQ((*speeds)[1]["value"], 2.5);
    EXPECT_EQ((*speeds)[4]["value"], 9.0);
    EXPECT_EQ((*speeds)[5]["value"], 4.0);
    auto roads = automation::readPath("#road[].position", err);
    ASSERT_TRUE(roads) << err;
    EXPECT_EQ(*roads, Json::parse(R"([{"name": "Road", "value": [0.0, 0.0, 10.0]}])"));
    // No matching object is a valid, empty list here, whereas a path without `[]` to a missing
    // object does not resolve.
    EXPECT_EQ(*automation::readPath("Nobody[].position", err), Json::array());
    EXPECT_FALSE(automation::readPath("@ProbeComponent[]", err));
    EXPECT_FALSE(automation::readPath("@ProbeComponent[]/ProbeComponent.nope", err));
}

TEST_F(Automation, UnresolvedPathsGiveNullAndAWarning) {
    // run() carries out the command at once, without waiting for a frame. The first four paths
    // fail in different places (object, field, component, class); the last shows that reading goes
    // on after them.
    runner->run(Json::parse(R"({"inspect": ["Nobody/ProbeComponent.speed", "Road/ProbeComponent.nope",
                                            "Road/Missing.speed", "NoClass.field", "Road/ProbeComponent.speed"]})"));
    auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    const Json& v = l[0]["values"];
    EXPECT_TRUE(v["Nobody/ProbeComponent.speed"].is_null());
    EXPECT_TRUE(v["Road/ProbeComponent.nope"].is_null());
    EXPECT_TRUE(v["Road/Missing.speed"].is_null());
    EXPECT_TRUE(v["NoClass.field"].is_null());
    EXPECT_EQ(v["Road/ProbeComponent.speed"], 2.5);
}

// One line asks for thousands of paths: the first ones are read, the rest left out with an
// error; the lists among them read every matching object as a line of one path would.
TEST_F(Automation, AnInspectLineReadsAtMostItsLimitOfPaths) {
    Json paths = Json::array();
    for (size_t i = 0; i < ScriptRunner::kMaxInspectPaths + 500; ++i) {
        w().create("P" + std::to_string(i));
        paths.push_back("P" + std::to_string(i) + ".active");
    }
    // Both list paths sit below the limit, so they are read. The result is keyed by path, so the
    // paths must stay distinct: a repeated one would lower the count checked below.
    paths[1] = "@ProbeComponent[]/ProbeComponent.speed";
    paths[3] = "#road[].position";
    std::string err;
    testing::LogCapture logs;
    runner->run(Json{{"inspect", paths}});
    auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    const Json& v = l[0]["values"];
    EXPECT_EQ(v.size(), ScriptRunner::kMaxInspectPaths);
    EXPECT_EQ(v["@ProbeComponent[]/ProbeComponent.speed"],
              *automation::readPath("@ProbeComponent[]/ProbeComponent.speed", err));
    EXPECT_GE(v["@ProbeComponent[]/ProbeComponent.speed"].size(), 5u);
    EXPECT_EQ(v["#road[].position"], Json::parse(R"([{"name": "Road", "value": [0.0, 0.0, 10.0]}])"));
    // Index 1000 is the first path past the limit, "P1000.active". It has no key at all, unlike an
    // unresolved path, which gets null.
    EXPECT_FALSE(v.contains(paths[ScriptRunner::kMaxInspectPaths].get<std::string>()));
    ASSERT_FALSE(logs.errors().empty());
    EXPECT_THAT(logs.errors()[0], HasSubstr("1500 paths in one line, at most 1000 are read"));
}

TEST_F(Automation, SetWritesFieldsReferencesAndObjects) {
    std::string err;
    EXPECT_TRUE(automation::writePath("Linker/ProbeComponent.target", "Lane", err)) << err;
    EXPECT_EQ(w().find("Linker")->getComponent<ProbeComponent>()->target.get(), w().find("Lane"));
    EXPECT_TRUE(automation::writePath("Marker.active", true, err)) << err;
    EXPECT_TRUE(w().find("Marker")->activeInHierarchy());
    EXPECT_TRUE(automation::writePath("Road.position", Json::array({1, 2, 3}), err)) << err;
    // Road moved to (1, 2, 3) and its child Lane kept its local (4, 0, 0), so Lane is now at (5,
    // 2, 3).
    EXPECT_EQ(w().find("Lane")->transform.position(), Vec3(5, 2, 3));
    EXPECT_TRUE(automation::writePath("Time.timeScale", 0.5, err)) << err;
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FALSE(automation::writePath("Road/ProbeComponent.speed", "fast", err));
    EXPECT_THAT(err, ::testing::HasSubstr("expected a number"));
    EXPECT_FALSE(automation::writePath("Linker/ProbeComponent.target", "Nowhere", err));
}

TEST_F(Automation, InputCommandsReachTheInputState) {
    runner->load(R"({"frame": 1, "key": "left", "down": true}
{"frame": 1, "touch": {"id": 0, "x": 100, "y": 40, "phase": "began"}}
{"frame": 1, "tilt": 0.12}
{"frame": 3, "touch": {"id": 0, "x": 120, "y": 40, "phase": "moved"}}
{"frame": 5, "touch": {"id": 0, "x": 120, "y": 40, "phase": "ended"}}
{"frame": 5, "key": "left", "down": false})");
    auto* keys = w().create("keys")->addComponent<KeyWatcher>();
    engine->frame();  // 0
    engine->frame();  // 1
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(Input::touches()[0].position, Vec2(100, 40));
    engine->frame();  // 2
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Stationary);
    engine->frame();  // 3
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Moved);
    engine->frame();  // 4
    engine->frame();  // 5
    // The touch is still listed in the frame where it ends and is gone in the next, so the game
    // has one frame to see Ended.
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
    engine->frame();  // 6
    EXPECT_EQ(Input::touchCount(), 0);
    // One entry for each of frames 0 to 6. The press frame reports both down and held, joined as
    // "downheld"; in the release frame getKey is already false, which leaves "up" alone.
    EXPECT_EQ(keys->seen, (std::vector<std::string>{"", "downheld", "held", "held", "held", "up", ""}));
}

TEST_F(Automation, ArrowKeysRampTheTiltAndTheScriptedTiltHoldsOtherwise) {
    runner->run(Json::parse(R"({"tilt": 0.12})"));
    engine->frame();
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.12f);
    Input::keyEvent("right", true);
    engine->frame();
    // After one frame the tilt lies between zero and the full value, because the key moves it
    // gradually; the 30 frames that follow, half a second, are enough to reach the limit.
    const float first = Input::acceleration().x;
    EXPECT_GT(first, 0.f);
    EXPECT_LT(first, InputSystem::kEmulatedTiltG);
    engine->runFrames(30);
    EXPECT_FLOAT_EQ(Input::acceleration().x, InputSystem::kEmulatedTiltG);
    Input::keyEvent("right", false);
    engine->runFrames(30);
    // With the key released, the tilt settles back on the scripted 0.12, not on zero.
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.12f);
}

TEST_F(Automation, ActionsLoadAndQuit) {
    runner->load(R"({"frame": 1, "action": "ProbeComponent.bump"}
{"frame": 1, "action": "ProbeComponent.nothing"}
{"frame": 2, "load": "beta"}
{"frame": 4, "quit": true})");
    // The unknown action in frame 1 does not hold up the later commands. The quit in frame 4 ends
    // this call after five of its ten frames, 0 to 4.
    engine->runFrames(10);
    EXPECT_EQ(w().find("Keeper")->getComponent<ProbeComponent>()->count, 1);
    EXPECT_EQ(w().sceneName(), "beta");
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(Time::frameCount(), 4);
}

TEST_F(Automation, MalformedLinesAreSkipped) {
    // load() returns how many commands it accepted. Refused in turn are text that is not JSON, a
    // line without a command, one with two, a time that is not a number and an unknown key; the
    // comment line does not count either.
    const size_t n = runner->load(R"(not json
{"frame": 1}
{"frame": 1, "quit": true, "load": "beta"}
{"at": "soon", "quit": true}
{"frame": 1, "jump": true}
# a comment
{"frame": 2, "quit": true})");
    EXPECT_EQ(n, 1u);
}

// Hostile lines: each gives one short error naming its line, the rest of the script still runs.
TEST_F(Automation, HostileLinesAreSkippedWithOneShortMessageEach) {
    dravio::testing::LogCapture log;
    // Far past the limit of 64 levels. A parser that recursed once per bracket without a limit
    // could run out of stack on this line.
    const std::string deep = "{\"frame\": 1, \"key\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::string longKey = "{\"frame\": 1, \"" + std::string(5000, 'k') + "\": true}";
    const size_t n =
        runner->load("{\"at\": 1e400, \"quit\": true}\n" + deep + "\n" + longKey + "\n{\"frame\": 2, \"quit\": true}",
                     "hostile.jsonl");
    EXPECT_EQ(n, 1u);
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 3u);
    // Two positions appear: the line in the script, then the line and column within that line's
    // own text. The number starts at column 8, and 1e400 is beyond the largest double, about
    // 1.8e308.
    EXPECT_THAT(errors[0], HasSubstr("hostile.jsonl:1: not a JSON line (1:8: number overflow parsing '1e400')"));
    EXPECT_THAT(errors[1], HasSubstr("hostile.jsonl:2: not a JSON line (1:"));
    EXPECT_THAT(errors[1], HasSubstr("nested deeper than 64 levels"));
    EXPECT_THAT(errors[2], HasSubstr("hostile.jsonl:3: unknown key 'kkkk"));
    for (auto& e : errors) EXPECT_LT(e.size(), 250u) << e;
    for (int i = 0; i < 3 && !engine->quitRequested(); ++i) engine->frame(1.0 / 60.0);
    EXPECT_TRUE(engine->quitRequested()) << "the good line still runs";
}

// A command whose values have the wrong type is refused when it runs, quoting it briefly.
TEST_F(Automation, CommandsWithWrongTypesWarnAndDoNotStopTheGame) {
    dravio::testing::LogCapture log;
    Json bad = Json::parse(R"({"frame": 1, "key": [1, 2]})");
    // The 3000 letters make the command far longer than the 350 characters its warning may take,
    // so the quote has to be cut.
    bad["key"].push_back(std::string(3000, 'z'));
    EXPECT_NO_THROW(runner->run(bad));
    EXPECT_NO_THROW(runner->run(Json::parse(R"({"frame": 1, "touch": {"phase": 3}})")));
    EXPECT_NO_THROW(runner->run(Json::parse(R"({"frame": 1, "set": {"path": ["x"], "value": 1}})")));
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    for (auto& l : lines) {
        EXPECT_THAT(l, HasSubstr("script: malformed command"));
        EXPECT_LT(l.size(), 350u) << l;
    }
}

}  // namespace
}  // namespace dravio::test
